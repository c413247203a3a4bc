#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace velmora {

// The central bank's daily rates service: one GET of its rates document,
// waited for on the calling thread.
namespace rateservice {

// The bank's public server; a setting may name another (a mirror, a test server).
inline constexpr const char16_t* DefaultAddress = u"http://www.cbr.ru";
inline constexpr const char* DocumentPath = "/scripts/XML_daily.asp";
inline constexpr int DefaultTimeoutMs = 30000;

// The document's address on a server given as "host", "http://host[:port]"
// or "https://host[:port]" (a trailing slash or path is replaced).
QUrl documentUrl(const QString& serverAddress);

struct Response {
    bool ok = false;
    QByteArray body;
    QByteArray contentType;
    QString error; // why it failed, for the curious; the user sees the host only
};

// GET with the headers the service has always been asked with; redirects
// (to HTTPS, say) are followed when they are no less safe. Blocks until the
// response, a failure or `timeoutMs` without progress; only non-user events
// are processed meanwhile, so the window repaints but takes no clicks.
Response fetch(const QUrl& url, int timeoutMs = DefaultTimeoutMs);

} // namespace rateservice
} // namespace velmora
