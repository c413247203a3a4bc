#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace velmora {

class Book;
class Ui;

// Copies of the data folder kept beside the program in RCopy/YYYY-MM-DD:
// made at start when the configured number of days has passed since the
// last one, and on request from the options page. Copies are never deleted.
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

    // The files of the data folder a copy takes: files only, names longer
    // than four characters, in name order.
    QStringList filesToCopy() const;

    // Copies one file byte for byte in blocks of 65535 bytes, syncs it and
    // reads the copy back to check it. Tests replace it to make a copy fail.
    std::function<bool(const QString& from, const QString& to)> copyFile;
    static bool copyFileChecked(const QString& from, const QString& to);

private:
    bool copyInto(const QString& workFolder, const QStringList& names);
    bool putInPlace(const QString& workFolder, const QString& target);

    Book& book_;
    Ui& ui_;
};

} // namespace velmora
