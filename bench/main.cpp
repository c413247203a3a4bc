// velmora-bench: writes a large book and measures the store on it.
//
//   velmora-bench generate DIR [--expenses N] [--incomes N] [--reminders-off]
//   velmora-bench run DIR
//   velmora-bench journal DIR

#include "Bench.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace {

// Prints the fixed forms, then one line per registered command with its summary; the 2 it returns
// becomes the exit code wherever main hands back usage().
int usage() {
    std::fprintf(stderr, "usage: velmora-bench generate DIR [--expenses N] [--incomes N] [--reminders-off]\n"
                         "       velmora-bench run DIR\n"
                         "       velmora-bench journal DIR\n");
    for (const velmora::bench::BenchCommand* c : velmora::bench::BenchCommand::all())
        std::fprintf(stderr, "       velmora-bench %s DIR    %s\n", c->name, c->summary);
    return 2;
}

} // namespace

namespace velmora::bench {

// Each command adds itself to the shared list as it is built, so a file that defines a command at
// namespace scope makes it reachable from main without any change here.
BenchCommand::BenchCommand(const char* n, const char* s, Run r)
    : name(n), summary(s), run(std::move(r)) {
    all().push_back(this);
}

// The function-local static is created on first call, so a command built during static
// initialization of any file still finds the list ready, whatever order the files are initialized
// in.
std::vector<BenchCommand*>& BenchCommand::all() {
    static std::vector<BenchCommand*> commands;
    return commands;
}

} // namespace velmora::bench

// Dispatch order: "run", then "journal", then the registered commands, each only with exactly
// three arguments; anything else must be "generate", so "save DIR extra" ends at usage().
int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "run") == 0 && argc == 3)
        return velmora::bench::run(dir);
    if (std::strcmp(argv[1], "journal") == 0 && argc == 3)
        return velmora::bench::runJournal(dir);
    for (const velmora::bench::BenchCommand* c : velmora::bench::BenchCommand::all())
        if (std::strcmp(argv[1], c->name) == 0 && argc == 3)
            return c->run(dir);
    if (std::strcmp(argv[1], "generate") != 0)
        return usage();
    velmora::bench::BookSize size;
    // "--reminders-off" takes no value; any other option needs a following non-negative integer,
    // e.g. "--expenses 5000" sets expenses to 5000 and the ++i below skips the value.
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reminders-off") == 0) {
            size.remindersOff = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage();
        bool ok = false;
        const int n = QString::fromLocal8Bit(argv[i + 1]).toInt(&ok);
        if (!ok || n < 0)
            return usage();
        if (std::strcmp(argv[i], "--expenses") == 0)
            size.expenses = n;
        else if (std::strcmp(argv[i], "--incomes") == 0)
            size.incomes = n;
        else
            return usage();
        ++i;
    }
    return velmora::bench::generate(dir, size);
}
