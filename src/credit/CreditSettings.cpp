/*
 * Copies the two filter checkboxes between stored settings and Credits; restore also calls
 * applyFilter so the loaded list is filtered at once, while collect only reads.
 */
#include "credit/CreditSettings.h"

#include "book/Settings.h"
#include "credit/Credits.h"

namespace velmora {

void CreditSettings::restore(const Settings& settings) {
    credits_.noCredit = settings.options.cbNoCredit;
    credits_.allCredit = settings.options.cbAllCredit;
    credits_.applyFilter();
}

void CreditSettings::collect(Settings& settings) {
    settings.options.cbNoCredit = credits_.noCredit;
    settings.options.cbAllCredit = credits_.allCredit;
}

} // namespace velmora
