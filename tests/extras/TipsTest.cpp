/*
 * Tests tip showing: the next unseen tip at start or on request, the seen marks stored in
 * sovet.adb, the don't-show box, and what happens with an empty, missing or damaged file or a book
 * that failed to load. It also covers the editor and building the tips file from a JSON source.
 * The fixture writes three unseen tips in the table layout from Tips::defineTable before each
 * test. A scripted window stands in for the user, and storedMarks() reads the file afresh, so the
 * checks see what was saved rather than what Tips holds in memory.
 */
#include "book/Book.h"
#include "extras/Tips.h"
#include "extras/TipsFile.h"
#include "store/TableFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::ProgramFolder;
using test::readAll;

// The window as a script: each showing records the tip it opened on, then
// runs the next scripted action (the user's clicks) before it is closed.
class ScriptedTipsWindow : public TipsWindow {
public:
    // The caption each showing opened on, in order.
    std::vector<QString> opened;
    // One action per showing, used front first; a showing with an empty script just closes.
    std::deque<std::function<void(Tips&)>> script;

    // The caption is taken before the script runs, so it is the tip the window opened on.
    void showTips(Tips& tips) override {
        opened.push_back(tips.caption());
        if (!script.empty()) {
            script.front()(tips);
            script.pop_front();
        }
    }
};

class TipsTest : public ::testing::Test {
protected:
    // Unless a test rewrites the file, it starts with three tips, none marked as seen.
    TipsTest() : book(folder.path()) { writeTips({"Первый", "Второй", "Третий"}); }

    // Codes run from 1. When viewed is shorter than captions, the remaining tips get no Viewed
    // value at all.
    void writeTips(const QStringList& captions, const std::vector<bool>& viewed = {}) {
        Table t(QStringLiteral("tbS"));
        Tips::defineTable(t);
        for (int i = 0; i < captions.size(); ++i) {
            t.insert();
            t.field(u"Code").setInt(i + 1);
            t.field(u"Caption").setText(captions[i]);
            t.field(u"Memo").setText(QStringLiteral("Текст: ") + captions[i]);
            if (size_t(i) < viewed.size())
                t.field(u"Viewed").setBool(viewed[size_t(i)]);
            t.post();
        }
        tablefile::save(t, path());
    }

    // The seen marks as the file holds them, by Code.
    std::vector<bool> storedMarks() {
        Table t(QStringLiteral("tbS"));
        Tips::defineTable(t);
        // A separate table loaded from disk, so the result reflects only what Tips has saved.
        tablefile::load(t, path());
        std::vector<bool> marks;
        for (t.first(); !t.eof(); t.next())
            marks.push_back(t.field(u"Viewed").asBool());
        return marks;
    }

    QString path() const { return folder.base() + "sovet.adb"; }

    ProgramFolder folder;
    Book book;
    ScriptedTipsWindow window;
};

// The marks are checked after each showing, so each tip must be saved as seen as soon as its
// window closes. A new Tips on the same file then opens on the third tip.
TEST_F(TipsTest, EachShowingPresentsTheNextUnseenTipAndMarksIt) {
    Tips tips(book);
    tips.showAtStart(window);
    EXPECT_EQ(storedMarks(), (std::vector<bool>{true, false, false}));
    tips.showOnRequest(window);
    EXPECT_EQ(window.opened, (std::vector<QString>{"Первый", "Второй"}));
    EXPECT_EQ(storedMarks(), (std::vector<bool>{true, true, false}));

    // The marks survive a restart.
    Tips later(book);
    later.showAtStart(window);
    EXPECT_EQ(window.opened.back(), "Третий");
}

// Only the third tip is unseen. After it, next() leaves empty caption and memo, and a second
// next() changes nothing. Once every tip is seen, the next start clears all marks before the
// window opens, and only the first tip ends up marked.
TEST_F(TipsTest, NextOnTheLastUnseenTipLeavesAnEmptyWindowThenANewRoundStarts) {
    writeTips({"Первый", "Второй", "Третий"}, {true, true, false});
    Tips tips(book);
    QStringList seen;
    window.script.push_back([&seen](Tips& t) {
        seen << t.caption() << t.memo();
        t.next();
        seen << t.caption() << t.memo();
        t.next(); // nothing left: nothing happens
        seen << t.caption();
    });
    tips.showAtStart(window);
    EXPECT_EQ(seen, (QStringList{"Третий", "Текст: Третий", "", "", ""}));
    EXPECT_EQ(storedMarks(), (std::vector<bool>{true, true, true}));

    std::vector<bool> marksWhenOpened;
    // Walks the whole table to read the marks, then puts the cursor back on the first record
    // before the window closes.
    window.script.push_back([&marksWhenOpened](Tips& t) {
        Table& s = t.tbS;
        for (s.first(); !s.eof(); s.next())
            marksWhenOpened.push_back(s.field(u"Viewed").asBool());
        s.first();
    });
    tips.showAtStart(window);
    EXPECT_EQ(window.opened.back(), "Первый");
    EXPECT_EQ(marksWhenOpened, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(storedMarks(), (std::vector<bool>{true, false, false}));
}

// Ticking the box turns off showing at start. A later request shows the window but keeps it off
// while the box stays ticked; only unticking turns it back on.
TEST_F(TipsTest, DontShowAgainTurnsTheStartShowingOffUntilTheButtonIsUsed) {
    Tips tips(book);
    window.script.push_back([](Tips& t) { t.dontShow = true; });
    tips.showAtStart(window);
    EXPECT_FALSE(tips.IsSovetShow);

    tips.showAtStart(window);
    EXPECT_EQ(window.opened.size(), 1u); // not shown at start any more

    // The box keeps its tick within the run: closing with it ticked keeps the start showing off.
    tips.showOnRequest(window);
    EXPECT_EQ(window.opened.size(), 2u);
    EXPECT_FALSE(tips.IsSovetShow);

    window.script.push_back([](Tips& t) { t.dontShow = false; });
    tips.showOnRequest(window);
    EXPECT_TRUE(tips.IsSovetShow);
}

// A book without tips (an empty table or no file) opens no empty window at start.
TEST_F(TipsTest, EmptyOrMissingTableShowsNoWindowAtStart) {
    // Both passes share one window, so counts are compared with the number shown before each pass.
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing file" : "empty table");
        if (missing)
            QFile::remove(path());
        else
            writeTips({});
        Tips tips(book);
        const size_t shownBefore = window.opened.size();
        tips.showAtStart(window);
        EXPECT_EQ(window.opened.size(), shownBefore);
        if (missing)
            EXPECT_FALSE(QFile::exists(path()));
        else
            EXPECT_EQ(storedMarks(), std::vector<bool>());
        window.script.clear();
    }
}

