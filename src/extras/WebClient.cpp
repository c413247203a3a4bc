/*
 * Implements QtWebClient's two blocking requests over QNetworkAccessManager: getPage returns a
 * page's body as text, and download writes a file's body to disk. Both accept only http and https
 * addresses with a host. Both build the same request, with a transfer time-out and a redirect
 * rule, and wait in a local event loop that leaves out user input. A reply counts as successful
 * only with no network error and, when there is an HTTP status, one from 200 to 299.
 */
#include "extras/WebClient.h"

#include "store/AtomicFile.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

namespace velmora {

namespace {

// Only the web: a description file cannot make the program read local
// files or other schemes.
bool webUrl(const QUrl& url) {
    // The scheme is compared lower-cased, so "HTTPS" passes. An address without a host fails even
    // when its scheme would pass.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QNetworkRequest requestFor(const QUrl& url, int timeoutMs) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The time-out counts time without data, so a slow but steady transfer is not cut off.
    request.setTransferTimeout(timeoutMs);
    return request;
}

// Runs the reply to its end; the window takes no user input meanwhile.
void waitFor(QNetworkReply* reply) {
    // A reply that has already finished returns at once, without entering the loop.
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool succeeded(QNetworkReply* reply) {
    if (reply->error() != QNetworkReply::NoError)
        return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply with no status attribute counts as success. For example, 204 passes, while 304 and
    // 404 fail.
    return !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
}

} // namespace

QString QtWebClient::getPage(const QString& url) {
    // An empty URL makes no request and gives empty text without a WebError.
    if (url.isEmpty())
        return QString();
    const QUrl address(url);
    if (!webUrl(address))
        throw WebError(QStringLiteral("not a web address: ") + url);
    QNetworkAccessManager manager;
    // The unique_ptr owns the reply. Being declared after the manager, the reply is deleted before
    // it.
    std::unique_ptr<QNetworkReply> reply(manager.get(requestFor(address, timeoutMs)));
    waitFor(reply.get());
    if (!succeeded(reply.get()))
        throw WebError(reply->errorString());
    return QString::fromUtf8(reply->readAll());
}

bool QtWebClient::download(const QString& url, const QString& path) {
    const QUrl address(url);
    if (!webUrl(address))
        return false;
    // The body goes to "<path>.part". commitTempFile moves it onto path only when it was complete
    // and fully written. Any failure removes the part file and leaves path untouched.
    const QString part = path + QStringLiteral(".part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(requestFor(address, timeoutMs)));
    bool written = true;
    // drain writes whatever has arrived. One short write marks the whole download as failed, but
    // the reply keeps running to its end.
    auto drain = [&] {
        const QByteArray chunk = reply->readAll();
        if (!chunk.isEmpty() && out.write(chunk) != chunk.size())
            written = false;
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    waitFor(reply.get());
    // A last drain picks up data left after the final readyRead.
    drain();
    const bool ok = succeeded(reply.get()) && written && out.flush();
    out.close();
    if (!ok || !commitTempFile(part, path)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace velmora
