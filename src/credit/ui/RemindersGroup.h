#pragma once

#include <QGroupBox>
#include <functional>

class QMenu;

namespace velmora {

class Book;
class Reminders;
class TableGrid;
class Ui;

// The group "Ежемесячные напоминания: " of the options page: grdShow with
// its tool row and the menu item "Показать в этом месяце".
class RemindersGroup : public QGroupBox {
    Q_OBJECT
public:
    RemindersGroup(Book& book, Ui& ui, Reminders& reminders, QWidget* parent = nullptr);

    TableGrid* grid() const { return grdShow_; }
    QMenu* menu() const { return menu_; }

    std::function<void()> showHelp;

private:
    void run(const std::function<void()>& command);

    Ui& ui_;
    Reminders& reminders_;
    TableGrid* grdShow_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace velmora
