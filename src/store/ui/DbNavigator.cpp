/*
 * Builds a row of navigator tool buttons for a Table and dispatches their clicks. The constructor
 * creates each button once and keeps it in buttons_, so button() and setVisibleButtons can reach
 * all eight. A click goes through run, which prefers an action set with setAction over the Table's
 * own command. Table errors cancel the edit and are shown to the user, and afterAction runs once
 * per click whatever the outcome.
 */
#include "store/ui/DbNavigator.h"

#include "store/Questions.h"
#include "store/Table.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>

namespace velmora {

// The same text serves as the button's tooltip, status tip and accessible name.
QString DbNavigator::hint(Button b) {
    switch (b) {
    case First:
        return QStringLiteral("В начало");
    case Prior:
        return QStringLiteral("Назад");
    case Next:
        return QStringLiteral("Вперед");
    case Last:
        return QStringLiteral("В конец");
    case Insert:
        return QStringLiteral("Добавить");
    case Delete:
        return QStringLiteral("Удалить");
    case Edit:
        return QStringLiteral("Редактировать");
    case Post:
        return QStringLiteral("Закончить редактировать");
    }
    return QString();
}

namespace {

QString glyph(DbNavigator::Button b) {
    switch (b) {
    case DbNavigator::First:
        return QStringLiteral("|◀");
    case DbNavigator::Prior:
        return QStringLiteral("◀");
    case DbNavigator::Next:
        return QStringLiteral("▶");
    case DbNavigator::Last:
        return QStringLiteral("▶|");
    case DbNavigator::Insert:
        return QStringLiteral("+");
    case DbNavigator::Delete:
        return QStringLiteral("−");
    case DbNavigator::Edit:
        return QStringLiteral("▲");
    case DbNavigator::Post:
        return QStringLiteral("✓");
    }
    return QString();
}

} // namespace

DbNavigator::DbNavigator(Table& table, Questions* ui, QWidget* parent) : QWidget(parent), table_(table), ui_(ui) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // Buttons appear left to right in this order, and the trailing stretch keeps them packed to
    // the left.
    for (Button b : {First, Prior, Next, Last, Insert, Delete, Edit, Post}) {
        auto* button = new QToolButton(this);
        button->setText(glyph(b));
        button->setToolTip(hint(b));
        button->setStatusTip(hint(b));
        button->setAccessibleName(hint(b));
        button->setAutoRaise(false);
        button->setMinimumWidth(26);
        layout->addWidget(button);
        buttons_[b] = button;
        connect(button, &QToolButton::clicked, this, [this, b] { run(b); });
    }
    layout->addStretch();
}

void DbNavigator::setVisibleButtons(std::initializer_list<Button> buttons) {
    // All buttons are hidden first, so any button left out of `buttons` stays hidden.
    for (auto& [b, w] : buttons_)
        w->setVisible(false);
    for (Button b : buttons)
        buttons_[b]->setVisible(true);
}

void DbNavigator::setAction(Button b, std::function<void()> action) {
    actions_[b] = std::move(action);
}

void DbNavigator::run(Button b) {
    try {
        // An empty std::function counts as no action, so setting one falls back to the default
        // command.
        if (auto it = actions_.find(b); it != actions_.end() && it->second) {
            it->second();
        } else {
            switch (b) {
            case First:
                table_.first();
                break;
            case Prior:
                table_.prior();
                break;
            case Next:
                table_.next();
                break;
            case Last:
                table_.last();
                break;
            case Insert:
                table_.insert();
                break;
            case Delete:
                // Delete does nothing on an empty table; without a Questions object, no
                // confirmation is asked even when confirmation is on.
                if (table_.isEmpty())
                    break;
                if (confirmDelete_ && ui_ &&
                    !ui_->askYesNo(QStringLiteral("Удалить запись?"), QStringLiteral("Удаление")))
                    break;
                table_.remove();
                break;
            case Edit:
                table_.edit();
                break;
            case Post:
                table_.post();
                break;
            }
        }
    } catch (const Abort&) {
    } catch (const TableError& e) {
        // A TableError first cancels any pending edit, then shows its message through Questions
        // or, without one, a warning box; Abort above ends the command silently.
        table_.cancel();
        if (ui_)
            ui_->message(e.message(), QStringLiteral("Ошибка"));
        else
            QMessageBox::warning(this, QStringLiteral("Ошибка"), e.message());
    }
    // Runs after success, Abort and TableError alike, since all of these are caught above; any
    // other exception skips it.
    if (afterAction)
        afterAction();
}

} // namespace velmora
