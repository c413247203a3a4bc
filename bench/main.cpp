// velmora-bench: writes a large book and measures the store on it.
//
//   velmora-bench generate DIR [--expenses N] [--incomes N]
//   velmora-bench run DIR
//   velmora-bench journal DIR

#include "Bench.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace {

int usage() {
    std::fprintf(stderr, "usage: velmora-bench generate DIR [--expenses N] [--incomes N]\n"
                         "       velmora-bench run DIR\n"
                         "       velmora-bench journal DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "run") == 0 && argc == 3)
        return velmora::bench::run(dir);
    if (std::strcmp(argv[1], "journal") == 0 && argc == 3)
        return velmora::bench::runJournal(dir);
    if (std::strcmp(argv[1], "generate") != 0)
        return usage();
    velmora::bench::BookSize size;
    for (int i = 3; i < argc; ++i) {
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
