#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace velmora {

struct Pop3Timeouts {
    long connect = 30; // seconds before a connection attempt is given up
    long stall = 45;   // seconds without a byte from the server in a command
};

// One POP3 session over libcurl: log in, count, retrieve, mark for
// deletion, and either QUIT (the server then removes the marked messages)
// or end without QUIT (the server keeps every message). Every command goes
// over the one connection opened by connect(): should it break, the
// session never opens another, so marks can never land in a second session
// that would commit them on its own.
class Pop3Session {
public:
    struct Account {
        QString host; // a name or address; "pop3s://" or "pop3://" may stand before it
        int port = 110;
        QString user;
        QString password;
        // The certificates to trust instead of the system's (a server of one's own).
        QString caFile;
        // Port 995, or a host written with "pop3s://", uses POP3 over TLS.
        bool tls() const;
    };

    Pop3Session();
    ~Pop3Session(); // ends without QUIT unless quit() ran
    Pop3Session(const Pop3Session&) = delete;
    Pop3Session& operator=(const Pop3Session&) = delete;

    // Connects and logs in.
    bool connect(const Account& account, Pop3Timeouts timeouts = Pop3Timeouts());
    bool connected() const { return curl_ != nullptr; }
    // STAT: the number of messages.
    std::optional<int> count();
    // RETR n (1-based): the message as sent, dot-stuffing undone.
    std::optional<QByteArray> retrieve(int n);
    // DELE n.
    bool markDeleted(int n);
    // QUIT: the server removes the marked messages. False when the server
    // did not confirm it (the messages may still be there).
    bool quit();
    // Ends the session without QUIT (RSET first when the line still works):
    // nothing is removed.
    void abort();

    // What went wrong last, for diagnostics.
    const QString& error() const { return error_; }

private:
    friend struct Pop3Callbacks;
    bool perform(const QString& path, const char* command, bool body);
    void close();

    void cutLine();

    void* curl_ = nullptr;
    int socket_ = -1;
    Pop3Timeouts timeouts_;
    qint64 lastActivity_ = 0; // steady milliseconds
    QString url_;
    QByteArray body_;
    QByteArray lastLine_;
    QString error_;
    bool opened_ = false; // the connection exists: no further socket is opened
};

} // namespace velmora
