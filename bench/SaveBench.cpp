// What the user waits for at the ends of a session, on a large book:
//
//   velmora-bench save DIR      the all-or-nothing save of every table against
//                               plain file-by-file saves, and a close with no
//                               changes;
//   velmora-bench startup DIR   the real program from its start to the first
//                               paint of the expense page, against reading the
//                               same files with bare SQLite;
//   velmora-bench balances DIR  loads the book as the program does (finishing
//                               an interrupted save) and prints each account's
//                               balance with the journals taken back out: the
//                               crash test compares these between runs.

#include "Bench.h"

#include "book/Book.h"
#include "store/TableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace velmora::bench {

namespace {

using Clock = std::chrono::steady_clock;

template <class F> double timedMs(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double middle(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void print(const char* name, double ms, const QByteArray& note) {
    std::printf("%s: %.1f ms (%s)\n", name, ms, note.constData());
    std::fflush(stdout);
}

QByteArray samples(const std::vector<double>& v) {
    QByteArray out = "median of " + QByteArray::number(qsizetype(v.size())) + ":";
    for (double x : v)
        out += ' ' + QByteArray::number(x, 'f', 0);
    return out;
}

bool loadBook(Book& book) {
    if (book.load())
        return true;
    std::fprintf(stderr, "load failed: %s\n", qPrintable(book.loadError));
    return false;
}

// The settings are rewritten at every close (emptied, then every row
// written again): the same rows go back in.
void rewriteSettings(Book& book) {
    Table& sets = book.tbSets;
    std::vector<std::vector<QString>> rows;
    const auto& defs = sets.fieldDefs();
    for (size_t row : sets.liveRows()) {
        std::vector<QString> values;
        for (size_t f = 0; f < defs.size(); ++f)
            values.push_back(sets.isNullAt(row, int(f)) ? QString() : sets.textAt(row, int(f)));
        rows.push_back(values);
    }
    sets.emptyTable();
    for (const auto& values : rows) {
        sets.insert();
        for (size_t f = 0; f < defs.size(); ++f)
            if (!values[f].isNull())
                sets.field(int(f)).setDisplayText(values[f]);
        sets.post();
    }
}

int runSave(const QString& dir) {
    Book book(dir);
    if (!loadBook(book))
        return 1;
    std::printf("records: %d expenses, %d incomes\n", book.tbRash.totalRecordCount(),
                book.tbInList.totalRecordCount());
    // Plain saves go to a folder of their own beside the book (the same
    // disk), so the book's files stay one save.
    const QString plainFolder = dir + QStringLiteral("/save-bench/");
    QDir(plainFolder).removeRecursively();
    QDir().mkpath(plainFolder);
    std::vector<double> plain, whole;
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        plain.push_back(timedMs([&] {
            for (const auto& f : book.files())
                tablefile::save(*f.table, plainFolder + QString::fromLatin1(f.file));
        }));
        book.forgetSavedState();
        whole.push_back(timedMs([&] { ok = book.saveAll() && ok; }));
    }
    QDir(plainFolder).removeRecursively();
    if (!ok) {
        std::fprintf(stderr, "save failed: %s: %s\n", qPrintable(book.saveErrorFile),
                     qPrintable(book.saveErrorReason));
        return 1;
    }
    print("save_plain_files", middle(plain),
          "every table file replaced on its own, " + samples(plain));
    print("save_all_or_nothing", middle(whole),
          "every table as one save of the book, " + samples(whole) + "; ratio " +
              QByteArray::number(middle(whole) / middle(plain), 'f', 2) + ", target <= 1.20");

    std::vector<double> idle;
    for (int i = 0; i < 5; ++i)
        idle.push_back(timedMs([&] {
            rewriteSettings(book);
            ok = book.saveAll() && ok;
        }));
    print("close_without_changes", middle(idle),
          "settings rewritten, merge, nothing to write; target <= 100, " + samples(idle));
    return ok ? 0 : 1;
}

// Every value of every record of the fourteen files, read with SQLite alone:
// the least a start can cost.
double readWithSqlite(const QString& base, qint64& values) {
    Tables tables;
    return timedMs([&] {
        for (const auto& f : tables.files()) {
            sqlite3* db = nullptr;
            const QByteArray path = QFile::encodeName(base + QString::fromLatin1(f.file));
            if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
                SQLITE_OK) {
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(db, "SELECT * FROM records", -1, &st, nullptr) ==
                    SQLITE_OK) {
                    const int columns = sqlite3_column_count(st);
                    while (sqlite3_step(st) == SQLITE_ROW)
                        for (int c = 0; c < columns; ++c) {
                            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                                values += sqlite3_column_bytes(st, c) > 0;
                            else
                                values += sqlite3_column_int64(st, c) != 0;
                        }
                }
                sqlite3_finalize(st);
            }
            sqlite3_close(db);
        }
    });
}

