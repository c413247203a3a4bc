/*
 * Copies the report choice, the all-users flag and both interval dates between the stored options
 * and the driver. restore takes a date only when it is valid, otherwise the driver keeps its
 * current date, and then calls restored. collect writes all four values back unconditionally.
 */
#include "report/ReportSettings.h"

#include "book/Settings.h"
#include "report/ReportDriver.h"

namespace velmora {

void ReportSettings::restore(const Settings& settings) {
    const AppOptions& o = settings.options;
    driver_.reportName = o.cbRep;
    driver_.allUsers = o.cbRepAllUsers;
    if (o.eRepDate1.isValid())
        driver_.date1 = o.eRepDate1;
    if (o.eRepDate2.isValid())
        driver_.date2 = o.eRepDate2;
    if (restored)
        restored();
}

void ReportSettings::collect(Settings& settings) {
    AppOptions& o = settings.options;
    o.cbRep = driver_.reportName;
    o.cbRepAllUsers = driver_.allUsers;
    o.eRepDate1 = driver_.date1;
    o.eRepDate2 = driver_.date2;
}

} // namespace velmora
