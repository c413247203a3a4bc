/*
 * Gives each new record the next Code. The AfterInsert handler finds the largest Code, then
 * inserts and posts its own record, with insFlag turning the nested afterInsert call into a no-op.
 */
#include "store/CodeAllocation.h"

#include "store/Table.h"

namespace velmora {

int allocateCode(Table& table, bool& insFlag, const CodeRule& rule) {
    if (insFlag)
        return 0;
    const Table::ViewState saved = table.saveView();
    table.setFiltered(false); // drops the blank record the caller inserted
    table.setIndexFieldNames(QStringLiteral("Code"));
    // Ordered by Code, the last row holds the largest: codes 3, 7 and 5 give 7, so the new record
    // gets 8.
    table.last();
    int maxCode = 0;
    if (!table.isEmpty() && !table.field(u"Code").isNull())
        maxCode = table.field(u"Code").asInt();
    insFlag = true;
    try {
        table.insert();
    } catch (...) {
        // Cleared on failure too; otherwise every later insert would be skipped.
        insFlag = false;
        throw;
    }
    insFlag = false;
    const int code = maxCode + 1;
    table.field(u"Code").setInt(code);
    if (rule.defaults)
        rule.defaults(table);
    table.post();
    if (rule.restoreView) {
        const auto row = table.currentRow();
        table.restoreView(saved);
        if (row)
            table.moveToRow(*row);
    }
    return code;
}

void installCodeAllocation(Table& table, bool& insFlag, CodeRule rule) {
    table.afterInsert = [&insFlag, rule = std::move(rule)](Table& t) { allocateCode(t, insFlag, rule); };
}

} // namespace velmora
