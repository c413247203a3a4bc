#pragma once

#include "store/Field.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace velmora::detail {

// The text of a stored value as the tables show it: integers in decimal,
// money and reals in the locale, dates in the locale's short form.
QString formatValue(FieldType type, bool null, int64_t i, double r, const QString& s);

// A date typed or stored as text: the locale's short or long form, ISO, or dd.MM.yyyy.
QDate parseDate(const QString& text);

} // namespace velmora::detail
