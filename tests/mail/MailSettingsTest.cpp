// The mailbox fields kept with the other settings, in a file only its owner reads.
#include "MailFixture.h"

#include "book/Settings.h"
#include "mail/MailSettings.h"

#include <sys/stat.h>

namespace velmora::test {
namespace {

// Keeps only the permission bits, so 0600 can be compared directly; a failed stat is reported as a
// test failure and then gives 0 from the zeroed struct.
int mode(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return int(st.st_mode & 0777);
}

TEST(MailSettings, MailboxSurvivesTheCloseInAFileOnlyItsOwnerReads) {
    useRussianLocale();
    ProgramFolder folder;
    FakeUi ui;
    RecordedProgress progress;
    // The settings table's file lies in the program folder's base, and its mode is checked after
    // each save below.
    const QString sets = folder.base() + QStringLiteral("sets.adb");
    {
        Book book(folder.path());
        ASSERT_TRUE(book.saveAll());
        // A book delivered or copied with a file that anyone may read.
        ASSERT_EQ(::chmod(QFile::encodeName(sets).constData(), 0644), 0);
        Settings settings(book);
        MailBox box(book, ui, progress);
        MailSettings binder(box);
        settings.addBinder(binder);
        box.eHost = QStringLiteral("pop.example.org");
        box.eUser = QStringLiteral("ivan@example.org");
        box.ePWD = QStringLiteral("тайна; 'пароль'");
        box.ePort = QStringLiteral("995");
        // saveAtClose writes the binder's four fields into the settings table, and saveAll puts
        // them on disk, which must narrow the 0644 file to 0600.
        settings.saveAtClose();
        ASSERT_TRUE(book.saveAll());
    }
    EXPECT_EQ(mode(sets), 0600);
    // A leftover ".tmp" file would mean the save through a temporary file did not finish.
    EXPECT_FALSE(QFile::exists(sets + QStringLiteral(".tmp")));

    Book book(folder.path());
    ASSERT_TRUE(book.load()) << book.loadError.toStdString();
    // The password is kept as typed.
    ASSERT_TRUE(book.tbSets.locate(u"Name", QStringLiteral("ePWD")));
    EXPECT_EQ(book.tbSets.field(u"StringValue").asText(), QStringLiteral("тайна; 'пароль'"));
    Settings settings(book);
    MailBox box(book, ui, progress);
    MailSettings binder(box);
    settings.addBinder(binder);
    int restored = 0;
    // Counts calls of the binder's restored hook; restoreBinders must fire it exactly once.
    binder.restored = [&restored] { ++restored; };
    // The options are read first, then the binders are restored from them, in this order.
    ASSERT_TRUE(settings.OptionsSetProcess(false));
    settings.restoreBinders();
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(box.eHost, QStringLiteral("pop.example.org"));
    EXPECT_EQ(box.eUser, QStringLiteral("ivan@example.org"));
    EXPECT_EQ(box.ePWD, QStringLiteral("тайна; 'пароль'"));
    EXPECT_EQ(box.ePort, QStringLiteral("995"));
    // An immediate save of the settings table keeps it private too.
    ASSERT_TRUE(book.saveTable(book.tbSets));
    EXPECT_EQ(mode(sets), 0600);
}

TEST(MailSettings, WithoutRowsTheFieldsShowTheDefaults) {
    ProgramFolder folder;
    Book book(folder.path());
    FakeUi ui;
    RecordedProgress progress;
    Settings settings(book);
    MailBox box(book, ui, progress);
    MailSettings binder(box);
    // With no rows in the settings table, restore falls back to the default host, user, password
    // mask and port 110.
    binder.restore(settings);
    EXPECT_EQ(box.eHost, QStringLiteral("pop.mail.ru"));
    EXPECT_EQ(box.eUser, QStringLiteral("User"));
    EXPECT_EQ(box.ePWD, QStringLiteral("****"));
    EXPECT_EQ(box.ePort, QStringLiteral("110"));
}

} // namespace
} // namespace velmora::test
