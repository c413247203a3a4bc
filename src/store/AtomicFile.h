#pragma once

#include "store/Field.h"

#include <QByteArray>
#include <QString>

namespace velmora {

// A file that could not be written, with the reason in words a user
// understands ("нет места на диске"). The message names both.
class SaveError : public TableError {
public:
    SaveError(const QString& path, const QString& reason);
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};

// The reason for a failed system call, from its errno value.
QString failureReason(int errorNumber);

// Flushes a file (or, with `directory`, a folder's entries) to the disk.
// Returns 0 or the errno value of the failure.
int flushToDisk(const QString& path, bool directory);

// Creates (or truncates) `path` and writes `data` into it, flushed to the
// disk. Returns 0 or the errno value of the failure; the file may then be
// incomplete.
int writeNewFile(const QString& path, const QByteArray& data);

// Syncs the finished temporary file `tmp`, renames it over `path` and syncs
// the folder, so `path` is always either the old or the new whole file.
// Returns false (removing `tmp`) when any step fails; `errorNumber` then
// holds the errno value when it is given.
bool commitTempFile(const QString& tmp, const QString& path, int* errorNumber = nullptr);

// Writes `data` to `path` + ".tmp" and commits it over `path`.
bool writeFileAtomically(const QString& path, const QByteArray& data, int* errorNumber = nullptr);

} // namespace velmora
