/*
 * Test servers for the POP3 client. Dovecot writes a private configuration, a user file and a
 * maildir into a temporary folder, starts the real server under a 120-second timeout and waits for
 * its greeting. deliver drops messages into the maildir, and messagesLeft counts the ones the
 * server has not removed. ScriptedPop3 listens on a free loopback port and serves one session at a
 * time on its own thread from a script that can cut the line during a chosen RETR, or refuse or
 * ignore a chosen DELE, while logging every command for the tests.
 */
#include "MailServers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <arpa/inet.h>
#include <chrono>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {

namespace {

using Clock = std::chrono::steady_clock;

// A socket bound to a free port of 127.0.0.1 (listening when asked).
int boundSocket(int& port, bool listening) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname then reads back which one it chose.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        (listening && ::listen(fd, 4) != 0)) {
        ::close(fd);
        // On any failure the socket is closed and -1 is returned, leaving `port` unchanged.
        return -1;
    }
    // ntohs turns the port from network byte order into a plain number.
    port = ntohs(a.sin_port);
    return fd;
}

// Waits until a POP3 greeting comes from the port, at most `seconds`.
bool greets(int port, int seconds) {
    // Tries again every 100 ms until `seconds` have passed. Each try waits up to 3 s for data and
    // needs more than three bytes that begin with "+OK".
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        bool ok = false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            pollfd p{fd, POLLIN, 0};
            char buf[64] = {};
            // buf starts zeroed and is read with one byte to spare, so it stays null-terminated
            // for QByteArray(buf).
            ok = ::poll(&p, 1, 3000) == 1 && ::recv(fd, buf, sizeof buf - 1, 0) > 3 &&
                 QByteArray(buf).startsWith("+OK");
        }
        ::close(fd);
        if (ok)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Existing CRLFs are first folded to LF so they are not turned into CR CR LF; for example
// "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
QByteArray withCrLf(QByteArray text) {
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    return text;
}

} // namespace

// Binds a free port without listening and closes it again, so nothing listens on the port that is
// returned. The result is 0 when binding failed.
int closedPort() {
    int port = 0;
    const int fd = boundSocket(port, false);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// --- Dovecot ---

Dovecot::Dovecot(bool tls) {
    // When a start fails after the process was already launched, the process is killed so no
    // server outlives the object.
    if (!start(tls) && process_) {
        process_->kill();
        process_->waitForFinished(3000);
    }
}

// Asks the server to end first and kills it only if it has not finished within 5 s.
Dovecot::~Dovecot() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(3000);
        }
    }
}

QString Dovecot::maildir() const {
    return dir_.filePath(QStringLiteral("home/Maildir"));
}

QString Dovecot::certificate() const {
    return dir_.filePath(QStringLiteral("cert.pem"));
}

// Makes a self-signed EC certificate for the loopback address, given as both CN and IP
// subjectAltName and valid for two days, with an unencrypted key next to it.
bool Dovecot::makeCertificate() {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                   dir_.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   certificate()});
    // Success needs openssl to finish within 30 s, exit normally and return code 0.
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

