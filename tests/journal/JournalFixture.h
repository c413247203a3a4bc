/*
 * Shared gtest base for the journal tests. The constructor fixes the Russian locale and the book's
 * clock at noon on 15 March 2012. SetUp then writes the household through addRow and saves every
 * table, so dialogs that read lists from files see the same data. Subclasses that override SetUp
 * call it first before adding their own rows, as JournalExport does. Helpers put values in by
 * field type, mark accounts inactive, read balances, parse money and build scripted expense-dialog
 * steps.
 */
#pragma once

#include "book/Book.h"
#include "journal/EntryDialogs.h"
#include "journal/ExpenseEntryModel.h"
#include "journal/IncomeEntryModel.h"
#include "journal/MonthPicker.h"
#include "support/FakeUi.h"
#include "support/ScriptedEntryDialogs.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

namespace velmora {
// gtest uses this overload to print Money in failure messages. It uses the C locale, so amounts
// show with a decimal point whatever the test locale is.
inline void PrintTo(const Money& m, std::ostream* os) {
    *os << m.toString(QLocale::c()).toStdString();
}
} // namespace velmora

namespace velmora::test {

using ScriptedDialogs = ScriptedEntryDialogs;

// The folder of the expected files. The build may name this file relative
// to the build folder, which holds the test program's folder.
inline QString dataDir() {
    QString file = QStringLiteral(__FILE__);
    // A relative __FILE__ is resolved from the running program's folder, read through
    // /proc/self/exe, then its parent. The data folder is the one beside this header.
    if (QFileInfo(file).isRelative()) {
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        file = QFileInfo(exe).absolutePath() + QStringLiteral("/../") + file;
    }
    return QFileInfo(file).absolutePath() + QStringLiteral("/data/");
}

// A small household written to its files: two users, four accounts (the
// third, in dollars, inactive), two categories with subcategories, two
// income items. Today is 15 March 2012.
class JournalFixture : public ::testing::Test {
protected:
    JournalFixture() {
        // The locale and clock are set in the constructor, before SetUp writes rows or any test
        // reads today's date.
        useRussianLocale();
        book.setNow(QDateTime(QDate(2012, 3, 15), QTime(12, 0)));
    }

    void SetUp() override {
        addUser(1, "Иван");
        addUser(2, "Мария");
        addAccount(1, 1, "Кошелек", "руб", 1, true, 100);
        addAccount(2, 1, "Карта", "руб", 1, false, 50);
        addAccount(3, 1, "Доллары", "USD", 30, false, 10);
        addAccount(4, 2, "Кошелек Марии", "руб", 1, true, 200);
        // Account 3 is marked inactive after it is inserted and before the files are written, so
        // the saved files carry the flag.
        setInactive(3, true);
        addRow(book.tbCat, {{"Code", 1}, {"Name", "Продукты"}, {"Color", 0x00C0FFC0}});
        addRow(book.tbCat, {{"Code", 2}, {"Name", "Транспорт"}});
        addRow(book.tbUnCat, {{"Code", 1}, {"Cat", 1}, {"Name", "Хлеб"}});
        addRow(book.tbUnCat, {{"Code", 2}, {"Cat", 1}, {"Name", "Молоко"}});
        addRow(book.tbUnCat, {{"Code", 3}, {"Cat", 2}, {"Name", "Автобус"}});
        addRow(book.tbInData, {{"Code", 1}, {"Name", "Зарплата"}, {"Color", 0x00FFE0E0}});
        addRow(book.tbInData, {{"Code", 2}, {"Name", "Подарок"}});
        writeFiles();
    }

    struct Value {
        const char* field;
        QVariant value;
    };

    void addRow(Table& t, std::initializer_list<Value> values) {
        // After post the flag is set back to false, so inserts made later by the code under test
        // run with the flag off.
        book.InsFlag = true; // plain rows, no code rule
        t.insert();
        for (const Value& v : values) {
            Field f = t.field(QString::fromUtf8(v.field));
            // Each value is stored by its field's type. Money is parsed in the C locale, so amount
            // text must use a point, as in "10.5". Any type not listed is stored as an integer.
            switch (f.type()) {
            case FieldType::Text:
                f.setText(v.value.toString());
                break;
            case FieldType::Money:
                f.setMoney(*Money::parse(v.value.toString(), QLocale::c()));
                break;
            case FieldType::Bool:
                f.setBool(v.value.toBool());
                break;
            case FieldType::Date:
                f.setDate(v.value.toDate());
                break;
            default:
                f.setInt(v.value.toInt());
            }
        }
        t.post();
        book.InsFlag = false;
    }
    void addUser(int code, const char* name) {
        addRow(book.tbUsers, {{"Code", code}, {"Name", name}});
    }
    void addAccount(int code, int user, const char* name, const char* unit, double kurs, bool main,
                    double sum) {
        // Kurs and Sum are turned into text so they go through the Money parse above.
        addRow(book.tbCounts, {{"Code", code},
                               {"User", user},
                               {"Name", name},
                               {"Long", unit},
                               {"Kurs", QString::number(kurs)},
                               {"Main", main},
                               {"Sum", QString::number(sum)}});
    }
    void setInactive(int code, bool inactive) {
        // The filter is cleared so that locateInt can find an account a filter would hide. A
        // failed ASSERT ends this void helper early.
        book.tbCounts.setFiltered(false);
        ASSERT_TRUE(book.tbCounts.locateInt(u"Code", code));
        book.tbCounts.edit();
        book.tbCounts.field(u"_a").setInt(inactive ? 1 : 0);
        book.tbCounts.post();
    }
    // The dialogs read their lists from the files, as the program has them
    // after leaving the reference pages; the flag lines as after PrepareNACount.
    void writeFiles() { ASSERT_TRUE(book.saveAll()); }

    // EXPECT is used here rather than ASSERT, because gtest's ASSERT cannot be used in a function
    // that returns a value.
    Money balance(int account) {
        book.tbCounts.setFiltered(false);
        EXPECT_TRUE(book.tbCounts.locateInt(u"Code", account));
        return book.tbCounts.field(u"Sum").asMoney();
    }
    static Money money(const char* text) {
        return *Money::parse(QString::fromUtf8(text), QLocale::c());
    }

    // An expense entered through the dialog: category, account by code, amount text.
    static std::function<bool(ExpenseEntryModel&)> expense(FakeUi& ui, int category, int account,
                                                           const char* amount,
                                                           const char* note = "", QDate date = {}) {
        // The lambda keeps ui by reference, so the FakeUi must outlive the returned function. An
        // account of 0 or less, or an invalid date, leaves the model's own choice in place.
        return [&ui, category, account, amount, note, date](ExpenseEntryModel& m) {
            m.categories().locateInt(u"Code", category);
            if (account > 0)
                m.accounts().locateInt(u"Code", account);
            m.amountText = QString::fromUtf8(amount);
            m.note = QString::fromUtf8(note);
            if (date.isValid())
                m.date = date;
            return m.choose(ui);
        };
    }

    // Members are built in declaration order, so folder exists before book is built from
    // folder.path().
    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    ScriptedDialogs dialogs;
};

} // namespace velmora::test
