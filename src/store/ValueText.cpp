/*
 * Turns stored values into display text and parses typed dates, both using the default QLocale.
 */
#include "store/ValueText.h"

#include "store/Money.h"

#include <QLocale>

namespace velmora::detail {

QString formatValue(FieldType type, bool null, int64_t i, double r, const QString& s) {
    if (null)
        return QString();
    switch (type) {
    case FieldType::Integer:
        return QString::number(i);
    case FieldType::Text:
    case FieldType::Memo:
        return s;
    case FieldType::Date:
        return QLocale().toString(QDate::fromJulianDay(i), QLocale::ShortFormat);
    case FieldType::Bool:
        // Bools show as fixed English words, whatever the locale.
        return i ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Money:
        return Money::fromRaw(i).toString(QLocale());
    case FieldType::Real:
        // Up to 15 significant digits, with fixed or exponent notation chosen by magnitude.
        return QLocale().toString(r, 'g', 15);
    }
    return QString();
}

QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    QDate d = QLocale().toDate(t, QLocale::ShortFormat);
    if (!d.isValid())
        d = QLocale().toDate(t, QLocale::LongFormat);
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    // For example, a parsed year 24 becomes 2024 and 87 becomes 1987; years of 100 and above are
    // kept as parsed.
    if (d.isValid() && d.year() < 100) // two-digit years in short formats
        d = d.addYears(d.year() < 50 ? 2000 : 1900);
    return d;
}

} // namespace velmora::detail
