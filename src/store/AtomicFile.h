#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// Syncs the finished temporary file `tmp`, renames it over `path` and syncs
// the folder, so `path` is always either the old or the new whole file.
// Returns false (removing `tmp`) when any step fails.
bool commitTempFile(const QString& tmp, const QString& path);

// Writes `data` to `path` + ".tmp" and commits it over `path`.
bool writeFileAtomically(const QString& path, const QByteArray& data);

} // namespace velmora
