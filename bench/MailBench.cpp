// Measurements of the mail entry: reading the entries of 10,000 message
// texts of three entries each (one of them garbled as KOI8-R read as
// Windows-1251), and decoding 1,000 fetched multipart messages (a plain and
// an HTML part, base64) into their texts. `velmora-bench mail DIR`; the
// book in DIR is not used. Exits with 1 when a result was wrong.

#include "Bench.h"
#include "mail/MailMessage.h"
#include "mail/MailSyntax.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace velmora::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Runs f once and returns its wall time in milliseconds, read from the steady clock so that clock
// adjustments cannot skew a sample.
template <class F> double elapsedMs(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sorts its own copy of the samples, so the middle element is the median (the upper of the two
// middles for an even count) and the last element is the worst.
void report(const char* name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    std::printf("%s: %.1f ms (median of %zu, worst %.1f)\n", name, samples[samples.size() / 2],
                samples.size(), samples.back());
    std::fflush(stdout);
}

// Rebuilds text the way KOI8-R bytes look when read as Windows-1251. A lowercase letter at index i
// of lower becomes U+0410+i, and an uppercase letter at index j of upper becomes U+0430+j. For
// example, 'а' sits at index 1 of lower and turns into 'Б'. Any other character passes through
// unchanged.
QString koiShownAs1251(const QString& text) {
    const QString lower = QStringLiteral("юабцдефгхийклмнопярстужвьызшэщчъ");
    const QString upper = QStringLiteral("ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");
    QString out;
    for (QChar c : text) {
        if (const qsizetype i = lower.indexOf(c); i >= 0)
            out += QChar(char16_t(0x410 + i));
        else if (const qsizetype j = upper.indexOf(c); j >= 0)
            out += QChar(char16_t(0x430 + j));
        else
            out += c;
    }
    return out;
}

int runMail(const QString&) {
    // The fixed seed makes the 10,000 texts the same on every run, so timings stay comparable.
    Random random(16);
    std::vector<QString> texts;
    for (int i = 0; i < 10000; ++i) {
        QString t = QStringLiteral("Расх: Продукты, Хлеб, %1,%2; прих: зарплата, %3; "
                                   "расх: транспорт,, %4руб")
                        .arg(random.between(1, 999))
                        .arg(random.between(0, 99))
                        .arg(random.between(1000, 90000))
                        .arg(random.between(10, 500));
        // Each text whose index is divisible by 3 is garbled, 3,334 in all; the rest stay as
        // written.
        texts.push_back(i % 3 == 0 ? koiShownAs1251(t) : t);
    }
    std::vector<double> samples;
    size_t entries = 0;
    for (int run = 0; run < 5; ++run) {
        // The count is reset on each run, so the checks below see only the last run's total.
        entries = 0;
        samples.push_back(elapsedMs([&] {
            for (const QString& t : texts)
                entries += parseMailText(t, QLatin1Char(',')).size();
        }));
    }
    report("read the entries of 10,000 messages", samples);
    // Each text should give three entries, so 10,000 texts give 30,000.
    if (entries != 30000) {
        std::printf("wrong: %zu entries\n", entries);
        return 1;
    }

    const QByteArray plain = QStringLiteral("прих:зарплата,30000;расх:транспорт,,120").toUtf8();
    const QByteArray html =
        QStringLiteral("<p>прих:зарплата,30000;расх:транспорт,,120</p>").toUtf8();
    // One multipart/alternative message is built once, with a plain part and an HTML part between
    // "zz" boundaries, each part being its UTF-8 text base64-encoded.
    const QByteArray message =
        "From: phone@example.org\r\nDate: Wed, 11 Mar 2026 12:00:00 +0300\r\n"
        "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"zz\"\r\n\r\n"
        "--zz\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
        "base64\r\n\r\n" +
        plain.toBase64() +
        "\r\n--zz\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: "
        "base64\r\n\r\n" +
        html.toBase64() + "\r\n--zz--\r\n";
    samples.clear();
    int parts = 0;
    for (int run = 0; run < 5; ++run) {
        parts = 0;
        samples.push_back(elapsedMs([&] {
            for (int i = 0; i < 1000; ++i)
                if (const auto m = decodeMailMessage(message))
                    parts += int(m->texts.size());
        }));
    }
    report("decode 1,000 fetched multipart messages", samples);
    // Each decoded message should yield one text per part, so 1,000 messages give 2,000.
    if (parts != 2000) {
        std::printf("wrong: %d parts\n", parts);
        return 1;
    }
    return 0;
}

// Registers runMail under the command name "mail".
BenchCommand mail("mail", "reading mail entries and decoding fetched messages", runMail);

} // namespace

} // namespace velmora::bench
