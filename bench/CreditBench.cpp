// Measurements of the credits page over a large book: moving through a
// long list of obligations (each move filters the payments and totals
// them), the payment total alone, the user filter, and the start-up check
// of reminders, overdue obligations and loans.
// `velmora-bench credit DIR` after `velmora-bench generate DIR`; it loads
// DIR/base itself, adds the obligations, payments, loans and reminders in
// memory only, and exits with 1 when a total or a warning is wrong.

#include "Bench.h"
#include "BenchUi.h"
#include "Timing.h"
#include "book/Book.h"
#include "book/Ui.h"
#include "credit/CreditDialogs.h"
#include "credit/Credits.h"
#include "credit/ShowInfo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace velmora::bench {

namespace {

// Both dialog hooks return false, so any add or payment the Credits page asks for is declined at
// once and no window ever opens.
struct NoDialogs : CreditDialogs {
    bool runAddCredit(AddCreditModel&) override { return false; }
    bool runCreditPayment(CreditPaymentModel&) override { return false; }
};

// 5,000 obligations with 60 payments each gives tbCrList 300,000 rows; with 5,000 loans and 500
// reminders these set the scale of every measurement below.
constexpr int Obligations = 5000;
constexpr int PaymentsEach = 60;
constexpr int Loans = 5000;
constexpr int RemindersCount = 500;
// One fixed day is used for the book's clock and for every generated date, so which obligations,
// loans and reminders come due is the same on each run.
const QDate Today(2026, 5, 14);

// InsFlag is raised only for the span of insert, fill and post, then lowered again.
void addRow(Book& book, Table& t, const std::function<void(Table&)>& fill) {
    book.InsFlag = true;
    t.insert();
    fill(t);
    t.post();
    book.InsFlag = false;
}

// Obligations of ten users, none overdue but the last; 60 payments of 100 each.
void fillCredits(Book& book) {
    // The generated obligations and payments are thrown away first, so the codes below can start
    // at 1 without clashing.
    book.tbCredit.emptyTable();
    book.tbCrList.emptyTable();
    int payment = 0;
    // For example, c = 14 gives UserPoint 5, IsCredit true (14 % 3 = 2), Disabled true (14 % 7 =
    // 0) and DateStart Today + 14. Only c = 5000 is dated before Today.
    for (int c = 1; c <= Obligations; ++c) {
        addRow(book, book.tbCredit, [&](Table& t) {
            t.field(u"Code").setInt(c);
            t.field(u"Name").setText(QStringLiteral("Кредит %1").arg(c));
            t.field(u"UserPoint").setInt(c % 10 + 1);
            t.field(u"IsCredit").setBool(c % 3 != 0);
            t.field(u"MonthSum").setMoney(Money::fromUnits(100));
            t.field(u"MonthCount").setInt(12);
            t.field(u"Disabled").setBool(c % 7 == 0);
            t.field(u"DateStart").setDate(c == Obligations ? Today.addDays(-1) : Today.addDays(c % 30));
        });
    }
    // The outer loop runs over months, so payment codes 1..5000 are month 0 of each obligation,
    // 5001..10000 month −1, and so on; p = 0..59 spreads them over five years back from Today.
    for (int p = 0; p < PaymentsEach; ++p)
        for (int c = 1; c <= Obligations; ++c)
            addRow(book, book.tbCrList, [&](Table& t) {
                t.field(u"Code").setInt(++payment);
                t.field(u"CreditPoint").setInt(c);
                t.field(u"Data").setDate(Today.addMonths(-p));
                t.field(u"Sum").setMoney(Money::fromUnits(100));
            });
    book.tbIC.emptyTable();
    // Only the last loan falls before Today (Today − 3); the others fall on Today + l % 40, which
    // is Today itself for every multiple of 40.
    for (int l = 1; l <= Loans; ++l)
        addRow(book, book.tbIC, [&](Table& t) {
            t.field(u"Code").setInt(l);
            t.field(u"UserPoint").setInt(l % 10 + 1);
            t.field(u"Name").setText(QStringLiteral("Должник %1").arg(l));
            t.field(u"Date2").setDate(l == Loans ? Today.addDays(-3) : Today.addDays(l % 40));
            t.field(u"Sum").setMoney(Money::fromUnits(500));
        });
    book.tbShow.emptyTable();
    for (int r = 1; r <= RemindersCount; ++r)
        addRow(book, book.tbShow, [&](Table& t) {
            t.field(u"Code").setInt(r);
            t.field(u"Message").setText(QStringLiteral("Напоминание %1").arg(r));
            t.field(u"DayOfMonth").setInt(r % 28 + 1);
            t.field(u"Active").setBool(true);
            t.field(u"LastMonth").setInt(-1);
        });
}

} // namespace

