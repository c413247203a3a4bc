/*
 * Field reads and writes one column of its Table's current row, given by table_ and index_,
 * through the table's raw accessors. Each method converts between the kind asked for (int, text,
 * date, bool, Money, double) and the column's stored type. The as… reads return that kind's empty
 * value for a null cell. setText throws TableError naming the field when a value does not parse.
 */
#include "store/Table.h"
#include "store/ValueText.h"

#include <QLocale>

namespace velmora {

using detail::formatValue;
using detail::parseDate;

const QString& Field::name() const {
    return table_->defs_[size_t(index_)].name;
}

FieldType Field::type() const {
    return table_->defs_[size_t(index_)].type;
}

bool Field::isNull() const {
    return table_->isNull(index_);
}

// Money is rounded by roundHalfEven and reals by qRound; text is trimmed and parsed, giving 0 when
// it is not a number.
int Field::asInt() const {
    if (isNull())
        return 0;
    switch (type()) {
    case FieldType::Integer:
    case FieldType::Bool:
    case FieldType::Date:
        return int(table_->rawInt(index_));
    case FieldType::Money:
        return int(Money::fromRaw(table_->rawInt(index_)).roundHalfEven());
    case FieldType::Real:
        return qRound(table_->rawReal(index_));
    case FieldType::Text:
    case FieldType::Memo:
        return table_->rawText(index_).trimmed().toInt();
    }
    return 0;
}

// Text is returned as stored; reals go to formatValue as a double, every other type as its raw
// integer.
QString Field::asText() const {
    if (isNull())
        return QString();
    const FieldType t = type();
    if (t == FieldType::Text || t == FieldType::Memo)
        return table_->rawText(index_);
    if (t == FieldType::Real)
        return formatValue(t, false, 0, table_->rawReal(index_), QString());
    return formatValue(t, false, table_->rawInt(index_), 0, QString());
}

QDate Field::asDate() const {
    if (isNull())
        return QDate();
    if (type() == FieldType::Date)
        return QDate::fromJulianDay(table_->rawInt(index_));
    // Only Text is parsed as a date; Memo or any other type gives an invalid date.
    if (type() == FieldType::Text)
        return parseDate(table_->rawText(index_));
    return QDate();
}

bool Field::asBool() const {
    if (isNull())
        return false;
    switch (type()) {
    case FieldType::Bool:
    case FieldType::Integer:
    case FieldType::Money:
        return table_->rawInt(index_) != 0;
    // True for "true" in any case, "Да" or "1"; anything else is false, and Memo, Date and Real
    // fall to the default.
    case FieldType::Text: {
        const QString t = table_->rawText(index_).trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("Да") ||
               t == QLatin1String("1");
    }
    default:
        return false;
    }
}

Money Field::asMoney() const {
    if (isNull())
        return Money();
    switch (type()) {
    case FieldType::Money:
        return Money::fromRaw(table_->rawInt(index_));
    case FieldType::Integer:
        return Money::fromUnits(table_->rawInt(index_));
    case FieldType::Real:
        return Money::fromDouble(table_->rawReal(index_));
    case FieldType::Text:
        return Money::parse(table_->rawText(index_)).value_or(Money());
    default:
        return Money();
    }
}

double Field::asReal() const {
    if (isNull())
        return 0;
    switch (type()) {
    case FieldType::Real:
        return table_->rawReal(index_);
    case FieldType::Money:
        return Money::fromRaw(table_->rawInt(index_)).toDouble();
    case FieldType::Integer:
        return double(table_->rawInt(index_));
    case FieldType::Text:
        // Parsed in the current locale; a text that does not parse gives 0.
        return QLocale().toDouble(table_->rawText(index_));
    default:
        return 0;
    }
}

QString Field::displayText() const {
    return table_->displayText(index_);
}

void Field::setInt(int v) {
    switch (type()) {
    case FieldType::Money:
        table_->setRawInt(index_, Money::fromUnits(v).raw());
        break;
    case FieldType::Real:
        table_->setRawReal(index_, v);
        break;
    case FieldType::Text:
    case FieldType::Memo:
        table_->setRawText(index_, QString::number(v));
        break;
    case FieldType::Bool:
        // Any non-zero value is stored as 1.
        table_->setRawInt(index_, v != 0);
        break;
    default:
        table_->setRawInt(index_, v);
    }
}

void Field::setText(const QString& v) {
    const FieldType t = type();
    if (t == FieldType::Text || t == FieldType::Memo) {
        table_->setRawText(index_, v);
        return;
    }
    // For non-text columns, a blank or whitespace-only string clears the cell instead of failing.
    if (v.trimmed().isEmpty()) {
        table_->setRawNull(index_);
        return;
    }
    // bad() always throws, so each case writes only a value that parsed.
    const auto bad = [&] {
        throw TableError(QStringLiteral("\"%1\" не подходит для поля %2").arg(v, name()));
    };
    switch (t) {
    case FieldType::Integer: {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        if (!ok)
            bad();
        table_->setRawInt(index_, n);
        break;
    }
    case FieldType::Money: {
        const auto m = Money::parse(v);
        if (!m)
            bad();
        table_->setRawInt(index_, m->raw());
        break;
    }
    case FieldType::Real: {
        bool ok = false;
        // The locale's spelling is tried first, then the C form, so both the local and the
        // dot-decimal spelling are accepted.
        double d = QLocale().toDouble(v.trimmed(), &ok);
        if (!ok)
            d = v.trimmed().toDouble(&ok);
        if (!ok)
            bad();
        table_->setRawReal(index_, d);
        break;
    }
    case FieldType::Date: {
        const QDate d = parseDate(v);
        if (!d.isValid())
            bad();
        table_->setRawInt(index_, d.toJulianDay());
        break;
    }
    case FieldType::Bool: {
        const QString s = v.trimmed();
        // Unlike asBool, "1" is refused here.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("Да"))
            table_->setRawInt(index_, 1);
        else if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("Нет"))
            table_->setRawInt(index_, 0);
        else
            bad();
        break;
    }
    default:
        break;
    }
}

