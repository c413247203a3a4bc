/*
 * Copies both journal pages' filter bars to and from the stored options. It also spreads the look
 * options (the base currency's name and table colours) to both pages, both on restore and whenever
 * the options change.
 */
#include "journal/JournalSettings.h"

#include "book/Settings.h"
#include "journal/JournalPage.h"

namespace velmora {

JournalSettings::JournalSettings(JournalPage& expenses, JournalPage& incomes)
    : expenses_(expenses), incomes_(incomes) {}

void JournalSettings::applyLook(const AppOptions& o) {
    if (!o.eVal.isEmpty())
        expenses_.baseCurrency = incomes_.baseCurrency = o.eVal;
    expenses_.noTableColors = incomes_.noTableColors = o.cbNoTableColor;
}

void JournalSettings::restore(const Settings& settings) {
    const AppOptions& o = settings.options;
    // The month and year go in as they were, without the spinners' rule
    // that a changed month unchecks "Фильтровать": the filter comes next.
    expenses_.month = o.seMonthOut;
    expenses_.year = o.seYearOut;
    incomes_.month = o.seMonthIn;
    incomes_.year = o.seYearIn;
    applyLook(o);
    // The month and year are already in place, so each filter call below builds its expression
    // from the restored period. setAllUsers always refilters, while setByMonth refilters only when
    // the flag actually changes.
    expenses_.setAllUsers(o.cbOutListAll);
    expenses_.setByMonth(o.cbOutListFilter);
    incomes_.setAllUsers(o.cbInListAll);
    incomes_.setByMonth(o.cbInListFilter);
}

void JournalSettings::collect(Settings& settings) {
    AppOptions& o = settings.options;
    o.cbOutListAll = expenses_.allUsers;
    o.cbOutListFilter = expenses_.byMonth;
    o.seMonthOut = expenses_.month;
    o.seYearOut = expenses_.year;
    o.cbInListAll = incomes_.allUsers;
    o.cbInListFilter = incomes_.byMonth;
    o.seMonthIn = incomes_.month;
    o.seYearIn = incomes_.year;
}

// Only the look is reapplied here; the filter bars keep whatever the user has set.
void JournalSettings::optionsChanged(const Settings& settings) {
    applyLook(settings.options);
}

} // namespace velmora
