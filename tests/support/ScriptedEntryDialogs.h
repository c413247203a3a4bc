#pragma once

#include "journal/AccountPicker.h"
#include "journal/EntryDialogs.h"
#include "journal/ExpenseEntryModel.h"
#include "journal/IncomeEntryModel.h"
#include "journal/MonthPicker.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

// The user's actions in the journals' entry dialogs, scripted per test. A
// dialog without a script is cancelled, as Esc would. With `forbidden` set,
// any dialog that opens fails the test (for code that must not open one).
struct ScriptedEntryDialogs : EntryDialogs {
    std::function<bool(ExpenseEntryModel&)> expense;
    std::function<bool(IncomeEntryModel&)> income;
    std::function<bool(AccountPickerModel&)> picker;
    int expenseRuns = 0;
    int incomeRuns = 0;
    bool forbidden = false;

    bool runExpenseDialog(ExpenseEntryModel& m) override {
        ++expenseRuns;
        if (opened())
            return false;
        m.show();
        if (expense && expense(m))
            return true;
        m.cancel();
        return false;
    }
    bool runIncomeDialog(IncomeEntryModel& m) override {
        ++incomeRuns;
        if (opened())
            return false;
        m.show();
        if (income && income(m))
            return true;
        m.cancel();
        return false;
    }
    bool runAccountPicker(AccountPickerModel& m) override {
        if (opened())
            return false;
        if (picker && picker(m))
            return true;
        m.cancel();
        return false;
    }
    bool runMonthPicker(MonthPickerModel& m) override {
        if (opened())
            return false;
        m.cancel();
        return false;
    }

private:
    // True (after a failure) when no dialog may open.
    bool opened() const {
        if (forbidden)
            ADD_FAILURE() << "an entry dialog opened";
        return forbidden;
    }
};

// Entry dialogs that must not open while the reference books or the users act.
struct NoEntryDialogs : ScriptedEntryDialogs {
    NoEntryDialogs() { forbidden = true; }
};

} // namespace velmora::test
