#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class Table;

// The accounts' inactive flags live outside the accounts file, in nac.adb:
// one line per account, its Code, "|", and its `_a` value ("0" when empty).

// The file's lines, or nothing when it does not exist or cannot be read.
std::optional<QStringList> readAccountFlagFile(const QString& path);
bool writeAccountFlagFile(const QString& path, const QStringList& lines);

// Rebuilds the lines from every account, whatever the accounts' filter; the
// filter text, flag and current record are kept.
QStringList prepareNACount(Table& counts);

// Sets `_a` := 0 on every listed account, then `_a` := 1 on each account
// whose line has "1" right after its first bar; the filter is restored.
void setNACount(Table& counts, const QStringList& lines);

} // namespace velmora
