// Measurements of the journal pages over a large book: the expense page's
// filter and month total, one expense added through the entry dialog's
// model, and the export of the whole expense journal.
// `velmora-bench journal DIR` after `velmora-bench generate DIR`; it loads
// DIR/base itself and exits with 1 when a result was wrong.

#include "Bench.h"
#include "BenchUi.h"
#include "book/Book.h"
#include "book/Ui.h"
#include "books/Balance.h"
#include "journal/EntryDialogs.h"
#include "journal/ExpenseEntryModel.h"
#include "journal/ExpenseJournal.h"
#include "journal/IncomeEntryModel.h"
#include "journal/IncomeJournal.h"
#include "journal/MonthPicker.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace velmora::bench {

namespace {

using Clock = std::chrono::steady_clock;

template <class F> double elapsedMs(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char* name, const std::vector<double>& samples, double target,
            const char* unit = "ms") {
    const double worst = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    std::printf("%s: %.2f %s (target %.0f, median of %zu, worst %.2f)\n", name, medianOf(samples),
                unit, target, samples.size(), worst);
    std::fflush(stdout);
}

// Nobody is asked anything during a measurement.
// The user picks the first category and the default account and types 123,45.
struct TypingDialogs : EntryDialogs {
    Ui& ui;
    explicit TypingDialogs(Ui& u) : ui(u) {}
    bool runExpenseDialog(ExpenseEntryModel& m) override {
        m.show();
        m.amountText = QStringLiteral("123,45");
        m.note = QStringLiteral("Продукты в магазине у дома");
        if (m.choose(ui))
            return true;
        m.cancel();
        return false;
    }
    bool runIncomeDialog(IncomeEntryModel& m) override {
        m.cancel();
        return false;
    }
    bool runAccountPicker(AccountPickerModel&) override { return false; }
    bool runMonthPicker(MonthPickerModel& m) override {
        m.cancel();
        return false;
    }
};

// The process's resident memory now ("VmRSS:") or at its peak ("VmHWM:"),
// in MB; 0 where /proc cannot tell.
double memoryMb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::char_traits<char>::length(key))) / 1024.0;
    return 0;
}

// Starts the peak over from the memory in use now.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Every title click of a journal page that orders it, each the first of its
// kind, so each builds its order; returns the slowest.
double titleClicks(JournalPage& page, const char* journal) {
    double slowest = 0;
    for (const JournalPage::Column& c : page.columns()) {
        if (c.orderBy.isEmpty())
            continue;
        const double ms = elapsedMs([&] { page.orderByTitle(c.title); });
        slowest = std::max(slowest, ms);
        std::printf("journal_title_click %s \"%s\": %.1f ms (target 300)\n", journal,
                    qPrintable(c.title), ms);
    }
    return slowest;
}

Money accountSum(Book& book, int code) {
    book.tbCounts.setFiltered(false);
    if (!book.tbCounts.locateInt(u"Code", code))
        return Money();
    return book.tbCounts.field(u"Sum").asMoney();
}

} // namespace

int runJournal(const QString& dir) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto book = std::make_unique<Book>(dir);
    if (!book->load()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(book->loadError));
        return 1;
    }
    book->setNow(QDateTime(QDate(2020, 5, 14), QTime(12, 0)));
    BenchUi ui(true);
    TypingDialogs dialogs(ui);
    ExpenseJournal page(*book, ui, dialogs);
    int failures = 0;

    // Title clicks on both journals as loaded: each order is built once, in
    // the window's time and without a copy of the notes.
    {
        IncomeJournal incomes(*book, ui, dialogs);
        resetPeakMemory();
        const double loaded = memoryMb("VmRSS:");
        const double slowest =
            std::max(titleClicks(page, "expenses"), titleClicks(incomes, "incomes"));
        std::printf("journal_title_click_slowest: %.1f ms (target 300)\n", slowest);
        std::printf("journal_title_click_memory: peak %.0f MB above the loaded book's %.0f MB "
                    "(target 50)\n",
                    memoryMb("VmHWM:") - loaded, loaded);
        book->tbRash.setIndexFieldNames(QStringLiteral("Code"));
        book->tbInList.setIndexFieldNames(QStringLiteral("Code"));
    }

    // The filter bar: one user's month on, then another month (which unchecks
    // "Фильтровать" and recomputes the total), as the user clicks through.
    page.chosenUser = 3;
    page.setAllUsers(false);
    std::vector<double> switches;
    for (int i = 0; i < 11; ++i) {
        switches.push_back(elapsedMs([&] {
            page.setByMonth(true);
            page.updateMonthTotal();
        }));
        switches.push_back(elapsedMs([&] { page.setMonth(1 + (i % 12)); }));
    }
    report("journal_filter_and_month_total", switches, 50);
    std::printf("journal_month_total_text: %s%s\n", qPrintable(page.totalCaption()),
                qPrintable(page.totalValue()));

    // Adding through the dialog's model: PrepareNACount, the placeholder,
    // the model reading its four files and memout.lst, the choice, the
    // balance and the filled record.
    page.setMonth(5);
    page.setByMonth(true);
    std::vector<double> adds;
    for (int i = 0; i < 30; ++i) {
        const int before = book->tbRash.totalRecordCount();
        adds.push_back(elapsedMs([&] { page.addEntry(); }));
        const int account = page.entryExchange().account;
        if (book->tbRash.totalRecordCount() != before + 1 || !page.entryExchange().confirmed ||
            account == 0)
            ++failures;
        else if (i == 0)
            std::printf("journal_add_account: %d now %s\n", account,
                        qPrintable(accountSum(*book, account).toString()));
    }
    report("journal_add_entry_through_dialog_model", adds, 5);

    // The export of the whole journal as shown: filter off, order by Code.
    page.setAllUsers(true);
    page.setByMonth(false);
    std::vector<double> exports;
    bool exported = true;
    for (int i = 0; i < 3; ++i)
        exports.push_back(elapsedMs([&] { exported = page.exportToFile() && exported; }));
    report("journal_export_all_expenses", exports, 3000);
    const QString file = book->programPath(page.exportFileName());
    std::printf("journal_export_file: %lld bytes, %d records\n", QFileInfo(file).size(),
                book->tbRash.recordCount());
    if (!exported)
        ++failures;
    QFile::remove(file);
    if (failures)
        std::fprintf(stderr, "%d journal checks failed\n", failures);
    return failures ? 1 : 0;
}

} // namespace velmora::bench