// loadFailed is set after the Tips is built but before it shows, and the file must come out byte
// for byte unchanged. A file that cannot be read leaves loaded() false, opens no window and is not
// overwritten.
TEST_F(TipsTest, NothingIsWrittenOverADamagedFileOrABookThatDidNotLoad) {
    Tips fromFailedBook(book);
    book.loadFailed = true;
    const QByteArray stored = readAll(path());
    fromFailedBook.showAtStart(window);
    EXPECT_EQ(readAll(path()), stored);
    book.loadFailed = false;

    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a table file");
    f.close();
    Tips damaged(book);
    const size_t shownBefore = window.opened.size();
    damaged.showAtStart(window);
    EXPECT_FALSE(damaged.loaded());
    EXPECT_EQ(window.opened.size(), shownBefore); // no empty window at start
    EXPECT_EQ(readAll(path()), "not a table file");
}

// At start the table holds only unseen tips; showAll() loads the rest. An inserted record gets the
// next Code, 3, and Viewed set to false rather than null. The stored marks expected afterwards are
// true, false, true: the new tip is marked, the unseen second one is not.
TEST_F(TipsTest, EditorAddsUnseenTipsAndListsEveryTip) {
    writeTips({"Первый", "Второй"}, {true, false});
    Tips tips(book);
    window.script.push_back([](Tips& t) {
        EXPECT_EQ(t.tbS.recordCount(), 1); // only the unseen one
        t.showAll();
        EXPECT_EQ(t.tbS.recordCount(), 2);
        ASSERT_TRUE(t.tbS.insert());
        EXPECT_EQ(t.tbS.field(u"Code").asInt(), 3);
        EXPECT_FALSE(t.tbS.field(u"Viewed").isNull());
        EXPECT_FALSE(t.tbS.field(u"Viewed").asBool());
        ASSERT_TRUE(t.tbS.edit());
        t.tbS.field(u"Caption").setText("Новый");
        // Left in editing: closing posts it and marks it as the tip shown.
    });
    tips.showAtStart(window);
    EXPECT_EQ(storedMarks(), (std::vector<bool>{true, false, true}));
    Tips later(book);
    window.script.push_back([](Tips& t) {
        t.showAll();
        t.tbS.last();
        EXPECT_EQ(t.tbS.field(u"Caption").asText(), "Новый");
    });
    later.showAtStart(window);
}

// tipsfile::build turns sovet.json into the table file, and check() returns an empty string for a
// good file. Building from a folder without a source fails, and a corrupted file makes check()
// return a message.
TEST(TipsFileTest, DeliveredSourceBuildsALoadableFile) {
    ProgramFolder folder;
    QFile json(folder.path() + "sovet.json");
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(R"({"table": "tbS", "records": [
        {"Code": 1, "Caption": "Раз", "Memo": "Строка 1\nСтрока 2", "Viewed": false},
        {"Code": 2, "Caption": "Два", "Memo": "Ещё", "Viewed": false}]})");
    json.close();
    ASSERT_TRUE(tipsfile::build(folder.path(), folder.base()));
    EXPECT_EQ(tipsfile::check(folder.base()), QString());

    Book book(folder.path());
    Tips tips(book);
    tips.load();
    ASSERT_TRUE(tips.loaded());
    tips.open();
    EXPECT_EQ(tips.caption(), "Раз");
    EXPECT_EQ(tips.memo(), "Строка 1\nСтрока 2");

    EXPECT_FALSE(tipsfile::build(folder.base(), folder.base())); // no source, nothing built
    QFile broken(folder.base() + "sovet.adb");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("x");
    broken.close();
    EXPECT_NE(tipsfile::check(folder.base()), QString());
}

} // namespace
} // namespace velmora
