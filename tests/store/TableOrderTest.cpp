/*
 * Randomized check of every sort order a Table offers, compared with a reference order from
 * std::stable_sort over a shadow list of rows. The fixture inserts records with random texts and
 * numbers and mirrors each one into rows. checkAllOrders switches the table through each ascending
 * field order and each descending index, and it compares the codes shown with the reference. The
 * main test checks once after building and again after inserts, edits and deletes made while the
 * indexes exist. A separate test checks foldedtext::compare in both directions on fixed pairs.
 */
#include "store/FoldedText.h"
#include "store/Table.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <optional>
#include <random>

using namespace velmora;

namespace {

// Every order a title click can ask for, checked against a plain reference:
// empty values first (last when descending), texts by their case-folded
// characters, equal values in the order the records were added. The table
// keeps that order while records are added, changed and deleted.
class TableOrder : public ::testing::Test {
protected:
    Table t{QStringLiteral("tbOrder")};
    // The fixed seed makes every run draw the same records, so a failure can be repeated.
    std::mt19937 rnd{20261212};

    struct Row {
        // code is unique per record and identifies it in both the table and the shadow list;
        // nullopt means the field was left empty.
        int code;
        std::optional<QString> text;
        std::optional<int> narrow; // a few distinct values: codes, days
        std::optional<int> wide;   // values too far apart to count
    };
    std::vector<Row> rows; // alive rows in insertion order

    void SetUp() override {
        t.addField("Code", FieldType::Integer);
        t.addField("Info", FieldType::Text, 255);
        t.addField("Cat", FieldType::Integer);
        t.addField("Wide", FieldType::Integer);
        // Money and reals that follow Wide's values, so they order as it does.
        t.addField("Sum", FieldType::Money);
        t.addField("Rate", FieldType::Real);
        // A descending order exists only as a named index, while an ascending order is chosen by
        // field name.
        t.addDescendingIndex("Info_DESC", "Info");
        t.addDescendingIndex("Cat_DESC", "Cat");
        t.addDescendingIndex("Wide_DESC", "Wide");
        t.addDescendingIndex("Sum_DESC", "Sum");
        t.addDescendingIndex("Rate_DESC", "Rate");
    }

    QString randomText() {
        // The words hold case pairs, Е/Ё variants, Latin, Greek, accented, digit and empty texts,
        // and prefixes of one another, so the folded comparison meets each kind.
        static const QStringList words = {
            QStringLiteral("Ёлка"),  QStringLiteral("ёлка"),    QStringLiteral("Елка"),
            QStringLiteral("еда"),   QStringLiteral("ЕДА"),     QStringLiteral("Яблоки"),
            QStringLiteral("яйца"),  QStringLiteral("apple"),   QStringLiteral("Apple pie"),
            QStringLiteral("Zebra"), QStringLiteral("Ärger"),
            QStringLiteral("Ωmega"), QStringLiteral("ωmega"),   QStringLiteral("Продукты в магазине"),
            QStringLiteral("продукты"), QStringLiteral("Продукты в МАГАЗИНЕ у дома"),
            QStringLiteral(""),     QStringLiteral("123"),     QStringLiteral("Кафе «Уют»"),
        };
        QString s = words[int(rnd() % words.size())];
        // About one text in three gets a second word, which gives prefix pairs such as "продукты"
        // and "Продукты в магазине".
        if (rnd() % 3 == 0)
            s += QLatin1Char(' ') + words[int(rnd() % words.size())];
        return s;
    }

    void add(int code) {
        Row r{code, std::nullopt, std::nullopt, std::nullopt};
        // Each field is left empty in about one record in ten, so empty values appear in every
        // order.
        if (rnd() % 10 != 0)
            r.text = randomText();
        if (rnd() % 10 != 0)
            r.narrow = int(rnd() % 7) - 3;
        if (rnd() % 10 != 0)
            r.wide = int(rnd() % 2000000000) - 1000000000;
        ASSERT_TRUE(t.insert());
        t["Code"].setInt(code);
        if (r.text)
            t["Info"].setText(*r.text);
        if (r.narrow)
            t["Cat"].setInt(*r.narrow);
        if (r.wide) {
            t["Wide"].setInt(*r.wide);
            // The product needs int64: 1e9 * 1000003 is about 1e15. Multiplying by a positive
            // constant and dividing by 7.0 both keep wide's order.
            t["Sum"].setMoney(Money::fromRaw(int64_t(*r.wide) * 1000003));
            t["Rate"].setReal(*r.wide / 7.0);
        }
        ASSERT_TRUE(t.post());
        rows.push_back(r);
    }

    // Reads Code at each visible position of the current order, so the list reflects both the
    // index and any filter.
    std::vector<int> shown() {
        std::vector<int> out;
        const int f = t.fieldIndex(u"Code");
        for (int p = 0; p < t.recordCount(); ++p)
            out.push_back(t.intAt(t.rowAtPos(p), f));
        return out;
    }

