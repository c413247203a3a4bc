// nac.adb, the accounts' inactive flags, read at the start onto the freshly
// loaded accounts: whatever the file holds, exactly the accounts named on a
// line with "1" after the bar end up inactive, the accounts' filter stays as
// it was, and the file rebuilt from the accounts reads back to the same
// flags.

#include "support/FuzzSupport.h"

#include "book/AccountFlags.h"
#include "store/Schema.h"

#include <set>

using namespace velmora;

namespace {

constexpr int Codes[] = {1, 2, 3, 7, 12, 40};

struct Fixture {
    Tables tables;
    Fixture() {
        Table& counts = tables.tbCounts;
        for (int code : Codes) {
            counts.insert();
            counts.field(u"Code").setInt(code);
            counts.field(u"User").setInt(code % 2);
            counts.field(u"Name").setText(QStringLiteral("Счёт %1").arg(code));
            counts.post();
        }
        counts.setFilter(QStringLiteral("User=1"));
        counts.setFiltered(true);
    }

    // The accounts as a load leaves them: no flag read yet.
    void clearFlags() {
        Table& counts = tables.tbCounts;
        counts.setFiltered(false);
        for (counts.first(); !counts.eof(); counts.next()) {
            counts.edit();
            counts.field(u"_a").clear();
            counts.post();
        }
        counts.setFiltered(true);
    }
};

// Read independently of the program: the text before the first bar is the
// account's code, the character right after it "1" for an inactive one.
std::set<int> inactiveCodes(const QStringList& lines) {
    std::set<int> codes;
    for (const QString& line : lines) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0 || line.mid(bar + 1, 1) != QLatin1String("1"))
            continue;
        bool ok = false;
        const int code = line.left(bar).trimmed().toInt(&ok);
        if (ok)
            codes.insert(code);
    }
    return codes;
}

void expectFlags(Table& counts, const std::set<int>& inactive, const char* what) {
    const int code = counts.fieldIndex(u"Code");
    const int flag = counts.fieldIndex(u"_a");
    for (size_t row : counts.liveRows()) {
        const bool set = !counts.isNullAt(row, flag) && counts.intAt(row, flag) == 1;
        if (set != (inactive.count(counts.intAt(row, code)) > 0))
            fuzz::fail(what);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    Table& counts = fixture.tables.tbCounts;
    const QString path = fuzz::writeScratch(QStringLiteral("nac.adb"), data, size);
    const std::optional<QStringList> lines = readAccountFlagFile(path);
    if (!lines)
        fuzz::fail("an existing file was not read");

    fixture.clearFlags();
    setNACount(counts, *lines);
    expectFlags(counts, inactiveCodes(*lines), "the flags differ from the file's lines");
    if (counts.filter() != QStringLiteral("User=1") || !counts.filtered())
        fuzz::fail("the accounts' filter was not restored");

    const QString rebuilt = fuzz::scratchPath(QStringLiteral("nac-again.adb"));
    if (!writeAccountFlagFile(rebuilt, prepareNACount(counts)))
        fuzz::fail("the rebuilt file was not written");
    const std::optional<QStringList> again = readAccountFlagFile(rebuilt);
    if (!again)
        fuzz::fail("the rebuilt file was not read");
    fixture.clearFlags();
    setNACount(counts, *again);
    expectFlags(counts, inactiveCodes(*lines), "the rebuilt file lost a flag");
    return 0;
}
