#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmora::bench {

// The size of the generated book.
struct BookSize {
    int expenses = 1000000;
    int incomes = 200000;
    // The household has turned the reminders off ("Разрешить напоминания"),
    // so a start opens no message box: scripts that drive the window need it.
    bool remindersOff = false;
};

// Writes a large, always identical book into `dir`/base. Returns the exit code.
int generate(const QString& dir, const BookSize& size);

// Loads the book of `dir`/base and prints one line per measurement. Returns
// the exit code.
int run(const QString& dir);

// The journals' measurements on the book of `dir`/base: the expense page's
// filter switch with its month total, an add through the entry model, the
// export of the whole journal. Returns the exit code.
int runJournal(const QString& dir);

// A measurement command of its own file: `velmora-bench NAME DIR` runs it.
// Define one at namespace scope: `static BenchCommand plan("plan", "...", runPlan);`.
struct BenchCommand {
    using Run = std::function<int(const QString& dir)>;
    BenchCommand(const char* name, const char* summary, Run run);
    const char* name;
    const char* summary;
    Run run;
    static std::vector<BenchCommand*>& all();
};

// A small deterministic generator (splitmix64), so the book is the same on
// every machine and standard library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }
    // True with probability percent / 100.
    bool chance(int percent) { return int(next() % 100) < percent; }

private:
    uint64_t state_;
};

} // namespace velmora::bench
