// Measurement of the backups over a large book: a copy of the whole data
// folder made with the button (copied, synced, read back, renamed).
// `velmora-bench extras DIR` after `velmora-bench generate DIR`; the copies
// go to a temporary program folder and are removed with it.

#include "Bench.h"
#include "BenchUi.h"
#include "book/Book.h"
#include "book/Ui.h"
#include "extras/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace velmora::bench {

namespace {

using Clock = std::chrono::steady_clock;

int runExtras(const QString& dir) {
    // A program folder of its own whose base/ holds links to the large
    // book's files, so that the copies never land in DIR.
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("base"));
    const QDir source(QDir(dir).filePath(QStringLiteral("base")));
    qint64 bytes = 0;
    for (const QFileInfo& f : source.entryInfoList(QDir::Files)) {
        if (!QFile::link(f.absoluteFilePath(), program.path() + QStringLiteral("/base/") + f.fileName())) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(f.fileName()));
            return 1;
        }
        bytes += f.size();
    }
    if (bytes == 0) {
        std::fprintf(stderr, "no book in %s/base\n", qPrintable(dir));
        return 1;
    }
    Book book(program.path());
    BenchUi ui;
    Backups backups(book, ui);
    std::vector<double> samples;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const Backups::Result r = backups.makeBackupNow();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (r != Backups::Result::Made) {
            std::fprintf(stderr, "the copy failed\n");
            return 1;
        }
    }
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    std::printf("backup copy of the data folder (%.1f MB): %.1f ms (median of %zu, worst %.1f; %.0f MB/s)\n",
                double(bytes) / 1e6, median, samples.size(), samples.back(),
                double(bytes) / 1e3 / median);
    std::fflush(stdout);
    return 0;
}

} // namespace

static BenchCommand extrasCommand("extras", "a backup copy of the whole data folder", runExtras);

} // namespace velmora::bench
