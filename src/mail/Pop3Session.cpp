/*
 * Runs one POP3 session through a single libcurl easy handle, where every command is its own
 * curl_easy_perform on that handle, with a custom request and a URL path holding the message
 * number. The Pop3Callbacks functions put the reply body into body_, keep the last response line
 * in lastLine_ and stamp lastActivity_. Once opened_ is set they refuse any new socket and shut
 * the line down on "-ERR" or on a stall. connect() must run first: it builds url_, sets the
 * options and logs in with NOOP. A session ends through quit(), which says QUIT, or through
 * abort() or close(), which shut the socket before cleanup so that marked messages stay.
 */
#include "mail/Pop3Session.h"

#include <QByteArrayList>
#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <mutex>
#include <sys/socket.h>

namespace velmora {

namespace {

// curl_global_init has to run before any easy handle exists; call_once runs it only once, even
// when sessions are constructed on several threads.
void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl_ is stored as void* and the header includes no libcurl header; this casts it back.
CURL* handle(void* curl) {
    return static_cast<CURL*>(curl);
}

const QString TlsScheme = QStringLiteral("pop3s://");
const QString PlainScheme = QStringLiteral("pop3://");

// A steady clock, so the stall check does not jump when the wall clock is changed.
qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct Pop3Callbacks {
    // Message bytes arrive here only when a command asks for a body; returning any count other
    // than size * n would make libcurl fail the transfer.
    static size_t data(char* data, size_t size, size_t n, void* self) {
        auto* s = static_cast<Pop3Session*>(self);
        s->body_.append(data, qsizetype(size * n));
        s->lastActivity_ = steadyMs();
        return size * n;
    }
    // Every response line of the server comes here, before libcurl acts on it.
    static size_t header(char* data, size_t size, size_t n, void* self) {
        auto* s = static_cast<Pop3Session*>(self);
        // Trimming drops the CRLF, so count() and quit() can match "+OK" and split the words.
        s->lastLine_ = QByteArray(data, qsizetype(size * n)).trimmed();
        s->lastActivity_ = steadyMs();
        // libcurl ends the session after a refused command with QUIT, which
        // would commit the marks: the line is cut before it can say it.
        if (s->opened_ && s->lastLine_.startsWith("-ERR"))
            s->cutLine();
        return size * n;
    }
    // libcurl also calls this while no data flows, which is what lets a silent server be noticed.
    // With stall 45 the line is cut once more than 45000 ms have passed since the last byte;
    // returning 0 leaves the ending to the cut socket.
    static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* s = static_cast<Pop3Session*>(self);
        // A server that stops answering is cut off before libcurl's own
        // timeout would end the session with QUIT.
        if (s->opened_ && steadyMs() - s->lastActivity_ > s->timeouts_.stall * 1000)
            s->cutLine();
        return 0;
    }
    // The socket is recorded so cutLine() can shut it. After login CURL_SOCKET_BAD stops libcurl
    // from reconnecting after a break, so the command fails instead of running in a new session.
    static curl_socket_t openSocket(void* self, curlsocktype, curl_sockaddr* address) {
        auto* s = static_cast<Pop3Session*>(self);
        if (s->opened_)
            return CURL_SOCKET_BAD;
        s->socket_ = ::socket(address->family, address->socktype, address->protocol);
        return s->socket_;
    }
};

bool Pop3Session::Account::tls() const {
    return port == 995 || host.startsWith(TlsScheme, Qt::CaseInsensitive);
}

Pop3Session::Pop3Session() {
    initCurl();
}

Pop3Session::~Pop3Session() {
    abort();
}

bool Pop3Session::connect(const Account& account, Pop3Timeouts timeouts) {
    abort();
    error_.clear();
    QString host = account.host.trimmed();
    if (host.startsWith(TlsScheme, Qt::CaseInsensitive))
        host = host.mid(TlsScheme.size());
    else if (host.startsWith(PlainScheme, Qt::CaseInsensitive))
        host = host.mid(PlainScheme.size());
    if (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    static const QString forbidden = QStringLiteral("/@?#\\ \t\r\n");
    if (host.isEmpty() ||
        std::any_of(host.begin(), host.end(), [](QChar c) { return forbidden.contains(c); }) ||
        account.port < 1 || account.port > 65535) {
        error_ = QStringLiteral("неверный адрес сервера");
        return false;
    }
    // An IPv6 address such as "::1" has colons that would clash with the port, so it becomes
    // "[::1]"; a host already in brackets is left as it is.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    url_ = (account.tls() ? TlsScheme : PlainScheme) + host + QLatin1Char(':') +
           QString::number(account.port) + QLatin1Char('/');

    CURL* curl = curl_easy_init();
    if (!curl) {
        error_ = QStringLiteral("curl_easy_init");
        return false;
    }
    curl_ = curl;
    opened_ = false;
    socket_ = -1;
    timeouts_ = timeouts;
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "pop3,pop3s");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts.connect);
    // libcurl's own limits stay behind the session's stall limit.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeouts.connect + timeouts.stall + 60);
    // Less than 1 byte per second for stall + 60 seconds also ends a transfer: 105 s with the
    // defaults, later than the progress callback's cut at 45 s.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeouts.stall + 60);
    // The progress callback is called only while NOPROGRESS is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Pop3Callbacks::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Pop3Callbacks::data);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Pop3Callbacks::header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &Pop3Callbacks::openSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);

