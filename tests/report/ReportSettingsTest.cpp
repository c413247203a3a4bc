/*
 * Checks that a ReportSettings binder added to Settings carries the report page state of
 * ReportDriver between the driver and the rows in book.tbSets. One test writes rows, restores the
 * binders and reads the driver. The other sets the driver, calls saveAtClose and reads the rows.
 * Each test removes its binder before its Settings object ends.
 */
#include "ReportFixture.h"

#include "book/Settings.h"
#include "book/SettingsRows.h"
#include "report/ReportSettings.h"

namespace velmora::test {
namespace {

class ReportSettingsTest : public ReportTest {
protected:
    // Writes the rows a previous session would leave: cbRepSave holds the remember flag, while
    // cbRep, cbRepAllUsers and eRepDate1 hold a report, true and a 2020 date that the restored
    // interval is expected to ignore.
    void rows(bool remember) {
        SetIniParam(book.tbSets, QStringLiteral("cbRepSave"), -1, QString(), remember, -1);
        SetIniParam(book.tbSets, QStringLiteral("cbRep"), -1,
                    QStringLiteral("Доходы за год по месяцам"), false, -1);
        SetIniParam(book.tbSets, QStringLiteral("cbRepAllUsers"), -1, QString(), true, -1);
        SetIniParam(book.tbSets, QStringLiteral("eRepDate1"), -1, QStringLiteral("01.01.2020"),
                    false, -1);
    }
};

// "Помнить параметры отчета" brings back the report and the users box; the
// interval always starts at today.
TEST_F(ReportSettingsTest, RestoresTheRememberedReport) {
    // The not-remembering pass sees the report name and allUsers set at the end of the first pass,
    // so any change there would come from the restore. Both dates become book.today() in either
    // pass.
    for (bool remember : {true, false}) {
        SCOPED_TRACE(remember);
        Settings settings(book);
        ReportSettings binder(driver);
        settings.addBinder(binder);
        rows(remember);
        settings.OptionsSetProcess(false);
        settings.restoreBinders();
        EXPECT_EQ(driver.reportName, remember ? QStringLiteral("Доходы за год по месяцам")
                                              : QStringLiteral("Расходы за текущий месяц"));
        EXPECT_EQ(driver.allUsers, remember);
        EXPECT_EQ(driver.date1, book.today());
        EXPECT_EQ(driver.date2, book.today());
        // Resets the two fields the restore can change, so the second pass does not inherit the
        // first pass's values.
        settings.removeBinder(binder);
        driver.reportName = QStringLiteral("Расходы за текущий месяц");
        driver.allUsers = false;
    }
}

// Dates are written in settingsDateText form, so eRepDate1 and eRepDate2 are compared as text
// rather than as QDate values.
TEST_F(ReportSettingsTest, PageStateIsWrittenAtClose) {
    Settings settings(book);
    ReportSettings binder(driver);
    settings.addBinder(binder);
    driver.reportName = QStringLiteral("Кредит - сводный отчет");
    driver.allUsers = true;
    driver.date1 = QDate(2020, 2, 3);
    driver.date2 = QDate(2021, 4, 5);
    settings.saveAtClose();
    EXPECT_EQ(GetIniParam(book.tbSets, QStringLiteral("cbRep")).PStr,
              QStringLiteral("Кредит - сводный отчет"));
    EXPECT_TRUE(GetIniParam(book.tbSets, QStringLiteral("cbRepAllUsers")).PBool);
    EXPECT_EQ(GetIniParam(book.tbSets, QStringLiteral("eRepDate1")).PStr,
              settingsDateText(QDate(2020, 2, 3)));
    EXPECT_EQ(GetIniParam(book.tbSets, QStringLiteral("eRepDate2")).PStr,
              settingsDateText(QDate(2021, 4, 5)));
    settings.removeBinder(binder);
}

} // namespace
} // namespace velmora::test