bool Dovecot::start(bool tls) {
    const QString binary = QStringLiteral("/usr/sbin/dovecot");
    // Each failure stores its reason in failure_ and returns false; tests read failure() and skip.
    if (!QFileInfo(binary).isExecutable()) {
        failure_ = QStringLiteral("dovecot is not installed (tools/setup installs dovecot-pop3d)");
        return false;
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/dovecot/pop3"))) {
        failure_ = QStringLiteral("dovecot's POP3 server is not installed (dovecot-pop3d)");
        return false;
    }
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no temporary folder");
        return false;
    }
    // As root dovecot runs its processes as its own users, which must reach
    // the folder; as anyone else everything runs as that user.
    QString internalUser, loginUser, mailUser, mailGroup;
    if (::geteuid() == 0) {
        const passwd* dovecot = ::getpwnam("dovecot");
        const passwd* dovenull = ::getpwnam("dovenull");
        if (!dovecot || !dovenull) {
            failure_ = QStringLiteral("the users dovecot and dovenull are missing");
            return false;
        }
        internalUser = QStringLiteral("dovecot");
        loginUser = QStringLiteral("dovenull");
        mailUid_ = int(dovecot->pw_uid);
        mailGid_ = int(dovecot->pw_gid);
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    } else {
        const passwd* me = ::getpwuid(::geteuid());
        if (!me) {
            failure_ = QStringLiteral("the current user has no name");
            return false;
        }
        internalUser = loginUser = QString::fromLocal8Bit(me->pw_name);
        mailUid_ = int(::geteuid());
        mailGid_ = int(::getegid());
    }
    // The maildir gets new, cur and tmp, and run holds the server's own state.
    for (const char* sub : {"run", "home/Maildir/new", "home/Maildir/cur", "home/Maildir/tmp"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    // A failed chown matters only as root; as any other user, the folders already belong to that
    // user.
    for (const char* sub :
         {"home", "home/Maildir", "home/Maildir/new", "home/Maildir/cur", "home/Maildir/tmp"})
        if (::chown(QFile::encodeName(dir_.filePath(QString::fromLatin1(sub))).constData(),
                    uid_t(mailUid_), gid_t(mailGid_)) != 0 &&
            ::geteuid() == 0) {
            failure_ = QStringLiteral("the maildir cannot be given to the mail user");
            return false;
        }

    // Both port numbers come from closedPort and are bound later by the server itself.
    port_ = closedPort();
    QString ssl = QStringLiteral("ssl = no\n");
    if (tls) {
        if (!makeCertificate()) {
            failure_ = QStringLiteral("openssl cannot make a certificate");
            return false;
        }
        // Only with TLS is a second port taken. The pop3s listener in the configuration uses
        // tlsPort_ either way.
        tlsPort_ = closedPort();
        ssl = QStringLiteral("ssl = yes\nssl_cert = <%1\nssl_key = <%2\n")
                  .arg(certificate(), dir_.filePath(QStringLiteral("key.pem")));
    }
    // %8 puts the ssl lines right before disable_plaintext_auth. Plain login is allowed,
    // auth_failure_delay 0 lets the wrong-password cases fail at once, the login services have an
    // empty chroot, and first_valid_uid 0 accepts any uid as the mail user.
    const QString conf = QStringLiteral(R"(base_dir = %1/run
state_dir = %1/run
log_path = %1/dovecot.log
listen = 127.0.0.1
protocols = pop3
%8disable_plaintext_auth = no
auth_mechanisms = plain
auth_failure_delay = 0
login_trusted_networks = 127.0.0.0/8
default_internal_user = %2
default_internal_group = %6
default_login_user = %3
first_valid_uid = 0
first_valid_gid = 0
mail_location = maildir:%1/home/Maildir
passdb {
  driver = passwd-file
  args = scheme=PLAIN %1/passwd
}
userdb {
  driver = static
  args = uid=%4 gid=%5 home=%1/home
}
service pop3-login {
  chroot =
  inet_listener pop3 {
    address = 127.0.0.1
    port = %7
  }
  inet_listener pop3s {
    address = 127.0.0.1
    port = %9
  }
}
service imap-login {
  chroot =
}
service anvil {
  chroot =
}
)")
                             .arg(dir_.path(), internalUser, loginUser, QString::number(mailUid_),
                                  QString::number(mailGid_),
                                  ::geteuid() == 0 ? QStringLiteral("dovecot") : internalUser,
                                  QString::number(port_), ssl, QString::number(tlsPort_));
    QFile confFile(dir_.filePath(QStringLiteral("dovecot.conf")));
    QFile passwd(dir_.filePath(QStringLiteral("passwd")));
    // The passwd file holds the single test account in the PLAIN scheme that passdb names, the
    // account MailPoll logs in with.
    if (!confFile.open(QIODevice::WriteOnly) || confFile.write(conf.toUtf8()) < 0 ||
        !passwd.open(QIODevice::WriteOnly) || passwd.write("tester:{PLAIN}secret\n") < 0) {
        failure_ = QStringLiteral("the configuration cannot be written");
        return false;
    }
    confFile.close();
    passwd.close();
    // Readable for the auth process, which may run as another user.
    ::chmod(QFile::encodeName(passwd.fileName()).constData(), 0644);

    process_ = std::make_unique<QProcess>();
    // Merged channels, so readAll returns all of the server's output for the failure text.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // "timeout" ends the server by itself should the test never stop it.
    process_->start(QStringLiteral("timeout"), {QStringLiteral("120"), binary, QStringLiteral("-F"),
                                                QStringLiteral("-c"), confFile.fileName()});
    if (!process_->waitForStarted(5000)) {
        failure_ = QStringLiteral("dovecot did not start");
        return false;
    }
    // Waits up to 15 s for the greeting; otherwise the server's output and its log go into
    // failure_.
    if (!greets(port_, 15)) {
        failure_ = QStringLiteral("dovecot does not answer: ") +
                   QString::fromLocal8Bit(process_->readAll()) + log();
        return false;
    }
    return true;
}

// Each message gets its own name in new/ from a running counter; the first delivered is
// 1001.1.test, the second 1002.2.test.
void Dovecot::deliver(const QByteArray& message) {
    ++delivered_;
    const QString name =
        QStringLiteral("%1/new/%2.%3.test").arg(maildir()).arg(1000 + delivered_).arg(delivered_);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Stored with CRLF line ends, as withCrLf gives them.
    f.write(withCrLf(message));
    f.close();
    if (::chown(QFile::encodeName(name).constData(), uid_t(mailUid_), gid_t(mailGid_)) != 0 &&
        ::geteuid() == 0)
        ADD_FAILURE() << "the message cannot be given to the mail user";
}

// Counts the files in new and cur; a message the server has removed is in neither.
int Dovecot::messagesLeft() const {
    int n = 0;
    for (const char* sub : {"/new", "/cur"})
        n += int(QDir(maildir() + QLatin1String(sub)).entryList(QDir::Files).size());
    return n;
}

// Empty text when the log cannot be opened.
QString Dovecot::log() const {
    QFile f(dir_.filePath(QStringLiteral("dovecot.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// --- ScriptedPop3 ---

ScriptedPop3::ScriptedPop3(Script script) : script_(std::move(script)) {
    // The thread starts at once and serves until finish is called or 20 s have passed. If binding
    // failed, listener_ is -1 and the thread ends straight away.
    listener_ = boundSocket(port_, true);
    thread_ = std::thread([this] { run(); });
}

ScriptedPop3::~ScriptedPop3() {
    finish();
}

// Stops the thread before closing the listener, so the thread never polls a closed descriptor.
// Tests call this before reading commands so the session is over, and a second call does nothing
// more.
void ScriptedPop3::finish() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
    }
}

QStringList ScriptedPop3::commands() const {
    // Copied under the mutex because the server thread appends to it.
    const std::lock_guard lock(mutex_);
    return commands_;
}

void ScriptedPop3::run() {
    const auto until = Clock::now() + std::chrono::seconds(20);
    // Serves connections one after another, each to its end before the next. The 20 s limit ends
    // the thread even if finish never comes.
    while (!stop_ && listener_ >= 0 && Clock::now() < until) {
        pollfd p{listener_, POLLIN, 0};
        // The 100 ms poll keeps stop_ checked often.
        if (::poll(&p, 1, 100) != 1)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        // Tests compare this with 1 to see that the client did not reconnect.
        ++connections_;
        serve(client);
        ::close(client);
    }
}

bool ScriptedPop3::serve(int client) {
    const auto send = [client](const QByteArray& data) {
        // MSG_NOSIGNAL makes a vanished client give an error rather than SIGPIPE. The lambda is
        // true only when every byte was sent.
        return ::send(client, data.constData(), size_t(data.size()), MSG_NOSIGNAL) ==
               ssize_t(data.size());
    };
    send("+OK scripted\r\n");
    QByteArray pending;
    // A single session lasts at most 15 s.
    const auto until = Clock::now() + std::chrono::seconds(15);
    while (!stop_ && Clock::now() < until) {
        // Buffered complete lines are handled first; more data is read only when no CRLF is
        // waiting.
        const qsizetype eol = pending.indexOf("\r\n");
        if (eol < 0) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 100) != 1)
                continue;
            char buf[512];
            const ssize_t got = ::recv(client, buf, sizeof buf, 0);
            // A closed or failed connection ends the session as failed.
            if (got <= 0)
                return false;
            pending.append(buf, qsizetype(got));
            continue;
        }
        const QByteArray line = pending.left(eol);
        pending.remove(0, eol + 2);
        {
            const std::lock_guard lock(mutex_);
            // Every line is logged, including the ones answered with -ERR.
            commands_ << QString::fromUtf8(line);
        }
        // The second word is read as a number. A missing or non-numeric word gives 0, which no
        // range check below accepts.
        const QList<QByteArray> words = line.split(' ');
        const QByteArray verb = words.value(0).toUpper();
        const int n = words.value(1).toInt();
        const int count = int(script_.messages.size());
        // Any USER and PASS get +OK, so logging in always succeeds.
        if (verb == "USER" || verb == "PASS" || verb == "NOOP" || verb == "RSET") {
            send("+OK\r\n");
        } else if (verb == "STAT") {
            // The size is a fixed 100 whatever the messages hold.
            send("+OK " + QByteArray::number(count) + " 100\r\n");
        } else if (verb == "RETR" && n >= 1 && n <= count) {
            QByteArray message = withCrLf(script_.messages[size_t(n - 1)]);
            // Sends half the message and returns, so the client gets a cut transfer with no
            // closing dot; for a 200-byte message only 100 bytes go out. run then closes the line.
            if (n == script_.breakDuringRetr) {
                send("+OK\r\n" + message.left(message.size() / 2));
                return false;
            }
            // A line that starts with "." gets a second dot, and the ".\r\n" that follows closes
            // the reply.
            message.replace("\r\n.", "\r\n..");
            send("+OK\r\n" + message + ".\r\n");
        } else if (verb == "DELE" && n >= 1 && n <= count && n == script_.silentOnDele) {
            // Says nothing; the line stays open until the client goes.
        } else if (verb == "DELE" && n >= 1 && n <= count) {
            // Only the scripted number gets -ERR. A script value of 0 matches no message, since n
            // is at least 1 here.
            send(n == script_.refuseDele ? QByteArray("-ERR refused\r\n") : QByteArray("+OK\r\n"));
        } else if (verb == "QUIT") {
            send("+OK bye\r\n");
            // QUIT is the only way serve returns true.
            return true;
        } else {
            // Anything else, including RETR or DELE with a number out of range, gets -ERR.
            send("-ERR unknown\r\n");
        }
    }
    // The time limit or a stop ends the session as failed.
    return false;
}

} // namespace velmora::test
