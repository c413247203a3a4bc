#pragma once

#include <QAbstractButton>

namespace velmora {

// A button of the left column: an icon over a caption. The selected one is
// drawn lowered on the window's own colour with a bold dark-red caption;
// the others raised on the button face with a plain black caption.
class SectionButton : public QAbstractButton {
    Q_OBJECT
public:
    SectionButton(int number, const QString& caption, QWidget* parent = nullptr);

    int number() const { return number_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
    bool selected_ = false;
};

} // namespace velmora
