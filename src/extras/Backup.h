#pragma once

#include "store/BookCommit.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace velmora {

class Book;
class Ui;

// Copies of the data folder kept beside the program in RCopy/YYYY-MM-DD:
// made at start when the configured number of days has passed since the
// last one, and on request from the options page. Copies are never deleted.
//
// A copy holds the book as one committed save: book.commit and every table
// file and nac.adb as that record names them, each checked against the
// stamp the record gives it, so that the copy loads as a book even when a
// save's renames were cut short or a save ran while it was made. The other
// files of the data folder (the tips, the change log and its book id) are
// copied as they are; temporaries of a save are never copied.
class Backups {
public:
    Backups(Book& book, Ui& ui);

    // The options of the options page and the date of the last copy, as the
    // settings rows hold them.
    bool cbRCopy = true;
    int seRCopy = 7;
    QDate lastBackupDate;

    enum class Result { Skipped, Made, Failed };

    // RunRCopy: `onRequest` is the button, which makes a copy whatever the
    // options say. A copy is first written into a hidden working folder,
    // synced and checked, and only then renamed to its dated name, so a copy
    // that fails half-way (a full disk) leaves nothing under a dated name.
    Result RunRCopy(bool onRequest);
    Result makeDueBackup() { return RunRCopy(false); }
    Result makeBackupNow() { return RunRCopy(true); }

    // Opens programFolder/RCopy in the system's file manager (created first
    // when there is none yet, so that there is something to open).
    void openCopiesFolder();

    QString copiesFolder() const;               // programFolder + "RCopy"
    QString copyFolder(const QDate& day) const; // copiesFolder() + "/2024-03-05"
    static QString copyFolderName(const QDate& day);

    // One file of a copy: its name, the file it is read from (the file
    // itself, or the committed temporary of a save whose renames were cut
    // short) and the stamp the commit record gives it (empty: taken as it is).
    struct Source {
        QString name;
        QString from;
        QString stamp;
    };
    // The files a copy takes beside the commit record `record` (none for a
    // book saved without one): the book's files first, then the other files
    // of the data folder whose names are longer than four characters, in
    // name order; never a subfolder or a temporary ("*.tmp"). Nothing when
    // a file the record names is on disk with no file of that save, that
    // is when a save is under way.
    std::optional<std::vector<Source>>
    sourcesFor(const std::optional<BookCommit::Record>& record) const;
    // The stamp `path` carries in the form of `like` (a table's stamp, or the
    // hash of a text file's bytes); empty when it has none.
    static QString stampOf(const QString& path, const QString& like);
    // How often a copy is started again when the book changed under it.
    int attempts = 5;

    // Copies one file byte for byte in blocks of 65535 bytes, syncs it and
    // reads the copy back to check it. Tests replace it to make a copy fail.
    std::function<bool(const QString& from, const QString& to)> copyFile;
    static bool copyFileChecked(const QString& from, const QString& to);

private:
    enum class Copy { Done, Failed, BookMoved };
    Copy copyInto(const QString& workFolder);
    bool copyGeneration(const QString& workFolder);
    bool putInPlace(const QString& workFolder, const QString& target);

    Book& book_;
    Ui& ui_;
};

} // namespace velmora
