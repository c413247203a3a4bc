/*
 * Sums one month of a journal in the base currency. A map from account code to rate is built
 * first, then each matching live journal row adds its converted amount. The total is then rounded
 * and clamped to the int64 range.
 */
#include "journal/MonthTotal.h"

#include "store/Table.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace velmora {

int64_t monthTotal(const Table& journal, const Table& accounts, int month, int year,
                   std::optional<int> user) {
    std::unordered_map<int, double> rates;
    {
        const Column& code = accounts.column(accounts.fieldIndex(u"Code"));
        const Column& kurs = accounts.column(accounts.fieldIndex(u"Kurs"));
        for (size_t row : accounts.liveRows()) {
            if (code.isNull(row))
                continue;
            // Kurs and Summ are fixed-point with four decimals: a stored 12345 means 1.2345.
            const double k = kurs.isNull(row) ? 0.0 : double(kurs.i64(row)) / 10000.0;
            // emplace keeps the first rate when a code appears twice.
            rates.emplace(code.i32(row), k == 0 ? 1.0 : k);
        }
    }
    const Column& m = journal.column(journal.fieldIndex(u"Month"));
    const Column& y = journal.column(journal.fieldIndex(u"Year"));
    const Column& u = journal.column(journal.fieldIndex(u"UserPoint"));
    const Column& acc = journal.column(journal.fieldIndex(u"CountPoint"));
    const Column& summ = journal.column(journal.fieldIndex(u"Summ"));
    double total = 0;
    for (size_t row : journal.liveRows()) {
        if (m.isNull(row) || y.isNull(row) || m.i32(row) != month || y.i32(row) != year)
            continue;
        if (user && (u.isNull(row) || u.i32(row) != *user))
            continue;
        if (summ.isNull(row))
            continue;
        double rate = 1.0;
        // A row with no account, or with an account missing from the table, counts at rate 1.
        if (!acc.isNull(row)) {
            const auto it = rates.find(acc.i32(row));
            if (it != rates.end())
                rate = it->second;
        }
        total += double(summ.i64(row)) / 10000.0 * rate;
    }
    // Nearest rounding is set only for this call and then restored, so nearbyint turns 2.5 into 2
    // whatever mode the caller had.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(total);
    std::fesetround(saved);
    // Far past anything a book holds, but a total beyond the range shows as
    // the largest number rather than a wrapped, negative one.
    constexpr double limit = 9223372036854775808.0; // 2^63
    // 2^63 itself is out of int64 range, so equality must clamp too; -2^63 equals the minimum, so
    // either branch gives the same result.
    if (rounded >= limit)
        return std::numeric_limits<int64_t>::max();
    if (rounded <= -limit)
        return std::numeric_limits<int64_t>::min();
    return int64_t(rounded);
}

} // namespace velmora
