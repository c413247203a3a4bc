#pragma once

// A one-answer web server on 127.0.0.1 for the rate tests: it listens on a
// free port while it lives, answers every request with the same reply and
// records the request heads. It runs on the test's own thread, served by
// the event loop the rate fetch waits in; it stops when it goes out of scope.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace velmora::test {

// The rate fetch needs an application object for its event loop; the widget
// tests have one, the core tests make one here.
inline void ensureCoreApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_transfer";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // lives until the test program ends
}

// A self-signed certificate for 127.0.0.1 made with openssl for this run.
struct TlsIdentity {
    QSslCertificate certificate;
    QSslKey key;

    static std::optional<TlsIdentity> make() {
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return std::nullopt;
        QFile k(key), c(cert);
        if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly))
            return std::nullopt;
        TlsIdentity id{QSslCertificate(c.readAll(), QSsl::Pem),
                       QSslKey(k.readAll(), QSsl::Ec, QSsl::Pem)};
        if (id.certificate.isNull() || id.key.isNull())
            return std::nullopt;
        return id;
    }
};

class LocalRateServer {
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "text/xml";
        QByteArray body;
        QByteArray location; // for a redirect
    };

    explicit LocalRateServer(Reply reply, const TlsIdentity* tls = nullptr)
        : reply_(std::move(reply)), tls_(tls != nullptr) {
        ensureCoreApplication();
        if (tls) {
            auto* ssl = new QSslServer;
            QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
            conf.setLocalCertificate(tls->certificate);
            conf.setPrivateKey(tls->key);
            conf.setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->setSslConfiguration(conf);
            server_.reset(ssl);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(),
                         [this] { acceptAll(); });
        server_->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    }

    bool listening() const { return server_->isListening(); }
    quint16 port() const { return server_->serverPort(); }
    // The server as the rate setting names it.
    QString address() const {
        return (tls_ ? QStringLiteral("https://127.0.0.1:") : QStringLiteral("http://127.0.0.1:")) +
               QString::number(port());
    }
    // The heads of the requests served so far (request line and headers).
    const QList<QByteArray>& requests() const { return requests_; }

    // A port on 127.0.0.1 that nothing listens on (taken and given back).
    static quint16 closedPort() {
        QTcpServer probe;
        probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        return probe.serverPort();
    }

private:
    void acceptAll() {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(server_.get());
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                requests_ << buffer->left(end);
                buffer->clear();
                answer(*socket);
            });
        }
    }

    void answer(QTcpSocket& socket) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply_.status) + " " +
                          (reply_.status == 200 ? "OK" : "Other") + "\r\n";
        if (!reply_.contentType.isEmpty())
            head += "Content-Type: " + reply_.contentType + "\r\n";
        if (!reply_.location.isEmpty())
            head += "Location: " + reply_.location + "\r\n";
        head += "Content-Length: " + QByteArray::number(reply_.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket.write(head + reply_.body);
        socket.disconnectFromHost();
    }

    Reply reply_;
    bool tls_;
    std::unique_ptr<QTcpServer> server_;
    QList<QByteArray> requests_;
};

// Makes `certificate` trusted by every TLS connection of this program while it lives.
class TrustedCertificate {
public:
    explicit TrustedCertificate(const QSslCertificate& certificate)
        : saved_(QSslConfiguration::defaultConfiguration()) {
        QSslConfiguration conf = saved_;
        conf.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(conf);
    }
    ~TrustedCertificate() { QSslConfiguration::setDefaultConfiguration(saved_); }

private:
    QSslConfiguration saved_;
};

} // namespace velmora::test
