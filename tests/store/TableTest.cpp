/*
 * Behavior tests for Table: filter grammar and errors, orders, navigation, locate, events, pending
 * edits, code allocation, lookups and value conversions. TableFixture builds a seven-column
 * journal with a descending Sum index, and fill adds five known records. codes lists the Code of
 * each visible record in the current order, so most checks compare code lists. The tests set
 * index, filter text and the filtered flag in varying order to show that these are independent and
 * that the view follows inserts, edits and deletes. The lookup and conversion tests build their
 * own tables.
 */
#include "store/CodeAllocation.h"
#include "store/Table.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A small journal: Code, UserPoint, Month, Year, Name, Active, Sum.
class TableFixture : public ::testing::Test {
protected:
    Table t{QStringLiteral("tbTest")};

    void SetUp() override {
        test::useRussianLocale();
        t.addField("Code", FieldType::Integer);
        t.addField("UserPoint", FieldType::Integer);
        t.addField("Month", FieldType::Integer);
        t.addField("Year", FieldType::Integer);
        // Name holds at most 20 characters; a longer text is cut when posted.
        t.addField("Name", FieldType::Text, 20);
        t.addField("Active", FieldType::Bool);
        t.addField("Sum", FieldType::Money);
        t.addDescendingIndex("Sum_DESC", "Sum");
    }

    // A null sum leaves Sum empty; sums are parsed in the C locale, so "10.5" takes a dot whatever
    // locale the test uses.
    void add(int code, int user, int month, int year, const QString& name, bool active, const char* sum) {
        ASSERT_TRUE(t.insert());
        t["Code"].setInt(code);
        t["UserPoint"].setInt(user);
        t["Month"].setInt(month);
        t["Year"].setInt(year);
        t["Name"].setText(name);
        t["Active"].setBool(active);
        if (sum)
            t["Sum"].setMoney(*Money::parse(QString::fromLatin1(sum), QLocale::c()));
        ASSERT_TRUE(t.post());
    }

    void fill() {
        // Sums are 10.5, 200, 35, none and 7 for codes 1 to 5; codes 1 and 2 share the prefix
        // "молоко" in different case.
        add(1, 3, 5, 2020, QStringLiteral("Молоко"), true, "10.5");
        add(2, 3, 6, 2020, QStringLiteral("молоко топлёное"), false, "200");
        add(3, 4, 5, 2020, QStringLiteral("Хлеб"), true, "35");
        add(4, 3, 5, 2021, QStringLiteral("Name 'x'"), true, nullptr);
        add(5, -1, 5, 2020, QStringLiteral("<не указано>"), false, "7");
    }

    // Codes of the visible records in the current order.
    std::vector<int> codes() {
        std::vector<int> out;
        const int f = t.fieldIndex(u"Code");
        for (int p = 0; p < t.recordCount(); ++p)
            out.push_back(t.intAt(t.rowAtPos(p), f));
        return out;
    }
};

TEST_F(TableFixture, FilterGrammar) {
    fill();
    struct Case {
        const char* filter;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"UserPoint=3", {1, 2, 4}},
        {"userpoint=3 and month=5 and year=2020", {1}},
        {"UserPoint=3and Active=false", {2}}, // a number directly followed by "and"
        {"UserPoint=-1", {5}},
        {"UserPoint<>3", {3, 5}},
        {"Name='<не указано>'", {5}},
        {"Name='молоко'", {}}, // texts compare exactly, not by prefix or case
        {"Name='Name ''x'''", {4}},
        {"ACTIVE=TRUE and Month<>6", {1, 3, 4}},
        {"Sum=200", {2}},
        {"Sum<>7", {1, 2, 3}}, // an empty value satisfies no comparison
        {"  ", {1, 2, 3, 4, 5}},
    };
    // The flag is set once; each setFilter below then takes effect at once.
    t.setFiltered(true);
    for (const Case& c : cases) {
        t.setFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(codes(), c.codes) << c.filter;
        // recordCount counts only the records that pass the filter.
        EXPECT_EQ(t.recordCount(), int(c.codes.size())) << c.filter;
    }
}

