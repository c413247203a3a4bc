#pragma once

#include <cstdint>
#include <optional>

namespace velmora {

class Table;

// The month's entries of a journal converted into the base currency: each
// Summ times its account's Kurs (1 when the rate is empty or 0), summed in
// floating point and rounded to a whole number, halves to the even
// neighbour. `user` limits the sum to one user's entries. The journal's
// filter, order and current record are not touched. A total past the
// 64-bit range gives the nearest end of it.
int64_t monthTotal(const Table& journal, const Table& accounts, int month, int year,
                   std::optional<int> user);

} // namespace velmora
