#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// Plain text files that people open in other programs (exports, lists,
// logs, report text) are written in the system's 8-bit code page where the
// system has one and in UTF-8 where its encoding is UTF-8, without a
// byte-order mark. Characters the code page cannot hold become '?'.
namespace textfile {

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// Lines joined and each ended by CR LF; written atomically (a temporary file
// renamed over the old one). Returns false when the file cannot be written.
bool writeLines(const QString& path, const QStringList& lines);

// The file's lines with CR LF or LF endings removed (a last empty line is
// dropped); nothing when the file is missing or unreadable.
std::optional<QStringList> readLines(const QString& path);

} // namespace textfile
} // namespace velmora
