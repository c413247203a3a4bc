// The table filter's reader: any text either compiles or is refused with a
// TableError, and a compiled filter lets through only records whose
// integer and bool fields hold the compared values.

#include "support/FuzzSupport.h"

#include "store/Table.h"

#include <QDate>

using namespace velmora;

namespace {

// Built once through the static below and reused for every input: one field of each type plus an
// internal one, and eight records.
struct Fixture {
    Table table{QStringLiteral("tbFuzz")};

    Fixture() {
        table.addField(QStringLiteral("Code"), FieldType::Integer);
        table.addField(QStringLiteral("Name"), FieldType::Text, 40);
        table.addField(QStringLiteral("Day"), FieldType::Date);
        table.addField(QStringLiteral("Done"), FieldType::Bool);
        table.addField(QStringLiteral("Summa"), FieldType::Money);
        table.addField(QStringLiteral("Rate"), FieldType::Real);
        table.addField(QStringLiteral("Note"), FieldType::Memo);
        table.addField(QStringLiteral("_x"), FieldType::Integer, 0, FieldKind::Internal);
        // Texts with non-Latin letters, a quote, an empty string and spaces, for filters that name
        // the Name field.
        const QString names[] = {QStringLiteral("Продукты"), QStringLiteral("it's"),
                                 QStringLiteral(""), QStringLiteral("Name and Code")};
        for (int i = 0; i < 8; ++i) {
            table.insert();
            // Only i = 4 gives a negative code, so the codes are 0, 1, 2, 3, -4, 5, 6, 7.
            table.field(QStringLiteral("Code")).setInt(i % 5 == 4 ? -i : i);
            // Name stays null for i = 2 and 5, and Done for i = 5, so comparisons meet null
            // values.
            if (i % 3 != 2)
                table.field(QStringLiteral("Name")).setText(names[i % 4]);
            table.field(QStringLiteral("Day")).setDate(QDate(2026, 1 + i, 1 + 3 * i));
            if (i != 5)
                table.field(QStringLiteral("Done")).setBool(i % 2 == 0);
            table.field(QStringLiteral("Summa")).setMoney(Money::fromDouble(12.5 * i - 20));
            table.field(QStringLiteral("Rate")).setReal(0.25 * i);
            table.field(QStringLiteral("_x")).setInt(i * i);
            table.post();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    Table& t = fixture.table;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    // Only a TableError counts as a refusal; any other exception escapes and the fuzzer reports
    // it.
    try {
        t.setFilter(text);
    } catch (const TableError&) {
        return 0;
    }
    t.setFiltered(true);
    // The same text is compiled again, with a resolver that hands back the field index (negative
    // when the name is unknown) and fills in its type, to get terms that can be checked by hand.
    const std::vector<FilterPredicate::Term> terms =
        FilterPredicate::compile(text, [&](const QString& name, FieldType& type) {
            const int i = t.fieldIndex(name);
            if (i >= 0)
                type = t.fieldDefs()[size_t(i)].type;
            return i;
        }).terms();
    int walked = 0;
    // Every record the filtered walk yields must satisfy each Integer or Bool term; terms on other
    // types are skipped by the continue.
    for (t.first(); !t.eof(); t.next()) {
        ++walked;
        for (const FilterPredicate::Term& term : terms) {
            Field f = t.field(term.field);
            if (f.isNull())
                fuzz::fail("a null value passed a comparison");
            bool equal = true;
            if (term.type == FieldType::Integer)
                equal = f.asInt() == term.number;
            else if (term.type == FieldType::Bool)
                equal = f.asBool() == (term.number != 0);
            else
                continue;
            // A term fails when equal matches notEqual: a not-equal term with number 3 on Code
            // fails the record whose Code is 3.
            if (equal == term.notEqual)
                fuzz::fail("a record passed a comparison it does not satisfy");
        }
    }
    // The filtered walk must count what recordCount reports, and turning the filter off must show
    // every record.
    if (walked != t.recordCount())
        fuzz::fail("the walk and the record count disagree");
    t.setFiltered(false);
    if (t.recordCount() != t.totalRecordCount())
        fuzz::fail("an unfiltered table hides records");
    return 0;
}
