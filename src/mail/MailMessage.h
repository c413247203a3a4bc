#pragma once

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <optional>

namespace velmora {

// What a fetched message gives the mail entry: its date and its texts.
struct MailMessage {
    QDate date; // invalid when the message carries no readable date
    // One text per text part of a MIME multipart message (attachments left
    // out); a message without parts gives the first line of its body that
    // is not blank. Blank texts are left out, so an empty message has none.
    QStringList texts;
};

// Decodes a message as retrieved from the server (headers and body, lines
// ending in CR LF or LF). Texts without a charset are taken as UTF-8 when
// they are valid UTF-8 and as Windows-1251 otherwise. Nothing when the
// bytes are no message at all.
std::optional<MailMessage> decodeMailMessage(const QByteArray& raw);

} // namespace velmora
