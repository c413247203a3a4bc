#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace velmora::reporttext {

// An amount with exactly two decimals, no digit grouping, a leading minus for
// negatives and the locale's decimal separator (1234.5 -> "1234,50"). The
// value is first taken to fifteen significant digits, so 10.005 held as
// 10.00499... in binary still rounds up to "10,01" as a person expects.
QString twoDecimals(double value, const QLocale& locale = QLocale());
// The rounded value that twoDecimals writes, read back as a number.
double twoDecimalsValue(double value);
// The shortest form with up to fifteen significant digits and no trailing
// zeros ("0", "1234,5").
QString general(double value, const QLocale& locale = QLocale());
// The locale's short date ("14.03.2021").
QString shortDate(const QDate& date, const QLocale& locale = QLocale());
// Short date and time with seconds ("14.03.2021 10:05:00").
QString stamp(const QDateTime& when, const QLocale& locale = QLocale());

} // namespace velmora::reporttext
