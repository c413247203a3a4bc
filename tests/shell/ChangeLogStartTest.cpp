// A start after a session that ended without its close: the changes come
// back before anything else reads the book, the book is saved at once, and
// the user is told how many once the window is up.

#include "ShellFixture.h"

#include "book/ChangeLog.h"

using namespace velmora;
using namespace velmora::test;

namespace {

const QDateTime kNow(QDate(2027, 3, 15), QTime(9, 30));

using ChangeLogStart = ShellFixture;

int expenseWith(Book& book, qint64 raw) {
    book.tbRash.setFiltered(false);
    book.tbRash.insert();
    const int code = book.tbRash.field(u"Code").asInt();
    book.tbRash.edit();
    book.tbRash.field(u"Summ").setMoney(Money::fromRaw(raw));
    book.tbRash.field(u"Info").setText(QStringLiteral("после сбоя"));
    book.tbRash.post();
    return code;
}

TEST_F(ChangeLogStart, ChangesOfAKilledSessionComeBackSavedAndAreToldOnce) {
    Shell& first = start(kNow);
    ASSERT_TRUE(TimerTimer(first));
    const int before = book->tbRash.totalRecordCount();
    const int code = expenseWith(*book, 4321000);
    ui.asked.clear();
    // Killed: no close sequence, nothing saved.
    shell.reset();
    book.reset();
    EXPECT_EQ(readFiles(folder.base())->tbRash.totalRecordCount(), before);

    Shell& second = start(kNow);
    // Put back and saved by the start, before the window shows anything.
    EXPECT_EQ(book->tbRash.totalRecordCount(), before + 1);
    auto files = readFiles(folder.base());
    EXPECT_EQ(files->tbRash.totalRecordCount(), before + 1);
    ASSERT_TRUE(files->tbRash.locateInt(u"Code", code));
    EXPECT_EQ(files->tbRash.field(u"Summ").asMoney().raw(), 4321000);
    EXPECT_TRUE(ui.asked.empty()); // told once the window is up
    ASSERT_TRUE(TimerTimer(second));
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].caption, QStringLiteral("Информация"));
    const QString prefix = QStringLiteral("Восстановлено изменений после сбоя: ");
    ASSERT_TRUE(ui.asked[0].text.startsWith(prefix)) << ui.asked[0].text.toStdString();
    EXPECT_GE(ui.asked[0].text.mid(prefix.size()).toInt(), 2); // the record and its values

    // Killed again with nothing changed: nothing to put back, nothing said.
    ui.asked.clear();
    shell.reset();
    book.reset();
    Shell& third = start(kNow);
    ASSERT_TRUE(TimerTimer(third));
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(book->tbRash.totalRecordCount(), before + 1);
}

TEST_F(ChangeLogStart, ABookThatDidNotLoadNeitherPutsBackNorLogs) {
    Shell& first = start(kNow);
    ASSERT_TRUE(TimerTimer(first));
    expenseWith(*book, 100);
    shell.reset();
    book.reset();
    const QByteArray log = readAll(folder.base() + QString::fromLatin1(ChangeLog::FileName));
    ASSERT_FALSE(log.isEmpty());
    // A damaged table file: the start must not write anything.
    QFile cat(folder.base() + QStringLiteral("cat.adb"));
    ASSERT_TRUE(cat.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cat.write("not a table");
    cat.close();
    start(kNow);
    ASSERT_TRUE(book->loadFailed);
    EXPECT_FALSE(book->changeLog().recording());
    shell.reset();
    book.reset();
    EXPECT_EQ(readAll(folder.base() + QString::fromLatin1(ChangeLog::FileName)), log);
}

} // namespace
