#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QProcess;

namespace velmora::test {

// A real POP3 server for one test: dovecot on a free port of 127.0.0.1,
// its configuration, log and a throw-away maildir in a temporary folder,
// one user "tester" with the password "secret". The server ends with the
// object (and by itself after two minutes should a test never end). With
// `tls` it also listens for POP3 over TLS, with a certificate of its own
// made for 127.0.0.1.
class Dovecot {
public:
    explicit Dovecot(bool tls = false);
    ~Dovecot();
    Dovecot(const Dovecot&) = delete;
    Dovecot& operator=(const Dovecot&) = delete;

    // Empty when the server runs; otherwise why it could not start.
    const QString& failure() const { return failure_; }
    int port() const { return port_; }
    int tlsPort() const { return tlsPort_; }
    QString certificate() const;

    // Puts a message into the mailbox (CR LF line ends are made).
    void deliver(const QByteArray& message);
    // The messages still in the mailbox.
    int messagesLeft() const;
    QString log() const;

private:
    bool start(bool tls);
    bool makeCertificate();
    QString maildir() const;

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    int tlsPort_ = 0;
    int mailUid_ = -1;
    int mailGid_ = -1;
    int delivered_ = 0;
    QString failure_;
};

// A tiny POP3 server that plays a script, for what a real server will not
// do on request: a line that breaks in the middle of a message, a refused
// or unanswered DELE. It records every command and how many connections were opened,
// and stops after twenty seconds at the latest.
class ScriptedPop3 {
public:
    struct Script {
        std::vector<QByteArray> messages;
        int breakDuringRetr = 0; // this message is cut off halfway and the line closed
        int refuseDele = 0;      // DELE of this message gets "-ERR"
        int silentOnDele = 0;    // DELE of this message gets no answer at all
    };

    explicit ScriptedPop3(Script script);
    ~ScriptedPop3();
    ScriptedPop3(const ScriptedPop3&) = delete;
    ScriptedPop3& operator=(const ScriptedPop3&) = delete;

    int port() const { return port_; }
    // Stops the server; then the records are complete.
    void finish();
    QStringList commands() const;
    int connections() const { return connections_; }

private:
    void run();
    bool serve(int client);

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    QStringList commands_;
    std::thread thread_;
};

// A port of 127.0.0.1 that nothing listens on.
int closedPort();

} // namespace velmora::test
