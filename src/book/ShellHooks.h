#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace velmora {

// The places where the shell calls into the other subsystems. Each subsystem
// sets its own member when it is built; an empty member does nothing.
struct ShellHooks {
    // Start: the month and year spinners of both journals, and of the plans.
    std::function<void(const QDate& month)> setJournalMonths;
    std::function<void(const QDate& month)> setPlanMonth;
    // Start: the report page control shows its first page.
    std::function<void()> showFirstReportPage;
    // Start: apply the saved settings (OptionsSetProcess), then read velmora.ini (LoadIni).
    std::function<void()> optionsSetProcess;
    std::function<void()> loadIni;
    // Start: the subcategory repair of the reference books.
    std::function<void()> repairSubcategories;
    // Start: the expense and income totals of the month shown.
    std::function<void()> computeMonthTotals;

    // Deferred start: asks the start-up password when one is set; false
    // only when a password was asked and not accepted, after telling the
    // user so ("Пароль не верен!"). The shell then closes the window.
    std::function<bool()> startPasswordAccepted;
    std::function<void()> showReminders;
    std::function<void()> makeDueBackup;
    std::function<void()> showTipOfDay;
    // "Показать совет" on the journal pages: a tip whatever the start option says.
    std::function<void()> showTipOnRequest;

    // Page actions of sections owned elsewhere.
    std::function<void()> reportPageShown; // empties the pie series for the by-month reports
    std::function<void()> planPageShown;   // sets up the plan month, computes plan versus fact

    // Close query: write every setting into tbSets (OptionsSaveProcess), then velmora.ini
    // (SaveIni).
    std::function<void()> optionsSaveProcess;
    std::function<void()> saveIni;
};

// Calls a hook when it is set.
template <class F, class... Args> auto callHook(const F& hook, Args&&... args) {
    using R = decltype(hook(std::forward<Args>(args)...));
    if (!hook)
        return R();
    return hook(std::forward<Args>(args)...);
}

} // namespace velmora
