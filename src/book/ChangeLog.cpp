/*
 * Records every change of the book's stored tables, between two saves, as checksummed records
 * appended to one file. tableChanged and writeFlags encode a payload, append frames it into
 * pending_, and a queued writeOut sends the whole step to the shared descriptor with one write and
 * sets dirty_. A worker thread in syncLoop waits for dirty_, lets the burst gather for SyncDelay,
 * then flushes a duplicate of the descriptor and hands any error back through syncError_. start
 * resumes the log only when recover has just measured its good records and otherwise writes a
 * fresh header; bookSaved restarts the file from the new save; stop writes out, joins the worker
 * and closes.
 */
#include "book/ChangeLog.h"

#include "book/Book.h"
#include "book/ChangeLogFormat.h"
#include "book/Ui.h"
#include "store/AtomicFile.h"
#include "store/Column.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace velmora {

using namespace changelog;

namespace {

// Builds the 256-entry lookup table once, on first use; the lambda runs each byte value through
// eight shift-and-xor steps, so crc32Of can then fold in a whole byte per lookup.
const std::array<quint32, 256>& crcTable() {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// Flushes the file a moment after the first unflushed record, so a burst of
// changes (an expense and its balance) costs one flush.
constexpr auto SyncDelay = std::chrono::milliseconds(200);

// Loops over short writes and retries on EINTR; any other error stores errno in `error` and
// returns false, and by then part of the data may already be in the file.
bool writeAll(int fd, const char* data, size_t size, int& error) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Encodes one cell as a tag and a value in the layout the replay reads back: null as the tag
// alone, text and memo as length-prefixed UTF-8, money as 64 bits, reals as their raw bits, every
// other type as 32 bits. Example: the text "abc" takes 1 tag byte, 4 length bytes and 3 text
// bytes.
void putValue(QByteArray& out, const Column& c, size_t row) {
    if (c.isNull(row)) {
        put<quint8>(out, Null);
        return;
    }
    switch (c.type()) {
    case FieldType::Text:
    case FieldType::Memo: {
        const std::string_view s = c.utf8(row);
        put<quint8>(out, Text);
        put<quint32>(out, quint32(s.size()));
        out.append(s.data(), qsizetype(s.size()));
        break;
    }
    case FieldType::Money:
        put<quint8>(out, I64);
        put<qint64>(out, c.i64(row));
        break;
    case FieldType::Real:
        put<quint8>(out, Real);
        put<quint64>(out, std::bit_cast<quint64>(c.real(row)));
        break;
    default:
        put<quint8>(out, I32);
        put<qint32>(out, c.i32(row));
    }
}

} // namespace

// Starts from all ones, folds in one byte per table lookup and inverts the result at the end;
// "123456789" gives 0xCBF43926.
quint32 crc32Of(const char* data, size_t size) {
    const auto& t = crcTable();
    quint32 c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = t[(c ^ quint8(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

ChangeLog::ChangeLog(Book& book) : book_(book) {}

ChangeLog::~ChangeLog() {
    stop();
}

QString ChangeLog::path() const {
    return book_.dataPath(QString::fromLatin1(FileName));
}

// Only a file whose hex decodes to exactly IdSize bytes counts as the identity. Without one, the
// call returns empty unless `create` is set; then a random identity is written atomically as hex
// plus a newline, and a failed write goes through fail and also returns empty.
QByteArray ChangeLog::bookId(bool create) {
    const QString idPath = book_.dataPath(QString::fromLatin1(IdFileName));
    QFile f(idPath);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray id = QByteArray::fromHex(f.readAll().trimmed());
        if (id.size() == IdSize)
            return id;
    }
    if (!create)
        return {};
    QByteArray id(IdSize, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(id.data()),
                                         reinterpret_cast<quint32*>(id.data() + IdSize));
    int error = 0;
    if (!writeFileAtomically(idPath, id.toHex() + '\n', &error)) {
        fail(QStringLiteral("%1: %2").arg(idPath, failureReason(error)));
        return {};
    }
    return id;
}

// The swap happens under the mutex, so the worker never takes a closed descriptor; clearing dirty_
// drops a flush that was meant for the old file.
void ChangeLog::setFd(int fd) {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    dirty_ = false;
}

// Writes a 40-byte header: 8 bytes of magic, 4 of version, 16 of identity, 8 of saved generation,
// then the CRC of the first 36. The file is then reopened for appending. Every failure returns
// false.
bool ChangeLog::openFresh() {
    const QByteArray id = bookId(true);
    if (id.isEmpty())
        return false;
    QByteArray header(Magic, 8);
    put<quint32>(header, Version);
    header += id;
    put<quint64>(header, book_.savedGeneration());
    put<quint32>(header, crc32Of(header.constData(), size_t(header.size())));
    // Written aside and renamed over the old log, so that a crash leaves
    // either the old log (of an older save: ignored) or the new one.
    const QString tmp = path() + QStringLiteral(".tmp");
    int error = 0;
    if (!writeFileAtomically(path(), header, &error)) {
        QFile::remove(tmp);
        fail(failureReason(error));
        return false;
    }
    const int fd = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        fail(failureReason(errno));
        return false;
    }
    setFd(fd);
    return true;
}

// Truncating to the length recover measured puts new records right after the last good one.
bool ChangeLog::openExisting() {
    const int fd = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A damaged tail was reported at the start; new records follow the good ones.
    if (::ftruncate(fd, off_t(continueLength_)) != 0) {
        ::close(fd);
        return false;
    }
    setFd(fd);
    return true;
}

void ChangeLog::start(Ui& ui) {
    // A refused log that could not be moved aside is never written over.
    if (recording_ || book_.loadFailed || keepInPlace_)
        return;
    ui_ = &ui;
    failed_ = false;
    QFile::remove(path() + QStringLiteral(".tmp"));
    // Example: recover kept a log of generation 7 with 300 good bytes. If the saved generation is
    // still 7, the file is cut to 300 bytes and appended to; after any save in between, a fresh
    // log is written instead.
    const bool resumed = continueLength_ >= HeaderSize &&
                         continueGeneration_ == book_.savedGeneration() && openExisting();
    // Cleared so that a start after a stop never resumes the old length again.
    continueLength_ = -1;
    if (!resumed && !openFresh())
        failed_ = true;
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    // The worker has to run before the first record, because writeOut only sets dirty_ and leaves
    // the flush to it.
    worker_ = std::thread([this] { syncLoop(); });
    for (const Tables::FileEntry& f : book_.files())
        f.table->setChangeObserver(this);
    recording_ = true;
    // Each log carries the accounts' flags from its first record on, resumed logs included.
    writeFlags();
}

void ChangeLog::stop() {
    if (!recording_)
        return;
    // Forced, so records held back by an open entry still reach the file before recording ends.
    writeOut(true);
    recording_ = false;
    // Only observers that still point at this log are cleared.
    for (const Tables::FileEntry& f : book_.files())
        if (f.table->changeObserver() == this)
            f.table->setChangeObserver(nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
    // The worker has been joined, so this last flush and close cannot race with it.
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) {
        ::fdatasync(fd_);
        ::close(fd_);
        fd_ = -1;
    }
}

// A duplicate descriptor is flushed outside the lock, so a concurrent setFd or fail cannot close
// it mid-call; an error is kept in syncError_ and reported by the next append.
void ChangeLog::flush() {
    writeOut(true);
    int fd = -1;
    {
        std::lock_guard lock(mutex_);
        if (fd_ >= 0)
            fd = ::dup(fd_);
        dirty_ = false;
    }
    if (fd < 0)
        return;
    if (::fdatasync(fd) != 0)
        syncError_ = errno;
    ::close(fd);
}

void ChangeLog::syncLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Sleeps until writeOut sets dirty_ or stop sets stopping_; the predicate covers spurious
        // wake-ups.
        wake_.wait(lock, [this] { return dirty_ || stopping_; });
        if (stopping_)
            break;
        // Gather what follows within the delay into the same flush.
        wake_.wait_for(lock, SyncDelay, [this] { return stopping_; });
        // Cleared before the flush, so a record written during the flush sets it again and gets a
        // flush of its own.
        dirty_ = false;
        const int fd = fd_ >= 0 ? ::dup(fd_) : -1;
        lock.unlock();
        if (fd >= 0) {
            if (::fdatasync(fd) != 0)
                syncError_ = errno;
            ::close(fd);
        }
        lock.lock();
    }
}

void ChangeLog::bookSaved() {
    if (!recording_)
        return;
    // The save holds every change logged so far: the log starts from it.
    pending_.clear();
    // The new header carries the new saved generation, so recover deletes the log when it finds it
    // older than the book.
    failed_ = !openFresh();
    writeFlags();
}

void ChangeLog::fail(const QString& reason) {
    // With no descriptor and no pending records, every later append and writeOut does nothing; the
    // user is told once, and only after start has supplied the ui.
    failed_ = true;
    pending_.clear();
    {
        std::lock_guard lock(mutex_);
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    if (reported_ || !ui_)
        return;
    reported_ = true;
    ui_->message(QStringLiteral("Не удалось записать файл изменений!\n"
                                "Файл: %1\n"
                                "Причина: %2\n"
                                "Программа продолжит работу, но изменения будут защищены от сбоя "
                                "только после сохранения базы при закрытии программы.")
                     .arg(path(), reason),
                 QStringLiteral("Ошибка"));
}

// Frames the payload as its length, its CRC-32 and its bytes. A sync error from the worker ends
// logging here, on the main thread. On the main thread a zero-delay timer writes everything
// gathered in the current step at once; writeQueued_ keeps one timer per step.
void ChangeLog::append(const QByteArray& payload) {
    if (failed_)
        return;
    if (const int e = syncError_.exchange(0)) {
        fail(failureReason(e));
        return;
    }
    put<quint32>(pending_, quint32(payload.size()));
    put<quint32>(pending_, crc32Of(payload.constData(), size_t(payload.size())));
    pending_ += payload;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        writeOut(false); // no event loop to wait for
        return;
    }
    if (!writeQueued_) {
        writeQueued_ = true;
        QTimer::singleShot(0, &queueContext_, [this] { writeOut(false); });
    }
}

void ChangeLog::writeOut(bool force) {
    // Cleared even when records are held back, so the next append queues a new attempt.
    writeQueued_ = false;
    if (pending_.isEmpty() || failed_)
        return;
    // An entry not yet confirmed: its records go with those that end it.
    if (!force && book_.InsFlag)
        return;
    // pending_ is emptied before the write, so records appended later form a new frame; if the
    // write fails, this frame is dropped and logging ends.
    const QByteArray frame = std::exchange(pending_, QByteArray());
    int fd;
    {
        std::lock_guard lock(mutex_);
        fd = fd_;
    }
    int error = 0;
    if (fd < 0 || !writeAll(fd, frame.constData(), size_t(frame.size()), error)) {
        // With no descriptor, error stays 0, so EBADF is reported.
        fail(failureReason(error ? error : EBADF));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex before notifying, so the worker's predicate wait cannot miss it.
        dirty_ = true;
    }
    wake_.notify_one();
}

// Payload: the Flags kind, the accounts table's place in the book's files, the number of live
// rows, then for each row a has-value byte and a 32-bit value (0 when null).
void ChangeLog::writeFlags() {
    if (failed_ || !recording_)
        return;
    // The accounts' flags are kept in nac.adb, written only at the close:
    // the log carries them from its first record on.
    const Table& counts = book_.tbCounts;
    const Column& flag = counts.column(counts.fieldIndex(u"_a"));
    const std::vector<size_t> rows = counts.liveRows();
    QByteArray payload;
    put<quint8>(payload, Flags);
    const auto all = book_.files();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].table == &counts)
            put<quint8>(payload, quint8(i));
    put<quint32>(payload, quint32(rows.size()));
    for (size_t row : rows) {
        put<quint8>(payload, flag.isNull(row) ? 0 : 1);
        put<qint32>(payload, flag.isNull(row) ? 0 : flag.i32(row));
    }
    append(payload);
}