int runStartup(const QString& dir) {
    const QString base = QDir(dir).absolutePath() + QStringLiteral("/base/");
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe"))
                                .canonicalFilePath()
                                .section(QLatin1Char('/'), 0, -3) +
                            QStringLiteral("/bin/velmora");
    if (!QFileInfo(program).isExecutable()) {
        std::fprintf(stderr, "no program at %s\n", qPrintable(program));
        return 1;
    }
    // A program folder of its own whose base/ is the book.
    const QString folder = QDir(dir).absolutePath() + QStringLiteral("/start-bench/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::copy(program, folder + QStringLiteral("velmora"));
    QFile::link(base, folder + QStringLiteral("base"));

    std::vector<double> floor, start;
    qint64 values = 0;
    for (int i = 0; i < 3; ++i)
        floor.push_back(readWithSqlite(base, values));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_TRACE_START"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int i = 0; i < 3; ++i) {
        QFile::remove(folder + QStringLiteral("velmora.started"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto begin = Clock::now();
        p.start(folder + QStringLiteral("velmora"), {});
        bool painted = false;
        while (!painted && p.waitForReadyRead(30000))
            painted = p.readAll().contains("first-paint");
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        p.terminate();
        p.waitForFinished(30000);
        if (!painted) {
            std::fprintf(stderr, "the program did not report its first paint\n");
            return 1;
        }
        start.push_back(ms);
    }
    print("read_files_with_sqlite", middle(floor),
          "the floor: every value of the fourteen files, " + samples(floor));
    print("start_to_first_paint", middle(start),
          "process start to the expense page painted, " + samples(start) + "; ratio " +
              QByteArray::number(middle(start) / middle(floor), 'f', 2) + ", target <= 1.30");
    QDir(folder).removeRecursively();
    return 0;
}

int runBalances(const QString& dir) {
    Book book(dir);
    if (!loadBook(book))
        return 1;
    std::map<int, qint64> opening;
    const int code = book.tbCounts.fieldIndex(u"Code"), sum = book.tbCounts.fieldIndex(u"Sum");
    for (size_t r : book.tbCounts.liveRows())
        opening[book.tbCounts.intAt(r, code)] = book.tbCounts.moneyAt(r, sum).raw();
    // An expense took its amount from the balance, an income added it.
    for (const auto& [journal, sign] :
         {std::pair{&book.tbRash, 1}, std::pair{&book.tbInList, -1}}) {
        const int account = journal->fieldIndex(u"CountPoint");
        const int amount = journal->fieldIndex(u"Summ");
        for (size_t r : journal->liveRows())
            opening[journal->intAt(r, account)] += sign * journal->moneyAt(r, amount).raw();
    }
    std::printf("expenses %d\nincomes %d\n", book.tbRash.totalRecordCount(),
                book.tbInList.totalRecordCount());
    for (const auto& [account, value] : opening)
        std::printf("opening %d %lld\n", account, static_cast<long long>(value));
    return 0;
}

BenchCommand save("save", "all-or-nothing save against plain saves; a close without changes",
                  runSave);
BenchCommand startup("startup", "the real program from start to the first paint of its window",
                     runStartup);
BenchCommand balances("balances", "each account's balance less its journals (crash test)",
                      runBalances);

} // namespace

} // namespace velmora::bench
