#pragma once

#include <cstdint>
#include <unordered_map>

namespace velmora {

class Table;

// An exact amount in hundred-millionths of the base currency: a journal
// Summ (ten-thousandths) times an account's Kurs (ten-thousandths) needs
// eight decimals, and a month of them summed must not drift before it is
// rounded to whole units.
using FineAmount = __int128;
constexpr int64_t FineScale = 100000000;

// Whole units, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.4 -> 0);
// MoneyOverflow past the 64-bit range.
int64_t roundHalfEven(FineAmount amount);
// A Money raw value (ten-thousandths) in the fine scale.
inline FineAmount fineFromMoneyRaw(int64_t raw) {
    return FineAmount(raw) * 10000;
}

// The month's journal amounts in the base currency per item code: every
// record of `journal` with this Month and Year and a non-empty Summ adds
// Summ times the Kurs of the account whose Code is its CountPoint (1 when
// the rate is empty or 0, or when no account has that code) to the entry
// of its `itemField` (CatPont / DohodPont). Records without an item are
// left out: no plan line can match them. One walk over the journal,
// whatever its filter, order and current record, none of which it touches.
std::unordered_map<int, FineAmount> monthFactsByItem(const Table& journal,
                                                     const char16_t* itemField,
                                                     const Table& accounts, int month, int year);

} // namespace velmora
