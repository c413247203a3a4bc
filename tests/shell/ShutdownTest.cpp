#include "ShellFixture.h"

#include "book/AccountFlags.h"

#include <QDir>
#include <QFile>

using namespace velmora;
using namespace velmora::test;

namespace {
const QDateTime kNow(QDate(2027, 3, 15), QTime(9, 30));
} // namespace

using Shutdown = ShellFixture;

TEST_F(Shutdown, TheCloseWritesEveryTableAndTheAccountFlags) {
    checkFirstStart(folder.path());
    Shell& s = start(kNow);
    std::vector<QString> calls;
    s.hooks.optionsSaveProcess = [&] {
        calls.push_back(QStringLiteral("settings"));
        book->tbSets.insert();
        book->tbSets.field(u"Name").setText(QStringLiteral("eVal"));
        book->tbSets.field(u"StringValue").setText(QStringLiteral("руб"));
        book->tbSets.post();
    };
    s.hooks.saveIni = [&] { calls.push_back(QStringLiteral("ini")); };

    // One new record in every file-backed table; the journal left mid-edit.
    for (const auto& f : book->files()) {
        Table& t = *f.table;
        if (&t == &book->tbSets)
            continue;
        t.setFiltered(false);
        t.insert();
        t.edit();
        if (t.hasField(u"Name"))
            t.field(u"Name").setText(QStringLiteral("новая запись"));
        if (&t != &book->tbRash)
            t.post();
    }
    book->tbCounts.setFiltered(false);
    book->tbCounts.locateInt(u"Code", 2);
    book->tbCounts.edit();
    book->tbCounts.field(u"_a").setInt(1);
    book->tbCounts.post();

    window.closeWindow();
    EXPECT_EQ(calls, (std::vector<QString>{"settings", "ini"}));
    EXPECT_TRUE(s.closed);

    Book fresh(folder.path());
    ASSERT_TRUE(fresh.load());
    for (const auto& f : fresh.files()) {
        SCOPED_TRACE(f.file);
        Table* original = book->byName(f.table->name());
        EXPECT_EQ(f.table->totalRecordCount(), original->totalRecordCount());
    }
    EXPECT_EQ(fresh.tbRash.totalRecordCount(), 22);
    EXPECT_TRUE(fresh.tbCat.locate(u"Name", QStringLiteral("новая запись")));
    ASSERT_EQ(fresh.tbSets.totalRecordCount(), 1);
    EXPECT_EQ(fresh.tbSets.field(u"StringValue").asText(), QStringLiteral("руб"));
    EXPECT_EQ(fresh.accountFlagLines, (QStringList{"1|0", "2|1", "3|0", "4|0", "5|0"}));

    // A second close request writes nothing more.
    QFile::remove(folder.base() + QStringLiteral("cat.adb"));
    window.closeWindow();
    EXPECT_FALSE(QFile::exists(folder.base() + QStringLiteral("cat.adb")));
}

TEST_F(Shutdown, AFailedSaveEndsTheSavingAndLaterFilesKeepTheirContents) {
    checkFirstStart(folder.path());
    Shell& s = start(kNow);
    const auto before = folderBytes(folder.base());
    for (Table* t : {&book->tbCat, &book->tbIC, &book->tbDohodPlan}) {
        t->setFiltered(false);
        t->insert();
    }
    // credit.adb cannot be replaced: a folder now stands in its place.
    ASSERT_TRUE(QFile::remove(folder.base() + QStringLiteral("credit.adb")));
    ASSERT_TRUE(QDir(folder.base()).mkdir(QStringLiteral("credit.adb")));
    QFile(folder.base() + QStringLiteral("credit.adb/keep")).open(QIODevice::WriteOnly);

    EXPECT_FALSE(FormClose(s));
    const auto after = folderBytes(folder.base());
    EXPECT_NE(after.at(QStringLiteral("cat.adb")), before.at(QStringLiteral("cat.adb")));
    for (const char* later :
         {"crlist.adb", "dolg.adb", "show.adb", "sets.adb", "planrash.adb", "plandohod.adb"})
        EXPECT_EQ(after.at(QString::fromLatin1(later)), before.at(QString::fromLatin1(later)))
            << later;
    EXPECT_FALSE(after.count(QStringLiteral("nac.adb")));
    EXPECT_TRUE(ui.asked.empty()); // failures while saving are not shown
}
