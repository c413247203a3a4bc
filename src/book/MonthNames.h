#pragma once

#include <QString>

namespace velmora {

// "Январь" .. "Декабрь" for 1..12; an empty text for any other number.
QString monthName(int month);
// 1..12 for the names "январь" .. "декабрь" in any letter case; 0 otherwise.
int monthNumber(const QString& name);

} // namespace velmora
