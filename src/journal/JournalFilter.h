#pragma once

#include <QString>

namespace velmora {

// The journal filter of the four controls of a journal page: all users or
// one, all months or one. Empty when nothing is filtered.
QString journalFilterText(bool allUsers, bool byMonth, int user, int month, int year);

// "Расход за 03.2012 = ": the month with a leading zero.
QString monthTotalCaption(const QString& prefix, int month, int year);

} // namespace velmora
