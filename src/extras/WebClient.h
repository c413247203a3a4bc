#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace velmora {

// A request that got no answer: no connection, an HTTP error status, a time-out.
class WebError : public std::runtime_error {
public:
    explicit WebError(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// The two things the program asks of the web: a page as text, a file to disk.
class WebClient {
public:
    virtual ~WebClient() = default;
    // GetWebPage: the body of an HTTP GET of `url`; an empty URL gives an
    // empty text. Throws WebError.
    virtual QString getPage(const QString& url) = 0;
    // Downloads `url` to `path`: written beside it first and renamed over
    // it only when the whole body arrived. Returns whether it did.
    virtual bool download(const QString& url, const QString& path) = 0;
};

// The client over Qt's network access. Each request blocks the caller (the
// window does not take user input meanwhile) until it ends or `timeoutMs`
// passes without data. Redirects are followed unless they go from https to http.
class QtWebClient : public WebClient {
public:
    int timeoutMs = 30000;

    QString getPage(const QString& url) override;
    bool download(const QString& url, const QString& path) override;
};

} // namespace velmora