TEST_F(TableFixture, UnusableFilterIsAnErrorNamingItAndChangesNothing) {
    fill();
    t.setFilter(QStringLiteral("UserPoint=3"));
    t.setFiltered(true);
    // Each text breaks the grammar above in one way: an unsupported operator or connector,
    // parentheses, an unknown field, an open quote, a value of the wrong kind, a missing or extra
    // part, or an amount too large for a money field.
    const char* bad[] = {
        "UserPoint>3", "Nosuch=1", "UserPoint=3 or Month=5", "(UserPoint=3)", "Name='open",
        "UserPoint='x'", "Active=1", "Name=abc", "UserPoint=3 and", "UserPoint=3 Month=5", "=3",
        "Sum=11111111113011111", // more than a money field holds
    };
    for (const char* text : bad) {
        try {
            t.setFilter(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const TableError& e) {
            // The message must quote the rejected text.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(text))) << e.message().toStdString();
        }
        // A refused filter keeps the previous text and the visible records.
        EXPECT_EQ(t.filter(), QStringLiteral("UserPoint=3"));
        EXPECT_EQ(codes(), (std::vector<int>{1, 2, 4}));
    }
}

TEST_F(TableFixture, FilterFlagDecidesAndSwitchingOnMovesToFirst) {
    fill();
    t.setFilter(QStringLiteral("Month=5"));
    EXPECT_EQ(t.recordCount(), 5); // text set while the flag is off hides nothing
    t.last();
    EXPECT_EQ(t["Code"].asInt(), 5);
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 4);
    // recNo counts from 1: the first visible record is 1, and earlier last() with five records
    // gave code 5.
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t["Code"].asInt(), 1);
    // The visible records are codes 1, 3, 4 and 5, so record 3 is code 4, and it stays current
    // after the flag is switched off.
    t.setRecNo(3);
    t.setFiltered(false); // switching off keeps the record
    EXPECT_EQ(t["Code"].asInt(), 4);
    EXPECT_EQ(t.totalRecordCount(), 5);
}

