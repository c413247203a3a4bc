#pragma once

#include "journal/EntryDialogs.h"

#include <QPointer>
#include <QWidget>

namespace velmora {

class Ui;

// The entry dialogs as real modal windows over the main window.
class QtEntryDialogs : public EntryDialogs {
public:
    QtEntryDialogs(Ui& ui, QWidget* parent = nullptr) : ui_(ui), parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    bool runExpenseDialog(ExpenseEntryModel& model) override;
    bool runIncomeDialog(IncomeEntryModel& model) override;
    bool runAccountPicker(AccountPickerModel& model) override;
    bool runMonthPicker(MonthPickerModel& model) override;

private:
    Ui& ui_;
    QPointer<QWidget> parent_;
};

} // namespace velmora