    // stable_sort keeps insertion order for ties, matching the table's rule; desc flips only the
    // comparison, so ties still keep insertion order and empty values, which compare lowest, move
    // last.
    template <class Key> std::vector<int> expected(Key key, bool desc) {
        std::vector<Row> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Row& a, const Row& b) {
            const int cmp = key(a, b);
            return desc ? cmp > 0 : cmp < 0;
        });
        std::vector<int> out;
        for (const Row& r : sorted)
            out.push_back(r.code);
        return out;
    }

    // Returns -1, 0 or 1 when at least one side is empty, with the empty side lower; for example,
    // a empty and b set gives -1. The value 2 is a sentinel outside that range.
    template <class T> static int nullsFirst(const std::optional<T>& a, const std::optional<T>& b) {
        if (!a || !b)
            return a.has_value() == b.has_value() ? 0 : (a ? 1 : -1);
        return 2; // both set: the caller compares the values
    }

    void checkAllOrders(const char* when) {
        auto text = [](const Row& a, const Row& b) {
            const int n = nullsFirst(a.text, b.text);
            if (n != 2)
                return n;
            // QString::compare here compares UTF-16 code units of the folded texts, so the order
            // follows code points, not the locale.
            const int c = a.text->toCaseFolded().compare(b.text->toCaseFolded());
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        };
        auto narrow = [](const Row& a, const Row& b) {
            const int n = nullsFirst(a.narrow, b.narrow);
            return n != 2 ? n : (*a.narrow < *b.narrow ? -1 : (*a.narrow > *b.narrow ? 1 : 0));
        };
        auto wide = [](const Row& a, const Row& b) {
            const int n = nullsFirst(a.wide, b.wide);
            return n != 2 ? n : (*a.wide < *b.wide ? -1 : (*a.wide > *b.wide ? 1 : 0));
        };
        t.setIndexFieldNames(QStringLiteral("Info"));
        EXPECT_EQ(shown(), expected(text, false)) << when;
        t.setIndexName(QStringLiteral("Info_DESC"));
        EXPECT_EQ(shown(), expected(text, true)) << when;
        t.setIndexFieldNames(QStringLiteral("Cat"));
        EXPECT_EQ(shown(), expected(narrow, false)) << when;
        t.setIndexName(QStringLiteral("Cat_DESC"));
        EXPECT_EQ(shown(), expected(narrow, true)) << when;
        t.setIndexFieldNames(QStringLiteral("Wide"));
        EXPECT_EQ(shown(), expected(wide, false)) << when;
        t.setIndexName(QStringLiteral("Wide_DESC"));
        EXPECT_EQ(shown(), expected(wide, true)) << when;
        // Sum and Rate rise with wide, so they are checked against the wide reference.
        for (const char* field : {"Sum", "Rate"}) {
            t.setIndexFieldNames(QString::fromLatin1(field));
            EXPECT_EQ(shown(), expected(wide, false)) << when << " " << field;
            t.setIndexName(QString::fromLatin1(field) + QStringLiteral("_DESC"));
            EXPECT_EQ(shown(), expected(wide, true)) << when << " " << field;
        }
    }
};

TEST_F(TableOrder, EveryOrderMatchesTheReferenceAndFollowsChanges) {
    for (int code = 1; code <= 400; ++code)
        add(code);
    checkAllOrders("built");

    // Every index now exists: added, changed and deleted records must land
    // where a fresh sort would put them.
    for (int code = 401; code <= 460; ++code)
        add(code);
    // Edits change only text and narrow, so the wide, Sum and Rate values in the shadow list stay
    // right.
    for (int i = 0; i < 40; ++i) {
        const size_t at = rnd() % rows.size();
        ASSERT_TRUE(t.locateInt(u"Code", rows[at].code));
        ASSERT_TRUE(t.edit());
        rows[at].text = randomText();
        t["Info"].setText(*rows[at].text);
        rows[at].narrow = int(rnd() % 7) - 3;
        t["Cat"].setInt(*rows[at].narrow);
        ASSERT_TRUE(t.post());
    }
    for (int i = 0; i < 40; ++i) {
        const size_t at = rnd() % rows.size();
        ASSERT_TRUE(t.locateInt(u"Code", rows[at].code));
        ASSERT_TRUE(t.remove());
        // The shadow row is erased at the same index, so rows keeps insertion order for the stable
        // sort.
        rows.erase(rows.begin() + std::ptrdiff_t(at));
    }
    checkAllOrders("after changes");
}

TEST(FoldedText, ComparesCharactersIgnoringCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"ёлка", "ЁЛКА", 0},
        {"Елка", "ёлка", -1}, // Е before Ё, as their code points
        {"абв", "АБГ", -1},
        {"Я", "а", 1},
        {"apple", "APPLE PIE", -1},
        {"", "a", -1},
        {"", "", 0},
        {"Ωmega", "ωMEGA", 0},
        {"straße", "STRASSE", 1}, // ß folds to itself here: one character, not two
        {"Продукты", "продукты в магазине", -1},
        {"A\xff", "a\xff", 0}, // a broken byte keeps one fixed place
        {"a\xff", "a\xc3\xa9", 1},
    };
    for (const Case& k : cases) {
        const int got = foldedtext::compare(k.a, k.b);
        // Only the sign is checked, because compare may return any magnitude.
        EXPECT_EQ((got > 0) - (got < 0), k.sign) << k.a << " / " << k.b;
        // With the arguments swapped the sign must flip, so no pair compares as both smaller and
        // greater.
        const int back = foldedtext::compare(k.b, k.a);
        EXPECT_EQ((back > 0) - (back < 0), -k.sign) << k.b << " / " << k.a;
    }
}

} // namespace
