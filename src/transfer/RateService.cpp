/*
 * Builds the rates document's address from a server setting and fetches it on the calling thread.
 * documentUrl normalises the setting into a URL whose path is always DocumentPath. fetch makes one
 * GET through a local network manager and runs a local event loop until the reply ends. It then
 * copies either the body and Content-Type or the error text into a Response.
 */
#include "transfer/RateService.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace velmora::rateservice {

QUrl documentUrl(const QString& serverAddress) {
    QString address = serverAddress.trimmed();
    // A bare host gets the plain HTTP scheme; an address that already has a scheme keeps it.
    if (!address.contains(QStringLiteral("://")))
        address.prepend(QStringLiteral("http://"));
    QUrl url(address, QUrl::StrictMode);
    url.setPath(QString::fromLatin1(DocumentPath));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

Response fetch(const QUrl& url, int timeoutMs) {
    Response r;
    if (!url.isValid() || url.host().isEmpty()) {
        r.error = QStringLiteral("invalid address");
        return r;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    // The reply may already be finished; connecting to finished after it has fired would leave the
    // loop with nothing to quit it.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (reply->error() == QNetworkReply::NoError) {
        r.ok = true;
        r.body = reply->readAll();
        r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    } else {
        r.error = reply->errorString();
    }
    // The reply is deleted here, before the manager goes out of scope at the end of the function.
    delete reply;
    return r;
}

} // namespace velmora::rateservice
