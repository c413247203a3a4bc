/*
 * Adds up one month's journal amounts per item in the base currency and rounds them. A first pass
 * over the accounts maps each Code to its Kurs; one pass over the journal's live rows then adds
 * Summ times that rate to the item's total.
 */
#include "plan/PlanFacts.h"

#include "store/Table.h"

#include <limits>

namespace velmora {

// Division truncates toward zero, so q is the whole part and r keeps the sign of amount. 250000000
// (2.5): q 2, a tie with q even, stays 2. 350000000: q 3 is odd, gives 4. -150000000: q -1, a tie
// and odd, gives -2.
int64_t roundHalfEven(FineAmount amount) {
    FineAmount q = amount / FineScale;
    const FineAmount r = amount % FineScale;
    const FineAmount ar = r < 0 ? -r : r;
    if (2 * ar > FineScale || (2 * ar == FineScale && q % 2 != 0))
        q += amount < 0 ? -1 : 1;
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        throw MoneyOverflow();
    return int64_t(q);
}

std::unordered_map<int, FineAmount> monthFactsByItem(const Table& journal,
                                                     const char16_t* itemField,
                                                     const Table& accounts, int month, int year) {
    // Rates in ten-thousandths; an empty or zero rate counts as 1.
    std::unordered_map<int, int64_t> rates;
    {
        const Column& code = accounts.column(accounts.fieldIndex(u"Code"));
        const Column& kurs = accounts.column(accounts.fieldIndex(u"Kurs"));
        // emplace keeps the first rate when two accounts share a Code.
        for (size_t row : accounts.liveRows()) {
            if (code.isNull(row))
                continue;
            const int64_t k = kurs.isNull(row) ? 0 : kurs.i64(row);
            rates.emplace(code.i32(row), k == 0 ? 10000 : k);
        }
    }
    const Column& m = journal.column(journal.fieldIndex(u"Month"));
    const Column& y = journal.column(journal.fieldIndex(u"Year"));
    const Column& item = journal.column(journal.fieldIndex(itemField));
    const Column& acc = journal.column(journal.fieldIndex(u"CountPoint"));
    const Column& summ = journal.column(journal.fieldIndex(u"Summ"));

    std::unordered_map<int, FineAmount> facts;
    for (size_t row : journal.liveRows()) {
        if (m.isNull(row) || y.isNull(row) || m.i32(row) != month || y.i32(row) != year)
            continue;
        if (item.isNull(row) || summ.isNull(row))
            continue;
        // No CountPoint, or one no account has, counts at 10000, a rate of 1.
        int64_t rate = 10000;
        if (!acc.isNull(row)) {
            const auto it = rates.find(acc.i32(row));
            if (it != rates.end())
                rate = it->second;
        }
        // Summ 1000000 (100.0000) at Kurs 25000 (2.5) adds 25000000000, which is 250 units at
        // FineScale.
        facts[item.i32(row)] += FineAmount(summ.i64(row)) * rate;
    }
    return facts;
}

} // namespace velmora
