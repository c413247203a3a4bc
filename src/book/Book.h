#pragma once

#include "store/Schema.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// Owns every table of the household's book, the flags the handlers consult
// while the program itself acts, the paths, and a clock that tests can set.
class Book : public Tables {
public:
    // `programFolder` is the folder holding the program; a separator is appended.
    explicit Book(const QString& programFolder);

    const QString& programFolder() const { return programFolder_; }
    QString dataFolder() const;                     // programFolder + "base/"
    QString dataPath(const QString& fileName) const; // a file in the data folder
    QString programPath(const QString& name) const;  // a file beside the program

    // --- Shared state flags ---
    bool InsFlag = false;          // a code-allocating insert is under way
    bool UserDelFlag = false;      // a user's records are being deleted
    bool journalEditGuard = false; // journal records changed by the program: no dialog, no balance move
    bool entryEditMode = false;    // an entry dialog is open for editing
    bool subcategoryGuard = false; // subcategories changed by the program
    bool reportRunning = false;    // a report is being built
    bool loadFailed = false;       // nothing may be written

    QStringList accountFlagLines;
    QString loadError; // what failed when loadFailed is set

    // Loads the fourteen files in their fixed order, stopping at the first
    // failure (loadFailed), then the lines of nac.adb when the file exists.
    bool load();
    // Posts pending edits of every file-backed table (those that cannot be
    // posted are cancelled, so the rest is still saved).
    void merge();
    // The close: merge, then unless loadFailed save the fourteen tables in
    // order and nac.adb rebuilt from the accounts. The first failing save
    // ends the saving; later files keep their contents. Returns whether all
    // was written.
    bool saveAll();
    // An immediate save of one table to its own file; nothing while
    // loadFailed. Failures are ignored by the program: the result says.
    bool saveTable(Table& table);
    const char* fileOf(const Table& table);

    // --- Clock ---
    QDate today() const { return now().date(); }
    QDateTime now() const { return fixedNow_ ? *fixedNow_ : QDateTime::currentDateTime(); }
    void setNow(const QDateTime& now) { fixedNow_ = now; }
    void clearNow() { fixedNow_.reset(); }

private:
    void installCodeRules();

    QString programFolder_;
    std::optional<QDateTime> fixedNow_;
};

} // namespace velmora
