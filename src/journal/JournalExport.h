#pragma once

#include <QLocale>
#include <QString>

namespace velmora {

class Table;

// Writes the journal as it is shown (its filter and order) to `path`: the
// field names joined by "; ", then one line per record with every field,
// stored and looked-up, in the record's field order. No quoting: the file is
// meant for a spreadsheet's import, exactly as the journal holds the text.
// Leaves the journal on its last record. False when the file cannot be written.
bool exportJournal(Table& journal, const QString& path, const QLocale& locale = QLocale());

} // namespace velmora
