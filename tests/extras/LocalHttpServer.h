/*
 * Serves fixed HTTP answers from the loopback address for the network tests and records every
 * request it receives. Tests register an Answer per exact path with answer(); any other path gets
 * a 404. It only does work while a Qt event loop runs, that is, while the client under test waits
 * for a reply. Each connection gets one reply and is then closed. Accepted sockets are parented to
 * the server, so destroying the object also closes the port.
 */
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <memory>
#include <vector>

namespace velmora::test {

// The network tests need an application object for their event loops.
inline void ensureCoreApplication() {
    // Static, because QCoreApplication keeps references to argc and argv for its whole lifetime.
    static int argc = 1;
    static char name[] = "test_extras";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QCoreApplication> app;
    // An application object may already exist, and a second one must not be created.
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
}

// A small HTTP/1.1 server on 127.0.0.1 (a free port) serving fixed answers
// by path; it runs inside the client's waiting loop and stops with the object.
class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray location; // for redirects
    };
    struct Request {
        QByteArray path;
        QByteArray headers; // the raw header lines
    };

    LocalHttpServer() {
        ensureCoreApplication();
        // Port 0 lets the system pick a free port, which base() reads back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // Drains every pending connection, since one signal can stand for several.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    void answer(const QByteArray& path, Answer a) { answers_[path] = std::move(a); }
    const std::vector<Request>& requests() const { return requests_; }

private:
    void serve(QTcpSocket* socket) {
        socket->setParent(&server_);
        // Shared with the handler so that bytes from several readyRead calls accumulate; a request
        // can arrive in pieces.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Only the header block up to the blank line is used; anything after it is ignored.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // The path is the second word of the request line, so "GET /setup HTTP/1.1" gives
            // "/setup". A query string stays part of the path, so it must match a registered path
            // exactly.
            const QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
            Request request{words.value(1), buffer->left(end)};
            requests_.push_back(request);
            const auto it = answers_.find(request.path);
            const Answer a = it == answers_.end() ? Answer{404, "not found", {}} : it->second;
            // The reason phrase is a fixed placeholder; the status code carries the meaning.
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
            if (!a.location.isEmpty())
                reply += "Location: " + a.location + "\r\n";
            // Content-Length plus Connection: close, followed by disconnectFromHost, means every
            // request uses a fresh connection.
            reply += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n";
            reply += a.body;
            socket->write(reply);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server_;
    std::map<QByteArray, Answer> answers_;
    std::vector<Request> requests_;
};

} // namespace velmora::test
