#pragma once

#include <QWidget>
#include <functional>
#include <map>

class QToolButton;

namespace velmora {

class Table;
class Questions;

// The record navigator of a grid: first, prior, next, last, insert, delete,
// edit and post, each with its hint.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post };

    // `ui` asks "Удалить запись?" before a delete when `confirmDelete` is on.
    DbNavigator(Table& table, Questions* ui, QWidget* parent = nullptr);
    void setVisibleButtons(std::initializer_list<Button> buttons);
    void setConfirmDelete(bool confirm) { confirmDelete_ = confirm; }
    QToolButton* button(Button b) const { return buttons_.at(b); }
    // Replaces what a button does (the page's own command).
    void setAction(Button b, std::function<void()> action);
    // Runs after every button's action, for the page to refresh itself.
    std::function<void()> afterAction;

    static QString hint(Button b);

private:
    void run(Button b);

    Table& table_;
    Questions* ui_;
    bool confirmDelete_ = true;
    std::map<Button, QToolButton*> buttons_;
    std::map<Button, std::function<void()>> actions_;
};

} // namespace velmora
