/*
 * Replays journal steps into a Table's columnar storage and maps between storage rows and live-row
 * ordinals. A delete only clears a 0-or-1 flag in alive_, and live_ counts the set flags, so
 * ordinals skip the gaps. Each step calls cancel() and bumps version_, which makes findRowByKey
 * drop its key maps. replayDone must follow the last step to rebuild the view, reset the position
 * and notify listeners.
 */
#include "store/Table.h"

#include <algorithm>

namespace velmora {

namespace {

// Live rows among `count` flags, eight at a time: a million-row journal is
// counted in well under a millisecond.
size_t countLive(const uint8_t* alive, size_t count) {
    size_t n = 0;
    size_t i = 0;
    // For flags 1,0,1,1,0,0,1,1 the pair sums are 1,2,0,2, the quad sums are 3,2 and the total is
    // 5.
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::copy_n(alive + i, 8, reinterpret_cast<uint8_t*>(&word));
        // Each flag is 0 or 1: the byte sum is the count.
        word = (word & 0x00ff00ff00ff00ffULL) + ((word >> 8) & 0x00ff00ff00ff00ffULL);
        word = (word & 0x0000ffff0000ffffULL) + ((word >> 16) & 0x0000ffff0000ffffULL);
        n += size_t((word & 0xffffffffULL) + (word >> 32));
    }
    for (; i < count; ++i)
        n += alive[i] ? 1 : 0;
    return n;
}

} // namespace

size_t Table::liveOrdinal(size_t row) const {
    if (live_ == alive_.size())
        return row;
    // Counts the live rows before `row`: flags 1,0,1 with row 2 give 1.
    return countLive(alive_.data(), std::min(row, alive_.size()));
}

std::optional<size_t> Table::rowOfOrdinal(size_t ordinal) const {
    if (ordinal >= live_)
        return std::nullopt;
    if (live_ == alive_.size())
        return ordinal;
    // Skip whole blocks by their count, then walk the last one.
    constexpr size_t Block = 4096;
    size_t seen = 0;
    size_t start = 0;
    // With 3000 live rows per block, ordinal 5000 skips one block (seen 3000), and the walk
    // returns the 2001st live row of the second block.
    while (start < alive_.size()) {
        const size_t end = std::min(start + Block, alive_.size());
        const size_t inBlock = countLive(alive_.data() + start, end - start);
        if (seen + inBlock > ordinal)
            break;
        seen += inBlock;
        start = end;
    }
    for (size_t r = start; r < alive_.size(); ++r) {
        if (!alive_[r])
            continue;
        if (seen == ordinal)
            return r;
        ++seen;
    }
    return std::nullopt;
}

size_t Table::replayInsert(const RowFill& fill) {
    cancel();
    const size_t row = alive_.size();
    // Every column first grows by a null, so `fill` writes into a row that already exists.
    for (Column& c : columns_)
        c.appendNull();
    fill(columns_, row);
    alive_.push_back(1);
    ++live_;
    ++version_;
    return row;
}

void Table::replayEdit(size_t row, const RowFill& fill) {
    cancel();
    fill(columns_, row);
    ++version_;
}

void Table::replayDelete(size_t row) {
    cancel();
    // Repeating a delete does nothing, so live_ stays equal to the number of set flags.
    if (row >= alive_.size() || !alive_[row])
        return;
    alive_[row] = 0;
    --live_;
    ++version_;
}

void Table::replayEmpty() {
    cancel();
    for (Column& c : columns_)
        c.clear();
    alive_.clear();
    live_ = 0;
    ++version_;
}

void Table::replayDone() {
    cancel();
    for (auto& [key, ix] : indexCache_)
        ix.valid = false;
    viewValid_ = false;
    view_.clear();
    rebuildView();
    setPos(viewSize() > 0 ? 0 : -1);
    notify(Change::Reset);
}

} // namespace velmora