int runCredit(const QString& dir) {
    // The total line is compared with a fixed string below, so the default locale is fixed before
    // anything is formatted.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto book = std::make_unique<Book>(dir);
    if (!book->load()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(book->loadError));
        return 1;
    }
    // The book's clock is pinned to noon of Today, matching the dates fillCredits wrote.
    book->setNow(QDateTime(Today, QTime(12, 0)));
    fillCredits(*book);
    BenchUi ui;
    NoDialogs dialogs;
    Credits credits(*book, ui, dialogs, nullptr, nullptr);
    int failures = 0;
    book->tbCrList.setFiltered(true);

    std::vector<double> steps;
    book->tbCredit.first();
    for (int i = 0; i < 200; ++i)
        steps.push_back(elapsedMs([&] { book->tbCredit.next(); }));
    reportSamples("credit_list_step_with_payments_and_total", steps, 20);
    // Each obligation has 60 payments of 100, so the current one must show 60 rows and a total of
    // 60 × 100 = 6000.
    if (credits.totalLine() != QStringLiteral("  Итого: 6000") || book->tbCrList.recordCount() != PaymentsEach) {
        std::fprintf(stderr, "wrong payments: %s, %d rows\n", qPrintable(credits.totalLine()),
                     book->tbCrList.recordCount());
        ++failures;
    }

    std::vector<double> totals;
    // Odd sample counts (21, 5) give reportSamples a single middle value.
    for (int i = 0; i < 21; ++i)
        totals.push_back(elapsedMs([&] { credits.calculateTotal(); }));
    reportSamples("credit_payment_total", totals, 20);

    std::vector<double> filters;
    for (int i = 0; i < 21; ++i)
        filters.push_back(elapsedMs([&] {
            // allCredit is cleared before each switch, and i % 10 + 1 cycles through users 1..10;
            // setAllCredit(true) afterwards restores the full list.
            credits.allCredit = false;
            credits.setChosenUser(i % 10 + 1);
        }));
    reportSamples("credit_user_filter_switch", filters, 50);
    credits.setAllCredit(true);

    std::vector<double> checks;
    for (int i = 0; i < 5; ++i) {
        // Every start finds the reminders due again.
        for (size_t row : book->tbShow.liveRows()) {
            book->tbShow.moveToRow(row);
            book->tbShow.edit();
            book->tbShow.field(u"LastMonth").setInt(-1);
            book->tbShow.post();
        }
        ui.messages.clear();
        checks.push_back(elapsedMs([&] { ShowInfoRun(*book, ui, true, nullptr); }));
    }
    reportSamples("credit_start_check_500_reminders_5000_obligations_5000_loans", checks, 200);
    const int due = int(std::count_if(ui.messages.begin(), ui.messages.end(), [](const QString& m) {
        return m.startsWith(QStringLiteral("Напоминание"));
    }));
    const bool warned = ui.messages.contains(QStringLiteral("Вы просрочили выплату по кредиту/долгу!")) &&
                        ui.messages.contains(QStringLiteral("Вам не вернули долг!"));
    // With Today.day() = 14, a reminder is due when r % 28 ≤ 13: 14 per block of 28 over r =
    // 1..476, plus r = 477..489, so 17 × 14 + 13 = 251.
    int expectedDue = 0;
    for (int r = 1; r <= RemindersCount; ++r)
        expectedDue += (r % 28 + 1) <= Today.day();
    // Besides the message counts, the obligations' cursor must stand on code 5000 after the check.
    if (due != expectedDue || !warned || book->tbCredit.field(u"Code").asInt() != Obligations) {
        std::fprintf(stderr, "start check: %d reminders of %d, warnings %d\n", due, expectedDue,
                     int(warned));
        ++failures;
    }
    if (failures)
        std::fprintf(stderr, "%d credit checks failed\n", failures);
    return failures ? 1 : 0;
}

// The static object registers the command at start-up, so `velmora-bench credit DIR` finds it.
static BenchCommand creditCommand("credit",
                                  "credits page: list steps, payment totals, the start-up check",
                                  runCredit);

} // namespace velmora::bench
