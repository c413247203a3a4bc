#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace velmora {

class Table;

// A book is several files in one data folder, and a save must replace them
// as one: a crash or a full disk in the middle may leave neither a mix of
// old and new files nor a half-written one.
//
// A save first writes every changed file as `<file>.tmp` and flushes it;
// then it records the new set in `book.commit` (replaced atomically, the
// folder flushed): from that moment the save has happened. Then the
// temporaries are renamed over their files. A start that finds a temporary
// whose stamp the record names finishes the rename; any other temporary is
// from a save that never committed and goes, so the old book stands. Every
// table file carries its save's stamp in its meta, so that a set of files
// that does not belong together is refused at load and named.
class BookCommit {
public:
    static constexpr const char* RecordName = "book.commit";

    // The last committed save: the stamp each file must carry. Table files
    // are stamped "g<generation>-<random>", text files by the hash of
    // their bytes ("sha1:<hex>"). A file the record does not name was
    // written by an older program or a tool and is taken as it is.
    struct Record {
        quint64 generation = 0;
        std::map<QString, QString> stamps;
    };

    // `folder` is the data folder; `bookFiles` the names of the files that
    // make up the book (the only temporaries this class ever touches).
    BookCommit(const QString& folder, const QStringList& bookFiles);
    ~BookCommit(); // an uncommitted save leaves no temporaries behind
    BookCommit(const BookCommit&) = delete;
    BookCommit& operator=(const BookCommit&) = delete;

    // Finishes a committed save whose renames were cut short and removes
    // the temporaries of a save that never committed. Returns the record of
    // the last committed save; nothing for a book without one. Throws
    // TableError when the record cannot be read and SaveError when a
    // committed save cannot be finished.
    static std::optional<Record> recover(const QString& folder, const QStringList& bookFiles);
    static std::optional<Record> readRecord(const QString& folder);
    static QString textStamp(const QByteArray& bytes);
    // The generation number in a table stamp, 0 when there is none.
    static quint64 generationOf(const QString& stamp);

    // --- One save. Each add writes and flushes a temporary at once and
    // throws SaveError naming the file when it cannot. ---
    // Returns the checksum of the values written. `ownerOnly` as for
    // tablefile::writeFile.
    QString addTable(const Table& table, const QString& file, bool ownerOnly = false);
    void addText(const QString& file, const QByteArray& bytes);
    bool empty() const { return added_.empty(); }
    // Records the save and puts the files in place. Throws SaveError: when
    // it fails before the record is written nothing changed; after that,
    // the next start (or save) finishes the renames.
    void commit();
    const QString& stamp() const { return stamp_; }

private:
    QString path(const QString& file) const { return folder_ + file; }
    void checkReplaceable(const QString& file) const;
    void finishRenames(const std::vector<QString>& files) const;

    QString folder_;
    QStringList bookFiles_;
    std::optional<Record> previous_;
    QString stamp_;
    quint64 generation_ = 1;
    std::vector<std::pair<QString, QString>> added_; // file, stamp
    bool committed_ = false;
};

} // namespace velmora
