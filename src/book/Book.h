#pragma once

#include "store/Schema.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace velmora {

class ChangeLog;

// Owns every table of the household's book, the flags the handlers consult
// while the program itself acts, the paths, and a clock that tests can set.
class Book : public Tables {
public:
    // `programFolder` is the folder holding the program; a separator is appended.
    explicit Book(const QString& programFolder);
    ~Book();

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
    QString loadError; // what failed when loadFailed is set: the file and the reason
    // The last failed save: the file that could not be written and why.
    QString saveErrorFile;
    QString saveErrorReason;

    // Finishes (or undoes) a save that a crash cut short, then loads the
    // fourteen files in their fixed order, stopping at the first failure
    // (loadFailed), then the lines of nac.adb when the file exists. Files
    // that do not come from one save of the book are a failure too.
    bool load();
    // Posts pending edits of every file-backed table (those that cannot be
    // posted are cancelled, so the rest is still saved).
    void merge();
    // The close: merge, then unless loadFailed write every table changed
    // since it was loaded or saved, and nac.adb rebuilt from the accounts,
    // as one save: either all of them are replaced or none is. Returns
    // whether it was written; saveErrorFile and saveErrorReason say why not.
    bool saveAll();
    // An immediate save of one table to its own file, together with every
    // other table changed since its last save, so that the files on disk
    // always belong together; nothing while loadFailed. Failures are
    // ignored by the program: the result says.
    bool saveTable(Table& table);
    const char* fileOf(const Table& table);
    // Every table counts as changed: the next save writes all of them.
    void forgetSavedState();
    // The number of the save the files on disk come from (0 before any).
    quint64 savedGeneration() const { return generation_; }
    // The log of the changes made since that save (base/changes.log).
    ChangeLog& changeLog() { return *changeLog_; }

    // --- Clock ---
    QDate today() const { return now().date(); }
    QDateTime now() const { return fixedNow_ ? *fixedNow_ : QDateTime::currentDateTime(); }
    void setNow(const QDateTime& now) { fixedNow_ = now; }
    void clearNow() { fixedNow_.reset(); }

private:
    void installCodeRules();
    bool changedSinceSaved(size_t index);
    // Writes the changed tables (and `always`, and nac.adb when asked) as
    // one save of the book.
    bool commitChanges(const Table* always, bool withFlags);

    // What each file-backed table held when it was last loaded or saved.
    struct SavedState {
        bool known = false;
        uint64_t changeCount = 0;
        QString checksum;
    };
    std::array<SavedState, FileCount> saved_{};
    std::optional<QStringList> savedFlagLines_;

    QString programFolder_;
    std::optional<QDateTime> fixedNow_;
    quint64 generation_ = 0;
    std::unique_ptr<ChangeLog> changeLog_;
};

} // namespace velmora