    // Connecting logs in; NOOP is the command that carries it.
    const bool ok = perform(QString(), "NOOP", false);
    // opened_ is still false here, so close() cleans up without the RSET that abort() would try.
    if (!ok) {
        close();
        return false;
    }
    // Only from here on do the callbacks refuse new sockets, cut the line on "-ERR" and watch for
    // stalls.
    opened_ = true;
    return true;
}

// The path is appended to url_ to pick a message ("3" gives ".../3"); a null command with a path
// is libcurl's default there, RETR. body false sets NOBODY, so only the response line comes. The
// state is reset first so the stall check counts from this command. On failure error_ holds
// libcurl's message.
bool Pop3Session::perform(const QString& path, const char* command, bool body) {
    if (!curl_)
        return false;
    CURL* curl = handle(curl_);
    const QByteArray url = (url_ + path).toUtf8();
    body_.clear();
    lastLine_.clear();
    lastActivity_ = steadyMs();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command);
    curl_easy_setopt(curl, CURLOPT_NOBODY, body ? 0L : 1L);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
        error_ = QString::fromUtf8(curl_easy_strerror(rc));
        return false;
    }
    return true;
}

// "+OK 3 1234" splits into "+OK", "3", "1234" and gives 3; any other shape, a non-number or a
// negative count is an error that keeps the line.
std::optional<int> Pop3Session::count() {
    if (!perform(QString(), "STAT", false))
        return std::nullopt;
    // "+OK 3 1234"
    const QList<QByteArray> words = lastLine_.simplified().split(' ');
    bool ok = false;
    const int n = words.size() >= 2 && words[0] == "+OK" ? words[1].toInt(&ok) : 0;
    if (!ok || n < 0) {
        error_ = QStringLiteral("STAT: ") + QString::fromUtf8(lastLine_);
        return std::nullopt;
    }
    return n;
}

std::optional<QByteArray> Pop3Session::retrieve(int n) {
    if (!perform(QString::number(n), nullptr, true))
        return std::nullopt;
    return body_;
}

// DELE only marks a message; the server removes it when QUIT is said.
bool Pop3Session::markDeleted(int n) {
    return perform(QString::number(n), "DELE", false);
}

// True only when the command succeeded and the reply began "+OK". close() runs either way and cuts
// the socket first, so libcurl sends no second QUIT during cleanup.
bool Pop3Session::quit() {
    const bool ok = perform(QString(), "QUIT", false) && lastLine_.startsWith("+OK");
    close();
    return ok;
}

// RSET clears the marks while the line works; after cutLine() socket_ is -1, and RSET is skipped.
void Pop3Session::abort() {
    if (!curl_)
        return;
    if (opened_ && socket_ >= 0)
        perform(QString(), "RSET", false);
    close();
}

// The socket is shut down, not closed: the descriptor stays with libcurl, which closes it during
// cleanup, while every further read or write fails and so ends the running perform.
void Pop3Session::cutLine() {
    if (socket_ >= 0)
        ::shutdown(socket_, SHUT_RDWR);
    socket_ = -1;
}

void Pop3Session::close() {
    if (!curl_)
        return;
    // libcurl says QUIT when it lets a connection go; a socket shut down
    // first makes sure that no QUIT reaches the server here.
    cutLine();
    curl_easy_cleanup(handle(curl_));
    curl_ = nullptr;
    opened_ = false;
}

} // namespace velmora
