#pragma once

#include "book/FlagGuard.h"

#include <QString>

namespace velmora {

class Table;

// Deletes, one after the other, every record of `table` that `filter`
// lets through, by the table's own remove() so that its delete handlers
// run. The table's filter text and filter flag are put back afterwards
// (its order as well). Stops early when a handler refuses a delete.
// Returns how many records were deleted.
int deleteWhere(Table& table, const QString& filter);

// Sets the integer field `field` := `value` on every record that `filter`
// lets through (edit and post each); the new value must take a record out
// of the filter. The filter and order are put back.
int setIntWhere(Table& table, const QString& filter, const QString& field, int value);

} // namespace velmora
