#include "report/ReportText.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <string>

namespace velmora::reporttext {

namespace {

// The value as fifteen significant decimal digits and the power of ten of
// the first one: 1234.5 -> ("123450000000000", 3).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal toDecimal(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    if (*p == 'e')
        d.exponent = std::atoi(p + 1);
    return d;
}

// Digits of the value in hundredths, rounded half away from zero.
std::string hundredths(const Decimal& d) {
    const int keep = d.exponent + 3; // digits before the third decimal
    if (keep < 0)
        return "0";
    std::string kept = d.digits.substr(0, size_t(std::min<int>(keep, int(d.digits.size()))));
    while (int(kept.size()) < keep)
        kept.push_back('0');
    const bool up = keep < int(d.digits.size()) && d.digits[size_t(keep)] >= '5';
    if (kept.empty())
        kept.push_back('0'); // not `= "0"`: g++ 12 warns falsely (-Wrestrict) on that
    if (up) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9')
            kept[size_t(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[size_t(i)];
    }
    const size_t first = kept.find_first_not_of('0');
    return first == std::string::npos ? "0" : kept.substr(first);
}

} // namespace

QString twoDecimals(double value, const QLocale& locale) {
    if (!std::isfinite(value))
        return QString::number(value);
    const Decimal d = toDecimal(value);
    std::string h = hundredths(d);
    while (h.size() < 3)
        h.insert(h.begin(), '0');
    const bool zero = h.find_first_not_of('0') == std::string::npos;
    QString text = QString::fromLatin1(h.substr(0, h.size() - 2)) + locale.decimalPoint() +
                   QString::fromLatin1(h.substr(h.size() - 2));
    if (d.negative && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

double twoDecimalsValue(double value) {
    if (!std::isfinite(value))
        return value;
    const Decimal d = toDecimal(value);
    const double v = std::stod(hundredths(d)) / 100.0;
    return d.negative ? -v : v;
}

QString general(double value, const QLocale& locale) {
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString text = QString::fromLatin1(buf);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

QString shortDate(const QDate& date, const QLocale& locale) {
    if (!date.isValid())
        return QString();
    return locale.toString(date, QLocale::ShortFormat);
}

QString stamp(const QDateTime& when, const QLocale& locale) {
    // The long time form names the time zone in some locales; a report
    // stamp is local time, so the zone is left out.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    timeFormat.remove(zone);
    return shortDate(when.date(), locale) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat.trimmed());
}

} // namespace velmora::reporttext