void ChangeLog::tableChanged(Table& table, Kind kind, size_t row) {
    if (failed_)
        return;
    // The table's place in the book's files identifies it in the record; a table not among them is
    // not logged.
    const auto all = book_.files();
    int index = -1;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].table == &table)
            index = int(i);
    if (index < 0)
        return;
    QByteArray payload;
    put<quint8>(payload, quint8(kind));
    put<quint8>(payload, quint8(index));
    if (kind == Kind::Empty) {
        append(payload);
        return;
    }
    // Delete carries only this ordinal; Empty stops before it, and Insert and Edit add the values.
    put<quint32>(payload, quint32(table.liveOrdinal(row)));
    if (kind == Kind::Insert || kind == Kind::Edit) {
        const auto& defs = table.fieldDefs();
        // Lookup fields are skipped. Example: five fields, one of them a lookup, write 4 and then
        // four values in field order.
        quint16 stored = 0;
        for (const FieldDef& d : defs)
            stored += d.kind == FieldKind::Lookup ? 0 : 1;
        put<quint16>(payload, stored);
        for (size_t f = 0; f < defs.size(); ++f)
            if (defs[f].kind != FieldKind::Lookup)
                putValue(payload, table.column(int(f)), row);
    }
    append(payload);
}

} // namespace velmora
