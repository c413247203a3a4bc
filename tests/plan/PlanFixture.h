#pragma once

#include "book/Book.h"
#include "plan/Plans.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QVariant>
#include <optional>

namespace velmora::test {

// A small household for the plans: one user; accounts in roubles (rate 1),
// in a currency at 2.5, one whose rate is 0 and one without a rate; three
// expense categories and two income items. Today is 15 March 2024, which
// the plans show.
struct PlanBook {
    enum Account { Rub = 1, AtTwoAndHalf = 2, RateZero = 3, RateEmpty = 4, Missing = 99 };

    PlanBook() {
        useRussianLocale();
        book.setNow(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
        addRow(book.tbUsers, {{"Code", 1}, {"Name", "Иван"}});
        addRow(book.tbCounts, {{"Code", Rub}, {"User", 1}, {"Name", "Кошелек"}, {"Kurs", "1"}});
        addRow(book.tbCounts,
               {{"Code", AtTwoAndHalf}, {"User", 1}, {"Name", "Евро"}, {"Kurs", "2.5"}});
        addRow(book.tbCounts, {{"Code", RateZero}, {"User", 1}, {"Name", "Ноль"}, {"Kurs", "0"}});
        addRow(book.tbCounts, {{"Code", RateEmpty}, {"User", 1}, {"Name", "Пусто"}});
        addRow(book.tbCat, {{"Code", 1}, {"Name", "Продукты"}});
        addRow(book.tbCat, {{"Code", 2}, {"Name", "Транспорт"}});
        addRow(book.tbCat, {{"Code", 3}, {"Name", "Связь"}});
        addRow(book.tbInData, {{"Code", 1}, {"Name", "Зарплата"}});
        addRow(book.tbInData, {{"Code", 2}, {"Name", "Подарок"}});
        plans.setShownMonth(book.today());
    }

    struct Value {
        const char* field;
        QVariant value;
    };

    // A record written as it is, without the code rule.
    void addRow(Table& t, std::initializer_list<Value> values) {
        const bool saved = book.InsFlag;
        book.InsFlag = true;
        t.insert();
        for (const Value& v : values) {
            Field f = t.field(QString::fromUtf8(v.field));
            if (!v.value.isValid())
                continue;
            if (f.type() == FieldType::Text)
                f.setText(v.value.toString());
            else if (f.type() == FieldType::Money)
                f.setMoney(money(v.value.toString()));
            else
                f.setInt(v.value.toInt());
        }
        t.post();
        book.InsFlag = saved;
    }

    static Money money(const QString& text) { return *Money::parse(text, QLocale::c()); }

    // A journal record of March 2024 unless told otherwise.
    void expense(int category, int account, const char* summ, int month = 3, int year = 2024) {
        entry(book.tbRash, "CatPont", category, account, summ, month, year);
    }
    void income(int item, int account, const char* summ, int month = 3, int year = 2024) {
        entry(book.tbInList, "DohodPont", item, account, summ, month, year);
    }
    void entry(Table& journal, const char* itemField, int item, int account, const char* summ,
               int month, int year) {
        addRow(journal, {{"Code", journal.totalRecordCount() + 1},
                         {itemField, item},
                         {"UserPoint", 1},
                         {"CountPoint", account},
                         {"Summ", summ},
                         {"Month", month},
                         {"Year", year}});
    }

    // A plan line written directly; `category` 0 leaves it without one.
    void line(PlanKind kind, int category, const char* plan, int month = 3, int year = 2024,
              const char* info = "") {
        Table& t = plans.table(kind);
        int code = 0;
        for (size_t row : t.liveRows())
            code = std::max(code, t.intAt(row, t.fieldIndex(u"Code")));
        addRow(t, {{"Code", code + 1},
                   {"CatPont", category > 0 ? QVariant(category) : QVariant()},
                   {"SummPlan", plan[0] ? QVariant(QString::fromUtf8(plan)) : QVariant()},
                   {"Month", month},
                   {"Year", year},
                   {"Info", info}});
        t.setFilter(plans.monthFilter());
        t.setFiltered(true);
    }

    // A stored money value of the shown line at view position `pos`, as text.
    QString value(PlanKind kind, int pos, const char16_t* field) {
        Table& t = plans.table(kind);
        const size_t row = t.rowAtPos(pos);
        const int f = t.fieldIndex(field);
        return t.isNullAt(row, f) ? QStringLiteral("-") : t.moneyAt(row, f).toString(QLocale::c());
    }
    int intValue(PlanKind kind, int pos, const char16_t* field) {
        Table& t = plans.table(kind);
        const size_t row = t.rowAtPos(pos);
        const int f = t.fieldIndex(field);
        return t.isNullAt(row, f) ? 0 : t.intAt(row, f);
    }
    // The categories of the shown lines in the table's order (0: none).
    std::vector<int> categories(PlanKind kind) {
        std::vector<int> out;
        for (int p = 0; p < plans.table(kind).recordCount(); ++p)
            out.push_back(intValue(kind, p, u"CatPont"));
        return out;
    }

    ProgramFolder folder;
    Book book{folder.path()};
    FakeUi ui;
    Plans plans{book, ui};
};

} // namespace velmora::test
