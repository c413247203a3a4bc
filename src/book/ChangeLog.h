#pragma once

#include "store/Table.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace velmora {

class Book;
class Ui;

// Between two saves of the book every change of its stored tables is
// appended to base/changes.log, so that a crash, a power cut or a killed
// session loses nothing the user confirmed. The file is tied to one book
// (base/book.id) and to the save it starts from; every save of the book
// starts it afresh. A start that finds records after that save puts them
// back on the loaded tables and saves the book.
//
// Each change is a checksummed record. The records of one step of the
// program (an expense and the balance it moved) go to the file in one
// write(2) as soon as that step returns to the event loop, so a kill never
// keeps half of them; while a new record is being added (Book::InsFlag:
// the placeholder of an entry whose dialog is open) they wait for the
// entry to be confirmed or dropped; a worker thread flushes the file to the disk a moment
// later, so an entry dialog never waits for the disk. The effects of the tables' handlers (a
// balance moved by an expense) are changes of their own tables and are logged as such; the replay
// therefore runs no handler.
class ChangeLog : private ChangeObserver {
public:
    static constexpr const char* FileName = "changes.log";
    static constexpr const char* IdFileName = "book.id";

    explicit ChangeLog(Book& book);
    ~ChangeLog() override;
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    // What a start found in the log.
    struct Recovery {
        int applied = 0; // changes put back on the tables
        int dropped = 0; // damaged records at the end, not applied
        bool keptAside = false;
        // Messages for the user, text and caption, in order.
        std::vector<std::pair<QString, QString>> messages;
        bool needsSave() const { return applied > 0; }
    };

    // After the tables and nac.adb loaded (and before anything else changes
    // them): applies the log of this book's last save. A log of another book,
    // or one the book cannot hold, is renamed aside, never applied and never
    // removed. Nothing happens while the load failed.
    Recovery recover();

    // Starts recording every change of the book's stored tables. Failures
    // are told through `ui` once; the program goes on without the log.
    void start(Ui& ui);
    // Stops recording; what was written is flushed to the disk.
    void stop();
    bool recording() const { return recording_; }
    // The book was saved: the log starts again from that save.
    void bookSaved();
    // Flushes what was written to the disk now.
    void flush();

    QString path() const;

private:
    void tableChanged(Table& table, Kind kind, size_t row) override;
    bool openFresh();
    bool openExisting();
    void writeFlags();
    void append(const QByteArray& payload);
    void writeOut(bool force);
    void fail(const QString& reason);
    void syncLoop();
    void setFd(int fd);
    QByteArray bookId(bool create);
    void keepAside(Recovery& r, const QString& why);

    Book& book_;
    Ui* ui_ = nullptr;
    bool recording_ = false;
    bool failed_ = false;
    bool reported_ = false;
    bool keepInPlace_ = false;
    // A log that the start may go on appending to: its save and its length.
    quint64 continueGeneration_ = 0;
    qint64 continueLength_ = -1;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
    int fd_ = -1;
    bool dirty_ = false;
    bool stopping_ = false;
    std::atomic<int> syncError_{0};

    // Records of the step under way, written when it returns to the event loop.
    QByteArray pending_;
    bool writeQueued_ = false;
    QObject queueContext_;
};

// CRC-32 (the zlib polynomial) of `data`.
quint32 crc32Of(const char* data, size_t size);

} // namespace velmora