TEST_F(TableFixture, OrderAscendingDescendingAndInsertionOrder) {
    fill();
    // '<' (U+003C) precedes Latin letters, which precede Cyrillic, so the order is 5, then 4, then
    // Молоко before its longer form 2, then Хлеб.
    t.setIndexFieldNames(QStringLiteral("name")); // any case, texts ignore case
    EXPECT_EQ(codes(), (std::vector<int>{5, 4, 1, 2, 3}));
    t.setIndexFieldNames(QStringLiteral("Sum")); // empty values first
    // Sums: empty (4), 7 (5), 10.5 (1), 35 (3), 200 (2).
    EXPECT_EQ(codes(), (std::vector<int>{4, 5, 1, 3, 2}));
    t.setIndexName(QStringLiteral("Sum_DESC"));
    // The descending index reverses this, so the empty value comes last.
    EXPECT_EQ(codes(), (std::vector<int>{2, 3, 1, 5, 4}));
    EXPECT_EQ(t.indexName(), QStringLiteral("Sum_DESC"));
    t.setIndexFieldNames(QStringLiteral("Month")); // leaves the descending index, ties keep insertion order
    EXPECT_TRUE(t.indexName().isEmpty());
    // Month is 5 for codes 1, 3, 4 and 5 and 6 for code 2; the four ties stay in insertion order.
    EXPECT_EQ(codes(), (std::vector<int>{1, 3, 4, 5, 2}));
    t.setIndexFieldNames(QString());
    EXPECT_EQ(codes(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_THROW(t.setIndexFieldNames(QStringLiteral("Nosuch")), TableError);
    EXPECT_THROW(t.setIndexName(QStringLiteral("Nosuch_DESC")), TableError);
}

TEST_F(TableFixture, OrderAndFilterFollowEditsInsertsAndDeletes) {
    fill();
    t.setIndexFieldNames(QStringLiteral("Sum"));
    t.setFilter(QStringLiteral("Month=5"));
    t.setFiltered(true);
    EXPECT_EQ(codes(), (std::vector<int>{4, 5, 1, 3}));
    ASSERT_TRUE(t.locateInt(u"Code", 1));
    t.edit();
    t["Sum"].setMoney(Money::fromUnits(1000));
    t.post();
    // The sum of 1000 moves code 1 past 35 while the filter stays applied.
    EXPECT_EQ(codes(), (std::vector<int>{4, 5, 3, 1}));
    EXPECT_EQ(t["Code"].asInt(), 1); // the edited record stays current at its new place
    t.edit();
    t["Month"].setInt(7); // no longer passes the filter
    t.post();
    EXPECT_EQ(codes(), (std::vector<int>{4, 5, 3}));
    add(6, 1, 5, 2022, QStringLiteral("Сыр"), true, "8");
    // The new record with sum 8 lands between 7 and 35 at once.
    EXPECT_EQ(codes(), (std::vector<int>{4, 5, 6, 3}));
    ASSERT_TRUE(t.locateInt(u"Code", 5));
    ASSERT_TRUE(t.remove());
    EXPECT_EQ(codes(), (std::vector<int>{4, 6, 3}));
    EXPECT_EQ(t["Code"].asInt(), 6); // the next record becomes current
    t.setFiltered(false);
    // Code 2 (200) and code 1 (1000) come back in Sum order.
    EXPECT_EQ(codes(), (std::vector<int>{4, 6, 3, 2, 1}));
}

TEST_F(TableFixture, AFilterSwitchedOffAndOnAgainSeesChangesMadeMeanwhile) {
    fill();
    t.setIndexFieldNames(QStringLiteral("Sum"));
    t.setFilter(QStringLiteral("Month=5"));
    t.setFiltered(true);
    EXPECT_EQ(codes(), (std::vector<int>{4, 5, 1, 3}));
    t.setFiltered(false);
    t.setIndexFieldNames(QStringLiteral("Code")); // another order meanwhile
    add(6, 1, 5, 2022, QStringLiteral("Сыр"), true, "8");     // passes
    add(7, 1, 6, 2022, QStringLiteral("Чай"), true, "1");     // does not
    ASSERT_TRUE(t.locateInt(u"Code", 3));
    t.remove();
    ASSERT_TRUE(t.locateInt(u"Code", 2));
    t.edit();
    t["Month"].setInt(5); // now passes
    t.post();
    ASSERT_TRUE(t.locateInt(u"Code", 1));
    t.edit();
    t["Sum"].setMoney(Money::fromUnits(500)); // moves within the order
    t.post();
    t.setIndexFieldNames(QStringLiteral("Sum"));
    t.setFiltered(true);
    // Month 5 now covers 1, 2, 4, 5 and 6 (3 is deleted); by sum that is empty, 7, 8, 200, 500.
    EXPECT_EQ(codes(), (std::vector<int>{4, 5, 6, 2, 1}));
    t.setFilter(QStringLiteral("Month=6"));
    // Changing the text while filtered reapplies the filter at once.
    EXPECT_EQ(codes(), (std::vector<int>{7}));
}

TEST_F(TableFixture, NavigationFlags) {
    // An empty table is at both bof and eof.
    EXPECT_TRUE(t.bof());
    EXPECT_TRUE(t.eof());
    fill();
    t.first();
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());
    int seen = 0;
    // The loop visits five records; the next() after the last one sets eof while recNo stays 5.
    while (!t.eof()) {
        ++seen;
        t.next();
    }
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(t.recNo(), 5);
    t.last();
    // Here last() reports eof too, and prior() clears it while stepping to record 4.
    EXPECT_TRUE(t.eof());
    t.prior();
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_FALSE(t.eof());
}

TEST_F(TableFixture, LocateIgnoresCaseTakesPrefixesAndStaysWhenNothingMatches) {
    fill();
    t.setIndexFieldNames(QStringLiteral("Code"));
    t.last();
    // The search starts from the first record in the current order, not from the current one: from
    // code 5 it finds code 1 by a case-insensitive prefix.
    EXPECT_TRUE(t.locate(u"Name", QStringLiteral("мол")));
    EXPECT_EQ(t["Code"].asInt(), 1);
    // The longer prefix with a space matches only code 2.
    EXPECT_TRUE(t.locate(u"Name", QStringLiteral("МОЛОКО Т")));
    EXPECT_EQ(t["Code"].asInt(), 2);
    EXPECT_TRUE(t.locate(u"name", QStringLiteral("хЛ")));
    EXPECT_EQ(t["Code"].asInt(), 3);
    EXPECT_FALSE(t.locate(u"Name", QStringLiteral("Сметана")));
    EXPECT_EQ(t["Code"].asInt(), 3);
    t.setIndexName(QStringLiteral("Sum_DESC")); // the first in the current order wins
    EXPECT_TRUE(t.locate(u"Name", QStringLiteral("молоко")));
    // In Sum_DESC, code 2 (200) comes before code 1 (10.5).
    EXPECT_EQ(t["Code"].asInt(), 2);
    t.setFilter(QStringLiteral("Month=5"));
    t.setFiltered(true); // and only among visible records
    EXPECT_TRUE(t.locate(u"Name", QStringLiteral("молоко")));
    // Month 5 hides code 2, so code 1 is found.
    EXPECT_EQ(t["Code"].asInt(), 1);
}

TEST_F(TableFixture, EventsComeInOrderAndBeforeEventsAbortSilently) {
    fill();
    QStringList log;
    t.beforeInsert = [&](Table&) { log << "BeforeInsert"; };
    t.afterInsert = [&](Table&) { log << "AfterInsert"; };
    t.beforeEdit = [&](Table&) { log << "BeforeEdit"; };
    t.beforeDelete = [&](Table&) { log << "BeforeDelete"; };
    t.afterDelete = [&](Table&) { log << "AfterDelete"; };
    t.afterScroll = [&](Table&) { log << "AfterScroll"; };
    t.setOnChange(u"Name", [&](Field f) { log << "Change:" + f.asText(); });

    t.first();
    t.insert();
    t["Code"].setInt(9);
    t["Name"].setText(QStringLiteral("Чай"));
    t.post();
    t.edit();
    t.post();
    t.remove();
    // Change:Чай is logged only for Name, which has the only change handler; the empty edit and
    // post log BeforeEdit alone; remove logs its two events and then a scroll.
    EXPECT_EQ(log, (QStringList{"AfterScroll", "BeforeInsert", "AfterInsert", "AfterScroll", "Change:Чай",
                                "BeforeEdit", "BeforeDelete", "AfterDelete", "AfterScroll"}));

    // Aborts leave the table as it was, with no message and no exception.
    t.beforeInsert = [](Table&) { throw Abort(); };
    t.beforeEdit = [](Table&) { throw Abort(); };
    t.beforeDelete = [](Table&) { throw Abort(); };
    t.first();
    EXPECT_FALSE(t.insert());
    EXPECT_FALSE(t.edit());
    EXPECT_FALSE(t.remove());
    EXPECT_EQ(t.state(), Table::State::Browse);
    EXPECT_EQ(t.totalRecordCount(), 5);
    // Every start was refused, so the table is still browsing and a field write throws.
    EXPECT_THROW(t["Name"].setText(QStringLiteral("x")), TableError); // not in edit mode
}

TEST_F(TableFixture, PendingChangesArePostedOrDroppedWhenTheCursorMoves) {
    fill();
    // An insert with no value set is dropped when the cursor moves, while one with a value is
    // posted.
    t.insert(); // untouched: dropped
    t.first();
    EXPECT_EQ(t.totalRecordCount(), 5);
    t.insert();
    t["Code"].setInt(6); // touched: posted
    t.last();
    EXPECT_EQ(t.totalRecordCount(), 6);
    t.first();
    t.edit();
    t["Name"].setText(QStringLiteral("Кефир, очень длинное название")); // longer than 20: cut
    t.cancel();
    EXPECT_EQ(t["Name"].asText(), QStringLiteral("Молоко"));
    t.edit();
    t["Name"].setText(QStringLiteral("Кефир, очень длинное название"));
    t.post();
    // The cut keeps 20 characters: "Кефир," is 6, a space makes 7, "очень" 12, a space 13,
    // "длинное" 20.
    EXPECT_EQ(t["Name"].asText(), QStringLiteral("Кефир, очень длинное"));
}

TEST_F(TableFixture, CodeAllocation) {
    bool insFlag = false;
    installCodeAllocation(t, insFlag, {true, [](Table& r) { r["UserPoint"].setInt(7); }});

    // On an empty table the first code is 1, and the record is posted at once with the default
    // that the handler sets.
    ASSERT_TRUE(t.insert()); // empty table: 1, posted at once with the owner's defaults
    EXPECT_EQ(t.state(), Table::State::Browse);
    EXPECT_EQ(t["Code"].asInt(), 1);
    EXPECT_EQ(t["UserPoint"].asInt(), 7);
    // The flag is back to false once insert returns.
    EXPECT_FALSE(insFlag);

    // These inserts get codes 2, 3 and 4.
    for (int i = 0; i < 3; ++i)
        t.insert();
    // A filter that hides the highest code and another order are ignored, then restored.
    t.setIndexFieldNames(QStringLiteral("Name"));
    t.setFilter(QStringLiteral("Code<>4"));
    t.setFiltered(true);
    t.insert();
    // Code 4 is hidden by the filter, yet the new code is 5, so allocation sees past both the
    // filter and the order.
    EXPECT_EQ(t["Code"].asInt(), 5);
    EXPECT_EQ(t.filter(), QStringLiteral("Code<>4"));
    EXPECT_TRUE(t.filtered());
    EXPECT_EQ(t.indexFieldNames(), QStringLiteral("Name"));

    // A deleted highest code is given again.
    t.setFiltered(false);
    ASSERT_TRUE(t.locateInt(u"Code", 5));
    t.remove();
    t.insert();
    // After 5 is deleted, 4 is again the highest code, so 5 is reused and five records remain.
    EXPECT_EQ(t["Code"].asInt(), 5);
    EXPECT_EQ(t.totalRecordCount(), 5);

    // An unreadable last code counts as 0.
    t.setIndexFieldNames(QStringLiteral("Code"));
    t.first();
    t.edit();
    t["Code"].clear();
    t.post();
    // emptyTable removes every record before the next insert.
    t.emptyTable();
    t.insert();
    EXPECT_EQ(t["Code"].asInt(), 1);
}

TEST(TableLookup, ShowsTheLinkedFieldAndFollowsItsChanges) {
    Table cats(QStringLiteral("tbCat"));
    cats.addField("Code", FieldType::Integer);
    cats.addField("Name", FieldType::Text, 250);
    Table rash(QStringLiteral("tbRash"));
    rash.addField("Code", FieldType::Integer);
    rash.addField("CatPont", FieldType::Integer);
    // _cat shows cats.Name for the record whose cats.Code equals this record's CatPont.
    rash.addLookup("_cat", FieldType::Text, "CatPont", cats, "Code", "Name");

    for (auto [code, name] : {std::pair{1, "Еда"}, {2, "Транспорт"}}) {
        cats.insert();
        cats["Code"].setInt(code);
        cats["Name"].setText(QString::fromUtf8(name));
        cats.post();
    }
    // Record 2 points to category 9, which does not exist; record 3 leaves CatPont empty, because
    // 0 skips setInt.
    for (auto [code, cat] : {std::pair{1, 2}, {2, 9}, {3, 0}}) {
        rash.insert();
        rash["Code"].setInt(code);
        if (cat)
            rash["CatPont"].setInt(cat);
        rash.post();
    }
    const int f = rash.fieldIndex(u"_cat");
    EXPECT_EQ(rash.textAt(rash.rowAtPos(0), f), QStringLiteral("Транспорт"));
    EXPECT_EQ(rash.textAt(rash.rowAtPos(1), f), QString()); // no such category
    EXPECT_EQ(rash.textAt(rash.rowAtPos(2), f), QString()); // empty key
    rash.first();
    EXPECT_EQ(rash["_cat"].asText(), QStringLiteral("Транспорт"));
    // The && makes the write run only when edit succeeds, so the throw comes from writing to a
    // lookup field.
    EXPECT_THROW(rash.edit() && (rash["_cat"].setText(QStringLiteral("x")), true), TableError);
    rash.cancel();

    // The category's filter does not hide names; a rename shows at once.
    cats.setFilter(QStringLiteral("Code=1"));
    cats.setFiltered(true);
    // The lookup reads through cats' filter, so the hidden category still shows.
    EXPECT_EQ(rash["_cat"].asText(), QStringLiteral("Транспорт"));
    cats.setFiltered(false);
    cats.locateInt(u"Code", 2);
    cats.edit();
    cats["Name"].setText(QStringLiteral("Авто"));
    cats.post();
    // The rename shows on the next read, with nothing to refresh.
    EXPECT_EQ(rash["_cat"].asText(), QStringLiteral("Авто"));
    // The record being inserted looks up its own key.
    rash.insert();
    rash["CatPont"].setInt(1);
    EXPECT_EQ(rash["_cat"].asText(), QStringLiteral("Еда"));
}

TEST(TableValues, ConversionsBetweenKinds) {
    test::useRussianLocale();
    Table t(QStringLiteral("t"));
    t.addField("I", FieldType::Integer);
    t.addField("D", FieldType::Date);
    t.addField("M", FieldType::Money);
    t.addField("B", FieldType::Bool);
    t.addField("R", FieldType::Real);
    t.insert();
    EXPECT_TRUE(t["I"].isNull());
    // An empty value reads as 0, zero money or false.
    EXPECT_EQ(t["I"].asInt(), 0); // an empty value reads as 0
    EXPECT_EQ(t["M"].asMoney(), Money());
    EXPECT_FALSE(t["B"].asBool());
    t["D"].setText(QStringLiteral("05.03.2012"));
    EXPECT_EQ(t["D"].asDate(), QDate(2012, 3, 5));
    // Under the Russian locale a comma separates decimals, and all three decimals come back as
    // text.
    t["M"].setText(QStringLiteral("10,456"));
    EXPECT_EQ(t["M"].asText(), QStringLiteral("10,456"));
    t["I"].setText(QStringLiteral("42"));
    EXPECT_EQ(t["I"].asInt(), 42);
    EXPECT_THROW(t["I"].setText(QStringLiteral("4x")), TableError);
    EXPECT_THROW(t["M"].setText(QStringLiteral("1,2,3")), TableError);
    // The refused texts threw and left 10,456 in place.
    EXPECT_EQ(t["M"].asText(), QStringLiteral("10,456")); // a refused value changes nothing
    // An empty text clears the field to null.
    t["I"].setText(QString());
    EXPECT_TRUE(t["I"].isNull());
    t["R"].setReal(-1.0);
    EXPECT_EQ(t["R"].asReal(), -1.0);
    t["B"].setText(QStringLiteral("Да"));
    EXPECT_TRUE(t["B"].asBool());
}

} // namespace
