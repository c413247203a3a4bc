// Measurements over a large book: what the user waits for at start and
// close, and on the expense journal while working.

#include "Bench.h"

#include "book/Book.h"
#include "store/CodeAllocation.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace velmora::bench {

namespace {

using Clock = std::chrono::steady_clock;

template <class F> double millis(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double worst(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

QByteArray format(double v) {
    return QByteArray::number(v, 'f', v >= 100 ? 0 : (v >= 10 ? 1 : 2));
}

void line(const char* name, double value, const char* unit, const QByteArray& note = {}) {
    std::printf("%s: %s %s%s\n", name, format(value).constData(), unit,
                note.isEmpty() ? "" : (" (" + note + ")").constData());
    std::fflush(stdout);
}

void measured(const char* name, const std::vector<double>& samples, double target,
              const char* unit = "ms") {
    line(name, median(samples), unit,
         "target " + format(target) + ", median of " +
             QByteArray::number(qsizetype(samples.size())) + ", worst " + format(worst(samples)));
}

// A /proc/self/status value in MB: "VmHWM" is the peak resident set.
double statusMegabytes(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(prefix))
            return l.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

const QString FilterA = QStringLiteral("UserPoint=3 and month=5 and year=2020");
const QString FilterB = QStringLiteral("UserPoint=7 and month=11 and year=2018");

// Switching the journal to one user's month, as the expense page does.
// Returns whether the filter showed exactly the right records.
bool filterSwitch(Book& book) {
    Table& t = book.tbRash;
    std::vector<double> onToOn, offToOn;
    t.setFilter(FilterB);
    t.setFiltered(true);
    for (int i = 0; i < 11; ++i) {
        const QString& text = i % 2 ? FilterB : FilterA;
        onToOn.push_back(millis([&] {
            t.setFilter(text);
            t.setFiltered(true);
            t.first();
        }));
    }
    for (int i = 0; i < 11; ++i) {
        const QString& text = i % 2 ? FilterB : FilterA;
        t.setFiltered(false);
        offToOn.push_back(millis([&] {
            t.setFilter(text);
            t.setFiltered(true);
            t.first();
        }));
    }
    measured("filter_switch", onToOn, 30);
    measured("filter_switch_from_off", offToOn, 30);
    // A fast filter that shows the wrong records is no use: count them by hand.
    t.setFilter(FilterB);
    const int user = t.fieldIndex(u"UserPoint"), month = t.fieldIndex(u"Month"),
              year = t.fieldIndex(u"Year");
    int expected = 0;
    for (size_t r : t.liveRows())
        expected += t.intAt(r, user) == 7 && t.intAt(r, month) == 11 && t.intAt(r, year) == 2018;
    line("filter_rows", t.recordCount(), "records",
         "of \"" + FilterB.toUtf8() + "\", expected " + QByteArray::number(expected));
    return t.recordCount() == expected;
}

// One new expense while the journal shows one user's month: insert() runs
// the code rule (filter off, order by Code, last, nested insert, post,
// filter and order back), then the placeholder is filled and posted.
// Returns the number of failed inserts.
int insertWithFilter(Book& book, const char* name, int count) {
    Table& t = book.tbRash;
    t.setFilter(FilterA);
    t.setFiltered(true);
    std::vector<double> samples;
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        bool ok = true;
        samples.push_back(millis([&] {
            t.insert();
            // The placeholder is posted at once and stays current.
            if (t.state() != Table::State::Browse || !t.field(u"Info").isNull()) {
                ok = false;
                return;
            }
            t.edit();
            t.field(u"CatPont").setInt(5);
            t.field(u"UnCatPoint").setInt(21);
            t.field(u"CountPoint").setInt(9);
            t.field(u"Info").setText(QStringLiteral("Продукты в магазине у дома"));
            t.field(u"Summ").setMoney(Money::fromRaw(12345600));
            ok = t.post();
        }));
        if (!ok)
            ++failures;
    }
    measured(name, samples, 5);
    return failures;
}

} // namespace

int run(const QString& dir) {
    std::vector<double> loads, orders;
    std::unique_ptr<Book> book;
    // Each load gets a fresh book, whose first order by Date is cold.
    for (int i = 0; i < 3; ++i) {
        book.reset();
        book = std::make_unique<Book>(dir);
        loads.push_back(millis([&] { book->load(); }));
        if (book->loadFailed) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(book->loadError));
            return 1;
        }
        orders.push_back(millis([&] { book->tbRash.setIndexFieldNames(QStringLiteral("Date")); }));
        book->tbRash.setIndexFieldNames(QStringLiteral("code"));
    }
    line("records", book->tbRash.totalRecordCount(), "expenses",
         QByteArray::number(book->tbInList.totalRecordCount()) + " incomes");
    measured("load_all", loads, 1500);
    measured("order_by_date", orders, 300);
    line("rss_after_load", statusMegabytes("VmRSS"), "MB");
    line("peak_rss_after_load", statusMegabytes("VmHWM"), "MB");
    line("tbRash_memory", double(book->tbRash.memoryBytes()) / (1 << 20), "MB",
         "columns and indexes");

    // The last book keeps its Date index; a fresh one shows the journal as
    // it is after start, ordered by Code only.
    book.reset();
    book = std::make_unique<Book>(dir);
    if (!book->load()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(book->loadError));
        return 1;
    }

    std::vector<double> saves;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        book->forgetSavedState(); // every file written, not only what changed
        saves.push_back(millis([&] { ok = book->saveAll(); }));
        if (!ok) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
    }
    measured("save_all", saves, 2500);
    line("peak_rss_after_save", statusMegabytes("VmHWM"), "MB");

    int failures = filterSwitch(*book) ? 0 : 1;

    // The expense page gives a new record its user and month, so the
    // placeholder stays inside the journal's filter.
    installCodeAllocation(book->tbRash, book->InsFlag, {true, [](Table& t) {
                                                            const QDate d(2020, 5, 14);
                                                            t.field(u"UserPoint").setInt(3);
                                                            t.field(u"Date").setDate(d);
                                                            t.field(u"Month").setInt(d.month());
                                                            t.field(u"Year").setInt(d.year());
                                                        }});
    failures += insertWithFilter(*book, "insert_with_filter", 50);
    line("peak_rss_after_insert", statusMegabytes("VmHWM"), "MB");
    // After the user has once ordered the journal by Date, every insert also
    // keeps that index up to date.
    book->tbRash.setFiltered(false);
    book->tbRash.setIndexFieldNames(QStringLiteral("Date"));
    book->tbRash.setIndexFieldNames(QStringLiteral("code"));
    failures += insertWithFilter(*book, "insert_with_filter_date_index", 50);
    if (failures)
        std::fprintf(stderr, "%d checks failed\n", failures);

    // A search walks the journal in its order: this note is on one of the
    // last records and no earlier note begins with it.
    Table& t = book->tbRash;
    t.setFiltered(false);
    t.setIndexFieldNames(QStringLiteral("code"));
    std::vector<double> locates;
    bool found = true;
    for (int i = 0; i < 5; ++i) {
        t.first();
        locates.push_back(
            millis([&] { found = t.locate(u"Info", QStringLiteral("ремонт холод")) && found; }));
    }
    line("locate_note_prefix", median(locates), "ms",
         found ? "found record " + QByteArray::number(t.recNo()) + " of " +
                     QByteArray::number(t.recordCount()) + ", median of 5"
               : QByteArray("NOT FOUND"));

    line("peak_rss", statusMegabytes("VmHWM"), "MB", "target 250");
    return failures || !found ? 1 : 0;
}

} // namespace velmora::bench
