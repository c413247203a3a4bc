// Measurements of transfers and rates: one transfer as the command runs it
// (users and accounts saved for the dialog, the dialog's model opened from
// the files, the booking and the log appended) with a log that already
// holds 10,000 transfers, and the reading of a daily rates document.
// `velmora-bench transfer DIR` after `velmora-bench generate DIR`; the
// household's users.adb and counts.adb are copied into a temporary program
// folder, so the generated book is left as it was. Exits with 1 when a
// result was wrong.

#include "Bench.h"
#include "BenchUi.h"
#include "book/Book.h"
#include "book/TextFile.h"
#include "book/Ui.h"
#include "store/TableFile.h"
#include "transfer/RateDocument.h"
#include "transfer/TransferBooking.h"
#include "transfer/TransferDialogs.h"
#include "transfer/TransferModel.h"
#include "transfer/Transfers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace velmora::bench {

namespace {

using Clock = std::chrono::steady_clock;

template <class F> double elapsedMs(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* name, std::vector<double> samples, double target) {
    std::sort(samples.begin(), samples.end());
    std::printf("%s: %.2f ms (target %.0f, median of %zu, worst %.2f)\n", name,
                samples[samples.size() / 2], target, samples.size(), samples.back());
    std::fflush(stdout);
}

// The user picks the second user's first account and types 100 at rate 30.
struct TypingUser : TransferDialogs {
    Ui& ui;
    explicit TypingUser(Ui& u) : ui(u) {}
    void runTransfer(TransferModel& m) override {
        m.setUser(TransferModel::Side::Target, 2);
        m.amountText = QStringLiteral("100");
        m.rateText = QStringLiteral("30");
        m.choose(ui);
    }
    void showHistory(const QStringList&) override {}
    void runRateUpdate(RateUpdateModel&) override {}
};

QString dailyDocument() {
    QString doc = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                 "<ValCurs Date=\"12.12.2026\" name=\"Foreign Currency Market\">");
    for (int i = 0; i < 50; ++i) // about as many currencies as the bank lists
        doc += QStringLiteral("<Valute ID=\"R0%1\"><NumCode>%2</NumCode><CharCode>X%3</CharCode>"
                              "<Nominal>1</Nominal><Name>Валюта</Name><Value>%4,1234</Value>"
                              "</Valute>")
                   .arg(1000 + i * 7)
                   .arg(i)
                   .arg(i)
                   .arg(10 + i);
    doc += QStringLiteral("<Valute ID=\"R01235\"><Value>92,5058</Value></Valute>"
                          "<Valute ID=\"R01239\"><Value>100,45</Value></Valute>"
                          "<Valute ID=\"R01035\"><Value>117,021</Value></Valute></ValCurs>");
    return doc;
}

} // namespace

int runTransfer(const QString& dir) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + QStringLiteral("/base"));
    Book book(tmp.path());
    for (Table* t : {&book.tbUsers, &book.tbCounts}) {
        const QString file = QString::fromLatin1(book.fileOf(*t));
        try {
            tablefile::load(*t, dir + QStringLiteral("/base/") + file);
        } catch (const TableError& e) {
            std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(file), qPrintable(e.message()));
            return 1;
        }
    }
    book.setNow(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));

    // A log of 10,000 earlier transfers (50,000 lines).
    QStringList earlier;
    for (int i = 0; i < 10000; ++i)
        earlier << TransferBooking::logBlock(book.now(), QStringLiteral("Наличные"),
                                             Money::fromUnits(i), 1, QStringLiteral("Карта"),
                                             Money::fromUnits(i), 2, Money::fromUnits(100));
    const QString log = book.dataPath(QString::fromUtf16(TransferLogFile));
    textfile::writeLines(log, earlier);

    BenchUi ui;
    TypingUser user(ui);
    Transfers transfers(book, ui, user);
    book.tbCounts.setFiltered(false);
    book.tbCounts.locateInt(u"Code", 1);
    const Money before = book.tbCounts.field(u"Sum").asMoney();
    std::vector<double> runs;
    const int count = 21;
    for (int i = 0; i < count; ++i)
        runs.push_back(elapsedMs([&] { transfers.transfer(); }));
    report("transfer_command_saved_opened_booked_logged_10000_earlier", runs, 50);

    int failures = int(ui.messages.size());
    book.tbCounts.setFiltered(false);
    book.tbCounts.locateInt(u"Code", 1);
    if (book.tbCounts.field(u"Sum").asMoney() != before - Money::fromUnits(100 * count))
        ++failures;
    if (transfers.historyLines().size() != (10000 + count) * 5)
        ++failures;

    const QString doc = dailyDocument();
    std::vector<double> parses;
    for (int i = 0; i < 101; ++i)
        parses.push_back(elapsedMs([&] {
            for (const char* id : ratedocument::Ids)
                if (ratedocument::read(doc, id).kind != ratedocument::Reading::Kind::Value)
                    ++failures;
        }));
    report("rate_document_three_currencies_of_53", parses, 5);
    if (failures)
        std::fprintf(stderr, "%d transfer checks failed\n", failures);
    return failures ? 1 : 0;
}

static BenchCommand transferCommand("transfer",
                                    "one transfer with a log of 10,000; a rates document read",
                                    runTransfer);

} // namespace velmora::bench
