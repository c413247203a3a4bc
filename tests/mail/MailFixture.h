/*
 * Shared setup for the mail tests: a Book in a temporary program folder with a fixed clock and the
 * Russian locale, a fake UI, a progress recorder and dialogs that tests script. SetUp writes the
 * reference rows through `row`, which sets each field by its declared type, then saves every table
 * so the entry dialogs read the same data back from files. Tests put texts into tbMail directly or
 * through a poll and read them back with `fetched`. RecordedProgress and MailDialogs turn what the
 * code shows into lists and calls that the tests can compare.
 */
#pragma once

#include "book/Book.h"
#include "journal/EntryDialogs.h"
#include "journal/ExpenseEntryModel.h"
#include "journal/IncomeEntryModel.h"
#include "mail/MailBox.h"
#include "mail/MailEntries.h"
#include "mail/MailProgress.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

// Records what a poll shows, as one list of steps.
struct RecordedProgress : MailProgress {
    // Status texts get a "status:" prefix, so clearing the status shows up as the bare prefix,
    // which the poll tests expect as the last step.
    QStringList steps;
    void showStatus(const QString& text) override { steps << QStringLiteral("status:") + text; }
    void showPanel(bool visible) override {
        steps << (visible ? QStringLiteral("panel") : QStringLiteral("no panel"));
    }
    void setProgress(int percent) override { steps << QString::number(percent) + QLatin1Char('%'); }
};

// The user at the entry dialogs: each dialog is handed to `expense` or
// `income`; without one it is cancelled, as Esc would.
struct MailDialogs : EntryDialogs {
    std::function<bool(ExpenseEntryModel&)> expense;
    std::function<bool(IncomeEntryModel&)> income;

    // The model is shown first, then either confirmed by the callback or cancelled. A missing
    // callback counts the same as a refusal.
    bool runExpenseDialog(ExpenseEntryModel& m) override {
        m.show();
        if (expense && expense(m))
            return true;
        m.cancel();
        return false;
    }
    bool runIncomeDialog(IncomeEntryModel& m) override {
        m.show();
        if (income && income(m))
            return true;
        m.cancel();
        return false;
    }
    // No test here answers a picker, so each one reports a cancel.
    bool runAccountPicker(AccountPickerModel&) override { return false; }
    bool runMonthPicker(MonthPickerModel&) override { return false; }
};

// A book with one user, one account, two categories with subcategories and
// two income items, written to its files as the entry dialogs read them.
// Today is 15 March 2026.
class MailFixture : public ::testing::Test {
protected:
    // Locale and clock are set in the constructor, before SetUp, so book.today() gives 15 March
    // 2026. The scripted poll test compares a fetched date with it.
    MailFixture() {
        useRussianLocale();
        book.setNow(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
    }

    void SetUp() override {
        row(book.tbUsers, {{"Code", 1}, {"Name", "Иван"}});
        // Account code 1, whose Sum of 1000 is the base of the balance that
        // ConfirmedEntriesAreBookedWithTheMessageDate checks.
        row(book.tbCounts, {{"Code", 1},
                            {"User", 1},
                            {"Name", "Кошелек"},
                            {"Long", "руб"},
                            {"Kurs", 1},
                            {"Main", true},
                            {"Sum", 1000}});
        // Three category codes and three subcategory codes. Subcategories 1 and 2 belong to
        // category 1 and subcategory 3 to category 2, so category 3 has none.
        row(book.tbCat, {{"Code", 1}, {"Name", "Продукты"}});
        row(book.tbCat, {{"Code", 2}, {"Name", "Транспорт"}});
        row(book.tbCat, {{"Code", 3}, {"Name", "Бытовая химия"}});
        row(book.tbUnCat, {{"Code", 1}, {"Cat", 1}, {"Name", "Молоко"}});
        row(book.tbUnCat, {{"Code", 2}, {"Cat", 1}, {"Name", "Хлеб"}});
        row(book.tbUnCat, {{"Code", 3}, {"Cat", 2}, {"Name", "Автобус"}});
        row(book.tbInData, {{"Code", 1}, {"Name", "Подарок"}});
        row(book.tbInData, {{"Code", 2}, {"Name", "Зарплата"}});
        // An ASSERT in SetUp stops the test when the tables cannot be written.
        ASSERT_TRUE(book.saveAll());
    }

    struct Value {
        const char* field;
        QVariant value;
    };
    void row(Table& t, std::initializer_list<Value> values) {
        // InsFlag is true only while a reference row is inserted and posted, and is cleared again
        // afterwards.
        book.InsFlag = true;
        t.insert();
        for (const Value& v : values) {
            Field f = t.field(QString::fromUtf8(v.field));
            // Each value is converted by the field's type. Any type not listed, such as an integer
            // code, goes through toInt, so a fractional value given to such a field loses its
            // fraction.
            if (f.type() == FieldType::Text)
                f.setText(v.value.toString());
            else if (f.type() == FieldType::Money)
                f.setMoney(Money::fromDouble(v.value.toDouble()));
            else if (f.type() == FieldType::Bool)
                f.setBool(v.value.toBool());
            else if (f.type() == FieldType::Real)
                f.setReal(v.value.toDouble());
            else
                f.setInt(v.value.toInt());
        }
        t.post();
        book.InsFlag = false;
    }

    // The fetched texts: Date and Body of every tbMail record.
    std::vector<std::pair<QDate, QString>> fetched() {
        std::vector<std::pair<QDate, QString>> out;
        Table& m = book.tbMail;
        // Walks from first to eof, so the pairs come back in the table's order.
        for (m.first(); !m.eof(); m.next())
            out.emplace_back(m.field(u"Date").asDate(), m.field(u"Body").asText());
        return out;
    }

    // `folder` is declared before `book`, so it is built first and its path exists when the book
    // is created.
    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    RecordedProgress progress;
    MailDialogs dialogs;
};

} // namespace velmora::test