void Field::setDate(const QDate& v) {
    if (!v.isValid()) {
        table_->setRawNull(index_);
        return;
    }
    // Other columns get the locale's short date text through setText, which checks it against the
    // column's type.
    if (type() == FieldType::Date)
        table_->setRawInt(index_, v.toJulianDay());
    else
        setText(QLocale().toString(v, QLocale::ShortFormat));
}

void Field::setBool(bool v) {
    // Text columns get "True" or "False", which asBool on a Text column reads back as the same
    // value.
    if (type() == FieldType::Text || type() == FieldType::Memo)
        table_->setRawText(index_, v ? QStringLiteral("True") : QStringLiteral("False"));
    else
        table_->setRawInt(index_, v ? 1 : 0);
}

void Field::setMoney(Money v) {
    switch (type()) {
    case FieldType::Money:
        table_->setRawInt(index_, v.raw());
        break;
    case FieldType::Real:
        table_->setRawReal(index_, v.toDouble());
        break;
    case FieldType::Integer:
        // Integer columns take the amount rounded by roundHalfEven; other non-money types get its
        // text.
        table_->setRawInt(index_, v.roundHalfEven());
        break;
    default:
        setText(v.toString());
    }
}

void Field::setReal(double v) {
    switch (type()) {
    case FieldType::Real:
        table_->setRawReal(index_, v);
        break;
    case FieldType::Money:
        table_->setRawInt(index_, Money::fromDouble(v).raw());
        break;
    case FieldType::Integer:
        table_->setRawInt(index_, qRound(v));
        break;
    default:
        // Other types get 15 significant digits in the locale's format, checked by setText.
        setText(QLocale().toString(v, 'g', 15));
    }
}

void Field::clear() {
    table_->setRawNull(index_);
}

void Field::setDisplayText(const QString& v) {
    table_->setDisplayText(index_, v);
}

} // namespace velmora
