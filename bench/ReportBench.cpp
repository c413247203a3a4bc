// Measurements of the reports over a large book: every report of the list,
// the first build (which also orders the journal by date once) and the
// median of the next ones; and what `velmora-cli` does for the ten-year
// interval report: open the book, build, print.
// `velmora-bench report DIR` after `velmora-bench generate DIR`.

#include "Bench.h"
#include "book/Book.h"
#include "book/Ui.h"
#include "book/UserChoice.h"
#include "journal/MonthPicker.h"
#include "report/ReportCatalog.h"
#include "report/ReportCommand.h"
#include "report/ReportDialogs.h"
#include "report/ReportDriver.h"

#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace velmora::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Runs f once and returns the elapsed milliseconds, read from the steady clock.
template <class F> double elapsedMs(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The year question is answered with 2024, the month picker with March 2025.
struct Answers : Ui, ReportDialogs {
    // One object serves as both the Ui and the ReportDialogs the driver takes. Messages are
    // ignored, a yes/no question gets no, and yes/no/cancel gets Cancel.
    void message(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return false; }
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
    // Every input prompt gets "2024", whatever it asks, and that is how the year question is
    // answered.
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override {
        return QStringLiteral("2024");
    }
    // The file, colour and password prompts return no value, as if dismissed.
    std::optional<QString> openFile(const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<int> chooseColor(int) override { return {}; }
    void openWithSystem(const QString&) override {}
    void setBusy(bool) override {}
    std::optional<QString> askPassword(const QString&) override { return {}; }
    // Sets the third name of the month list and the year 2025, then confirms the picker.
    bool runMonthPicker(MonthPickerModel& m) override {
        m.month = MonthPickerModel::monthNames().at(2);
        m.year = 2025;
        m.choose();
        return true;
    }
    // Nothing is picked in the select dialog; runReport sets the driver's reportName directly.
    std::optional<QString> runReportSelect() override { return {}; }
};

int runReport(const QString& dir) {
    int failures = 0;
    {
        // The book lives only in this block, so it is gone before the command-line runs start,
        // each of which loads its own.
        Book book(dir);
        if (!book.load()) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(book.loadError));
            return 1;
        }
        // A fixed "now" keeps date-dependent reports the same from run to run.
        book.setNow(QDateTime(QDate(2025, 12, 15), QTime(12, 0)));
        Answers answers;
        UserChoice users(book);
        // User 1 is chosen here, and the builds printed as "one" run with allUsers false against
        // this choice.
        users.choose(1);
        ReportDriver driver(book, answers, answers, &users);
        driver.date1 = QDate(2016, 1, 1);
        driver.date2 = QDate(2025, 12, 31);
        std::printf("report (ten-year interval %s - %s, all users / user 1)\n",
                    qPrintable(driver.date1.toString(Qt::ISODate)),
                    qPrintable(driver.date2.toString(Qt::ISODate)));
        for (const QString& name : reportNames()) {
            for (bool all : {true, false}) {
                driver.reportName = name;
                driver.allUsers = all;
                bool built = false;
                // The first build is timed on its own because it also orders the journal by date
                // once; the five builds that follow give the median and the worst.
                const double first = elapsedMs([&] { built = driver.bGetReportClick(); });
                std::vector<double> next;
                for (int i = 0; i < 5; ++i)
                    next.push_back(elapsedMs([&] { driver.bGetReportClick(); }));
                std::sort(next.begin(), next.end());
                // Once sorted, next[2] is the median of the five repeats and next.back() is the
                // worst.
                std::printf("  %-40s %-4s first %7.1f ms, median %7.1f ms, worst %7.1f ms%s\n",
                            qPrintable(name), all ? "all" : "one", first, next[2], next.back(),
                            built ? "" : "  NOT BUILT");
                // A report that was not built on its first click counts as a failure.
                if (!built)
                    ++failures;
            }
        }
    }
    // As velmora-cli: open the book, build the ten-year interval report, format it.
    std::vector<double> cli;
    for (int i = 0; i < 3; ++i) {
        // Each sample constructs and loads a fresh Book, so opening the book is part of the time.
        cli.push_back(elapsedMs([&] {
            Book book(dir);
            if (!book.load())
                return;
            ReportCommand c;
            c.name = QStringLiteral("Расходы за интервал времени");
            c.from = QDate(2016, 1, 1);
            c.to = QDate(2025, 12, 31);
            const auto out = runReportCommand(book, c);
            if (const auto* o = std::get_if<ReportOutput>(&out)) {
                const QStringList lines = reportDump(*o, false);
                // The line count goes to stderr so that stdout keeps only the measurements.
                std::fprintf(stderr, "%lld lines\n", static_cast<long long>(lines.size()));
            } else {
                // A result that is not a ReportOutput counts as a failure.
                ++failures;
            }
        }));
    }
    // After sorting, cli[1] is the median of the three samples and cli.back() is the worst.
    std::sort(cli.begin(), cli.end());
    std::printf("velmora-cli report \"Расходы за интервал времени\" over ten years (open + build + "
                "print): median %.0f ms (target 2000), worst %.0f ms\n",
                cli[1], cli.back());
    return failures == 0 ? 0 : 1;
}

} // namespace

// Registers runReport as the "report" command.
static BenchCommand reportCommand("report", "every report of the list; the command-line report",
                                  runReport);

} // namespace velmora::bench
