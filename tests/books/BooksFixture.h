/*
 * Shared gtest fixture for the reference-book tests: it owns a temporary ProgramFolder, a Book on
 * it, a FakeUi and the Categories, IncomeItems and Accounts handlers, declared in that order so
 * each is built after what it takes by reference. The add helpers insert, edit and post straight
 * through the tables and return the new record's Code. The journal handlers stay empty optionals
 * until installJournals builds them over the same book, ui and dialogs. The inspection helpers
 * read live rows, which the account tests show include rows hidden by the current filter.
 */
#pragma once

#include "book/Book.h"
#include "books/Accounts.h"
#include "books/Balance.h"
#include "books/Categories.h"
#include "books/IncomeItems.h"
#include "journal/EntryDialogs.h"
#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "support/FakeUi.h"
#include "support/ScriptedEntryDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <vector>

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace velmora::test {

// Parses with the C locale, so literals use a dot whatever the test locale is; the optional is
// dereferenced, so only literals that parse may be passed.
inline Money money(const char* text) {
    return *Money::parse(QString::fromUtf8(text), QLocale::c());
}

// A small book in a temporary program folder with the reference-book
// handlers installed. Journal records are written by the helpers below;
// the journals' own handlers (which give amounts back when records are
// deleted) come in with installJournals(), once the records are there.
class BooksTest : public ::testing::Test {
protected:
    // The Russian locale holds for every test, as in the rate test's comma decimal.
    BooksTest() { useRussianLocale(); }

    // Call after the test's records are written; emplace builds each journal over the fixture's
    // book, ui and dialogs.
    void installJournals() {
        expenses.emplace(book, ui, dialogs);
        incomes.emplace(book, ui, dialogs);
    }

    int addUser(const QString& name) {
        // Users are unfiltered first, so the new user stays visible and current after post, which
        // is where Code is read.
        book.tbUsers.setFiltered(false);
        book.tbUsers.insert();
        book.tbUsers.edit();
        book.tbUsers.field(u"Name").setText(name);
        book.tbUsers.post();
        return book.tbUsers.field(u"Code").asInt();
    }

    // A new account of `user` (made current first) with an opening balance.
    int addAccount(int user, const QString& name, const char* sum) {
        // Locating the user makes it current for the account handler; the filter keeps the new
        // account listed, so it is still current when Code is read.
        EXPECT_TRUE(book.tbUsers.locateInt(u"Code", user));
        book.tbCounts.setFilter(QStringLiteral("user=%1").arg(user));
        book.tbCounts.setFiltered(true);
        book.tbCounts.insert();
        book.tbCounts.edit();
        book.tbCounts.field(u"Name").setText(name);
        book.tbCounts.field(u"Sum").setMoney(money(sum));
        book.tbCounts.post();
        return book.tbCounts.field(u"Code").asInt();
    }

    int addCategory(const QString& name) {
        book.tbCat.insert();
        book.tbCat.edit();
        book.tbCat.field(u"Name").setText(name);
        book.tbCat.post();
        return book.tbCat.field(u"Code").asInt();
    }

    int addSubcategory(int cat, const QString& name) {
        EXPECT_TRUE(book.tbCat.locateInt(u"Code", cat));
        // The insert runs under the category just located; the handler reports the new code, 0
        // meaning nothing was inserted, and the record is located again by that code before the
        // rename.
        book.tbUnCat.insert();
        const int code = categories.lastInsertedSubcategory();
        EXPECT_NE(code, 0);
        EXPECT_TRUE(book.tbUnCat.locateInt(u"Code", code));
        book.tbUnCat.edit();
        book.tbUnCat.field(u"Name").setText(name);
        book.tbUnCat.post();
        return code;
    }

    int addItem(const QString& name) {
        book.tbInData.insert();
        book.tbInData.edit();
        book.tbInData.field(u"Name").setText(name);
        book.tbInData.post();
        return book.tbInData.field(u"Code").asInt();
    }

    // Journal records are written directly (before installJournals): the
    // balances here are set by the test, not by an entry dialog.
    int addExpense(int cat, int sub, int account, const char* sum, int user = 1) {
        Table& t = book.tbRash;
        t.insert();
        t.edit();
        t.field(u"CatPont").setInt(cat);
        t.field(u"UnCatPoint").setInt(sub);
        t.field(u"CountPoint").setInt(account);
        t.field(u"UserPoint").setInt(user);
        t.field(u"Summ").setMoney(money(sum));
        t.field(u"Info").setText(QStringLiteral("расход"));
        t.post();
        return t.field(u"Code").asInt();
    }

    int addIncome(int item, int account, const char* sum, int user = 1) {
        Table& t = book.tbInList;
        t.insert();
        t.edit();
        t.field(u"DohodPont").setInt(item);
        t.field(u"CountPoint").setInt(account);
        t.field(u"UserPoint").setInt(user);
        t.field(u"Summ").setMoney(money(sum));
        t.post();
        return t.field(u"Code").asInt();
    }

    // Scans live rows, hidden ones included; an unknown account fails the test and yields an empty
    // Money.
    Money balance(int account) {
        const int code = book.tbCounts.fieldIndex(u"Code");
        const int sum = book.tbCounts.fieldIndex(u"Sum");
        for (size_t row : book.tbCounts.liveRows())
            if (book.tbCounts.intAt(row, code) == account)
                return book.tbCounts.moneyAt(row, sum);
        ADD_FAILURE() << "no account " << account;
        return Money();
    }

    // Every live record's integer field `field`, keyed by Code.
    std::map<int, int> column(Table& t, const char* field) {
        std::map<int, int> out;
        const int code = t.fieldIndex(u"Code");
        const int f = t.fieldIndex(QString::fromLatin1(field));
        for (size_t row : t.liveRows())
            out[t.intAt(row, code)] = t.intAt(row, f);
        return out;
    }

    // Every live subcategory as "code:cat:name", in code order.
    std::vector<QString> subcategories() {
        std::map<int, QString> byCode;
        Table& t = book.tbUnCat;
        for (size_t row : t.liveRows())
            byCode[t.intAt(row, 0)] = QStringLiteral("%1:%2:%3")
                                          .arg(t.intAt(row, 0))
                                          .arg(t.intAt(row, t.fieldIndex(u"Cat")))
                                          .arg(t.textAt(row, t.fieldIndex(u"Name")));
        std::vector<QString> out;
        for (const auto& [code, text] : byCode)
            out.push_back(text);
        return out;
    }

    // Declaration order is construction order: the folder before the book that uses its path, and
    // the book and ui before the handlers bound to them.
    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    Categories categories{book, ui};
    IncomeItems items{book, ui};
    Accounts accounts{book, ui};
    // Given to the journals, which need entry dialogs but are not driven through them in these
    // tests.
    NoEntryDialogs dialogs;
    std::optional<ExpenseJournal> expenses;
    std::optional<IncomeJournal> incomes;
};

} // namespace velmora::test
