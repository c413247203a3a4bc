#pragma once

namespace velmora {

class ExpenseEntryModel;
class IncomeEntryModel;
class AccountPickerModel;
class MonthPickerModel;

// Runs the modal entry dialogs. Each call gets a model that has been opened
// and returns after the user pressed "Выбор" successfully (true) or
// "Отказ"/Esc (false, the model's cancel() having run). The Qt
// implementation shows the windows; tests script the user's actions.
class EntryDialogs {
public:
    virtual ~EntryDialogs() = default;
    virtual bool runExpenseDialog(ExpenseEntryModel& model) = 0;
    virtual bool runIncomeDialog(IncomeEntryModel& model) = 0;
    virtual bool runAccountPicker(AccountPickerModel& model) = 0;
    virtual bool runMonthPicker(MonthPickerModel& model) = 0;
};

} // namespace velmora
