#pragma once

#include <QLabel>

namespace velmora {

class Book;
class Settings;
class Ui;

// The avatar picture `imAvatar` in the left column; a double click chooses
// another picture, which is copied beside the program and kept in the
// setting AvatarFN.
class AvatarPicture : public QLabel {
    Q_OBJECT
public:
    AvatarPicture(Book& book, Ui& ui, Settings& settings, QWidget* parent = nullptr);

    // Shows the picture of a file; false when it cannot be read.
    bool showPicture(const QString& path);
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    Book& book_;
    Ui& ui_;
    Settings& settings_;
    QPixmap picture_;
};

} // namespace velmora
