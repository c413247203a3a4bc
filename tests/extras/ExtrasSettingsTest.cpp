/*
 * Checks that the ExtrasSettings binder carries stored settings rows and velmora.ini values into
 * Backups, Tips and ProgramUpdate at start, applies options-page changes to them at once, and
 * writes their state back into the settings rows at close. Each test builds a book in a temporary
 * program folder with its clock fixed to Today and registers the binder with Settings. It seeds
 * rows through row() and then calls start(). The web client always fails, so the update subsystem
 * never reaches a network here.
 */
#include "book/Book.h"
#include "book/Settings.h"
#include "book/SettingsRows.h"
#include "extras/Backup.h"
#include "extras/ExtrasSettings.h"
#include "extras/Tips.h"
#include "extras/Update.h"
#include "extras/WebClient.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::FakeUi;
using test::ProgramFolder;

// A fixed date lets the dates written at close and the backup due dates be compared exactly.
const QDate Today(2024, 3, 5);

// Every page request throws and every download reports failure.
class NoWeb : public WebClient {
public:
    QString getPage(const QString&) override { throw WebError(QStringLiteral("offline")); }
    bool download(const QString&, const QString&) override { return false; }
};

class ExtrasSettingsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so ui and web already exist when backups and update
    // take them. The binder is registered here and restored later by start().
    ExtrasSettingsTest()
        : book(folder.path()), settings(book), backups(book, ui), tips(book), update(book, ui, web),
          binder(backups, tips, update) {
        book.setNow(QDateTime(Today, QTime(8, 0)));
        settings.addBinder(binder);
    }

    // Writes straight into book.tbSets; callers pass -1, an empty string or false for the parts a
    // setting does not use.
    void row(const QString& name, int i, const QString& s, bool b) { SetIniParam(book.tbSets, name, i, s, b, -1.0); }
    // The start: the rows, velmora.ini, then the binders.
    void start(bool firstStart) {
        // Options first, then the ini file, and the binders last, so the subsystems receive values
        // from both sources.
        EXPECT_TRUE(settings.OptionsSetProcess(firstStart));
        settings.LoadIni();
        settings.restoreBinders();
    }

    ProgramFolder folder;
    Book book;
    Settings settings;
    FakeUi ui;
    NoWeb web;
    Backups backups;
    Tips tips;
    ProgramUpdate update;
    ExtrasSettings binder;
};

// velmora.ini is written before start() because LoadIni reads it there. The backup made now should
// set LastRCopyDate to Today. StartUpdate, even with no network, should record today's day number.
// cbRCopy comes back unchanged from the options page.
TEST_F(ExtrasSettingsTest, StoredValuesReachTheSubsystemsAndComeBackAtClose) {
    row("cbRCopy", -1, "", false);
    row("seRCopy", 12, "", false);
    row("cbCheckUpdate", -1, "", false);
    row("LastUpdateDate", 45000, "", false);
    row("IsSovetShow", -1, "", false);
    row("LastRCopyDate", -1, settingsDateText(QDate(2024, 2, 1)), false);
    QFile ini(folder.path() + "velmora.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[MainForm]\nUpdateServer=http://127.0.0.1:8080\n");
    ini.close();

    start(false);

    EXPECT_FALSE(backups.cbRCopy);
    EXPECT_EQ(backups.seRCopy, 12);
    EXPECT_EQ(backups.lastBackupDate, QDate(2024, 2, 1));
    EXPECT_FALSE(update.cbCheckUpdate);
    EXPECT_EQ(update.LastUpdateDate, 45000);
    EXPECT_EQ(update.serverAddress, "http://127.0.0.1:8080");
    EXPECT_FALSE(tips.IsSovetShow);

    backups.makeBackupNow();
    update.StartUpdate();
    tips.IsSovetShow = true;
    settings.saveAtClose();
    const IniParam copied = GetIniParam(book.tbSets, "LastRCopyDate");
    EXPECT_EQ(settingsDateFromText(copied.PStr), Today);
    EXPECT_EQ(GetIniParam(book.tbSets, "LastUpdateDate").PInt, ProgramUpdate::dayNumber(Today));
    EXPECT_TRUE(GetIniParam(book.tbSets, "IsSovetShow").PBool);
    EXPECT_FALSE(GetIniParam(book.tbSets, "cbRCopy").PBool); // the options page's, passed through
}

// On a first start, the stored 2023 date is replaced by Today, so no copy is due. The test expects
// a skip six days later and a copy on the seventh day.
TEST_F(ExtrasSettingsTest, FirstStartMakesNoCopyAndTheNextIsDueAFullIntervalLater) {
    row("LastRCopyDate", -1, settingsDateText(QDate(2023, 1, 1)), false);
    start(true);
    EXPECT_EQ(backups.lastBackupDate, Today);
    EXPECT_EQ(backups.makeDueBackup(), Backups::Result::Skipped);

    book.setNow(QDateTime(Today.addDays(6), QTime(8, 0)));
    EXPECT_EQ(backups.makeDueBackup(), Backups::Result::Skipped);
    book.setNow(QDateTime(Today.addDays(7), QTime(8, 0)));
    EXPECT_EQ(backups.makeDueBackup(), Backups::Result::Made);
}

TEST_F(ExtrasSettingsTest, OptionsChangedOnThePageApplyAtOnce) {
    start(false);
    settings.options.cbRCopy = false;
    settings.options.seRCopy = 3;
    settings.options.cbCheckUpdate = false;
    settings.optionsChanged();
    EXPECT_FALSE(backups.cbRCopy);
    EXPECT_EQ(backups.seRCopy, 3);
    EXPECT_FALSE(update.cbCheckUpdate);
}

// With no UpdateServer key, both the address and the description URL are empty; a value saved with
// SaveIni survives a reset of ini and a reload.
TEST_F(ExtrasSettingsTest, UpdateServerIsEmptyUnlessConfiguredAndIsKeptInTheIniFile) {
    start(false);
    EXPECT_EQ(update.serverAddress, QString());
    EXPECT_EQ(update.descriptionUrl(), QString());
    settings.ini.updateServer = "http://updates.example";
    ASSERT_TRUE(settings.SaveIni());
    settings.ini = IniLayout();
    settings.LoadIni();
    EXPECT_EQ(settings.ini.updateServer, "http://updates.example");
}

} // namespace
} // namespace velmora
