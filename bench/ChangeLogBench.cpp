// The change log on the large book: one expense posted (its record, the
// balance it moves, both records written to base/changes.log) with and
// without the log, and the start's replay of 10,000 logged changes.
// `velmora-bench changelog DIR` after `velmora-bench generate DIR`. The
// book's files are left as they were; the log the measurement wrote goes.

#include "Bench.h"
#include "BenchUi.h"
#include "Timing.h"

#include "book/AccountFlags.h"
#include "book/Book.h"
#include "book/ChangeLog.h"
#include "book/Ui.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace velmora::bench {

namespace {

// Posts take microseconds: three decimals.
void printMedian(const char* name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    std::printf("%s: %.3f ms (target 2, median of %zu, worst %.2f)\n", name,
                samples[samples.size() / 2], samples.size(), samples.back());
    std::fflush(stdout);
}

std::unique_ptr<Book> loadBook(const QString& dir) {
    auto book = std::make_unique<Book>(dir);
    if (!book->load()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(book->loadError));
        return nullptr;
    }
    setNACount(book->tbCounts, book->accountFlagLines); // as the start does
    return book;
}

// An expense as the journal posts it: the placeholder with its code, the
// values, then the balance of its account.
void postExpense(Book& book, Random& random) {
    Table& rash = book.tbRash;
    rash.insert();
    rash.edit();
    const int account = random.between(1, 6);
    const Money amount = Money::fromRaw(qint64(random.between(100, 500000)) * 100);
    rash.field(u"CountPoint").setInt(account);
    rash.field(u"Summ").setMoney(amount);
    rash.field(u"Info").setText(QStringLiteral("Продукты в магазине у дома"));
    rash.field(u"Date").setDate(QDate(2020, 5, 14));
    rash.post();
    Table& counts = book.tbCounts;
    if (counts.locateInt(u"Code", account)) {
        counts.edit();
        counts.field(u"Sum").setMoney(counts.field(u"Sum").asMoney() - amount);
        counts.post();
    }
}

} // namespace

int runChangeLog(const QString& dir) {
    BenchUi ui;
    QString logPath;
    int failures = 0;
    {
        auto book = loadBook(dir);
        if (!book)
            return 1;
        logPath = book->changeLog().path();
        book->changeLog().recover();
        book->tbRash.setIndexFieldNames(QStringLiteral("Code"));
        book->tbCounts.setFiltered(false);
        Random random(19);
        std::vector<double> without, with;
        for (int i = 0; i < 1000; ++i)
            without.push_back(elapsedMs([&] { postExpense(*book, random); }));
        book->changeLog().start(ui);
        for (int i = 0; i < 1000; ++i)
            with.push_back(elapsedMs([&] { postExpense(*book, random); }));
        book->changeLog().flush();
        std::printf("changelog book: %d expenses, %d incomes\n", book->tbRash.totalRecordCount(),
                    book->tbInList.totalRecordCount());
        printMedian("changelog_expense_posted_without_log", without);
        printMedian("changelog_expense_posted_and_logged", with);
        std::printf("changelog_bytes_per_expense: %.0f\n",
                    double(QFileInfo(logPath).size()) / 1000.0);
        book->changeLog().stop();
    }
    QFile::remove(logPath);

    // 10,000 changes: 3,000 expenses (placeholder, values, balance) and
    // 1,000 edits of older expenses.
    constexpr int Changes = 10000;
    {
        auto book = loadBook(dir);
        if (!book)
            return 1;
        book->changeLog().start(ui);
        book->tbRash.setIndexFieldNames(QStringLiteral("Code"));
        book->tbCounts.setFiltered(false);
        Random random(20);
        for (int i = 0; i < 3000; ++i)
            postExpense(*book, random);
        for (int i = 0; i < 1000; ++i) {
            book->tbRash.setRecNo(random.between(1, book->tbRash.recordCount()));
            book->tbRash.edit();
            book->tbRash.field(u"Info").setText(QStringLiteral("Исправлено %1").arg(i));
            book->tbRash.post();
        }
        book->changeLog().stop(); // the session ends without its save
    }
    {
        auto book = loadBook(dir);
        if (!book)
            return 1;
        ChangeLog::Recovery recovery;
        const double ms = elapsedMs([&] { recovery = book->changeLog().recover(); });
        std::printf("changelog_replay_10000_changes: %.1f ms (target 1000; %d changes put back, "
                    "log %lld bytes)\n",
                    ms, recovery.applied, static_cast<long long>(QFileInfo(logPath).size()));
        if (recovery.applied != Changes || recovery.dropped != 0) {
            std::fprintf(stderr, "expected %d changes put back, got %d\n", Changes,
                         recovery.applied);
            ++failures;
        }
    }
    QFile::remove(logPath);
    return failures ? 1 : 0;
}

namespace {
BenchCommand changelog("changelog",
                       "an expense posted with its change logged; replay of 10,000 changes",
                       runChangeLog);
}

} // namespace velmora::bench
