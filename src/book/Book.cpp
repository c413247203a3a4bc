/*
 * Ties the table files and nac.adb together into one saved book. load first lets BookCommit
 * recover an interrupted save, then loads each table in files() order and checks its stamp against
 * the commit record. For each table it remembers what was read (saved_), and it also remembers the
 * flag lines. saveAll and saveTable both go through commitChanges, which collects the tables
 * changedSinceSaved reports, any forced table, and nac.adb when its lines differ. It commits them
 * together and updates saved_, savedFlagLines_ and the generation only after the commit succeeds.
 */
#include "book/Book.h"

#include "book/AccountFlags.h"
#include "book/ChangeLog.h"
#include "store/AtomicFile.h"
#include "store/BookCommit.h"
#include "store/CodeAllocation.h"
#include "store/TableFile.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

// cleanPath drops a trailing separator (a root keeps its own), so exactly one '/' ends up appended
// and every later path joins by plain concatenation.
Book::Book(const QString& programFolder) : programFolder_(QDir::cleanPath(programFolder)) {
    if (!programFolder_.endsWith(QLatin1Char('/')))
        programFolder_ += QLatin1Char('/');
    installCodeRules();
    changeLog_ = std::make_unique<ChangeLog>(*this);
}

Book::~Book() = default;

QString Book::dataFolder() const {
    return programFolder_ + QStringLiteral("base/");
}

QString Book::dataPath(const QString& fileName) const {
    return dataFolder() + fileName;
}

QString Book::programPath(const QString& name) const {
    return programFolder_ + name;
}

void Book::installCodeRules() {
    // The common rule; the owners of the tables add their own defaults and
    // conditions on top of it when they install their handlers.
    for (Table* t : {&tbCat, &tbInData, &tbUsers, &tbCounts, &tbInList, &tbCrList, &tbIC, &tbShow, &tbRashPlan,
                     &tbDohodPlan})
        installCodeAllocation(*t, InsFlag);
    // tbRash and tbCredit pass the options {true, no hook}; the other tables take the default, and
    // the subcategory handler below passes false with a hook.
    installCodeAllocation(tbRash, InsFlag, {true, {}});
    installCodeAllocation(tbCredit, InsFlag, {true, {}});
    // A subcategory belongs to the current category and takes its colour.
    tbUnCat.afterInsert = [this](Table& t) {
        // Nothing is filled in while the program itself allocates (InsFlag), or when there is no
        // current category with a Code to attach the subcategory to.
        if (InsFlag || tbCat.isEmpty() || tbCat.field(u"Code").isNull())
            return;
        const int cat = tbCat.field(u"Code").asInt();
        const int color = tbCat.field(u"Color").asInt();
        // subcategoryGuard is set only around the allocation and then restored to its earlier
        // value, so an outer guard that was already set stays set.
        const bool guard = subcategoryGuard;
        subcategoryGuard = true;
        allocateCode(t, InsFlag, {false, [cat, color](Table& sub) {
                                      sub.field(u"Cat").setInt(cat);
                                      sub.field(u"Color").setInt(color);
                                  }});
        subcategoryGuard = guard;
    };
}

namespace {

const QString FlagFile = QStringLiteral("nac.adb");

QStringList bookFileNames(Tables& tables) {
    QStringList names;
    for (const Tables::FileEntry& f : tables.files())
        names << QString::fromLatin1(f.file);
    // The flag file is part of every commit's file list, after the tables.
    return names << FlagFile;
}

// nac.adb as writeAccountFlagFile writes it: each line ended by LF.
QByteArray flagFileBytes(const QStringList& lines) {
    QByteArray data;
    for (const QString& l : lines)
        data += l.toUtf8() + '\n';
    return data;
}

// Gives a save's number for the mismatch message; a stamp for which generationOf yields 0 shows as
// "?".
QString saveNumber(const QString& stamp) {
    const quint64 generation = BookCommit::generationOf(stamp);
    return generation ? QString::number(generation) : QStringLiteral("?");
}

} // namespace

bool Book::load() {
    loadFailed = false;
    loadError.clear();
    saved_ = {};
    savedFlagLines_.reset();
    std::optional<BookCommit::Record> record;
    try {
        // A recovery failure sets loadFailed, so the loop below loads no table.
        record = BookCommit::recover(dataFolder(), bookFileNames(*this));
    } catch (const TableError& e) {
        loadFailed = true;
        loadError = e.message();
    }
    // Without a record the generation is 0 and no stamps are compared.
    generation_ = record ? record->generation : 0;
    const auto all = files();
    for (size_t i = 0; i < all.size() && !loadFailed; ++i) {
        const QString file = QString::fromLatin1(all[i].file);
        const QString path = dataPath(file);
        try {
            const tablefile::FileFacts facts = tablefile::load(*all[i].table, path);
            if (record) {
                const auto expected = record->stamps.find(file);
                // A file absent from the record is accepted; a file whose stamp differs comes from
                // another save and fails the load.
                if (expected != record->stamps.end() && expected->second != facts.stamp)
                    throw TableError(
                        QStringLiteral("Не удалось загрузить %1: файл из другого сохранения "
                                       "книги (сохранение %2, а остальные файлы из сохранения %3)")
                            .arg(path, saveNumber(facts.stamp), saveNumber(expected->second)));
            }
            // A load that gave no checksum leaves the state unknown, so the next save writes that
            // table.
            saved_[i] = {!facts.checksum.isEmpty(), all[i].table->changeCount(), facts.checksum};
        } catch (const TableError& e) {
            loadFailed = true;
            loadError = e.message();
        }
    }
    // The flag lines are read even after a failed load; if nac.adb is missing, savedFlagLines_
    // stays empty, which compares unequal to any lines, so the next saveAll writes the file.
    accountFlagLines.clear();
    if (const auto lines = readAccountFlagFile(dataPath(FlagFile))) {
        accountFlagLines = *lines;
        savedFlagLines_ = *lines;
    }
    return !loadFailed;
}

void Book::merge() {
    for (const FileEntry& f : files()) {
        // Posting is tried first; a table still not in Browse afterwards has its edit cancelled,
        // so it cannot hold back the save.
        f.table->checkBrowseMode();
        if (f.table->state() != Table::State::Browse)
            f.table->cancel();
    }
}

void Book::forgetSavedState() {
    saved_ = {};
    savedFlagLines_.reset();
}

bool Book::changedSinceSaved(size_t index) {
    // An unknown state or a vanished file means the table must be written, and an unchanged change
    // counter means it need not be; otherwise the content checksum decides.
    SavedState& s = saved_[index];
    const Table& table = *files()[index].table;
    if (!s.known)
        return true;
    // A file that went away while the program ran is written again.
    if (!QFileInfo::exists(dataPath(QString::fromLatin1(files()[index].file))))
        return true;
    if (table.changeCount() == s.changeCount)
        return false;
    // Edited and put back as it was (the settings are rewritten at every
    // close): the same values need no new file.
    if (tablefile::contentChecksum(table) != s.checksum)
        return true;
    // When the content is equal, the stored counter catches up, so the checksum is not computed
    // again until the next edit.
    s.changeCount = table.changeCount();
    return false;
}

bool Book::commitChanges(const Table* always, bool withFlags) {
    saveErrorFile.clear();
    saveErrorReason.clear();
    try {
        BookCommit commit(dataFolder(), bookFileNames(*this));
        std::vector<std::pair<size_t, QString>> written;
        const auto all = files();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].table == always || changedSinceSaved(i))
                // The settings hold the mailbox password: for the owner's eyes only.
                written.emplace_back(i, commit.addTable(*all[i].table,
                                                        QString::fromLatin1(all[i].file),
                                                        all[i].table == &tbSets));
        // saveTable passes false, so only saveAll ever writes nac.adb.
        const bool flags = withFlags && savedFlagLines_ != accountFlagLines;
        if (flags)
            commit.addText(FlagFile, flagFileBytes(accountFlagLines));
        // Whether anything was added is taken before commit(); a commit with nothing added leaves
        // the generation and the change log untouched.
        const bool wrote = !commit.empty();
        commit.commit();
        if (wrote)
            generation_ = BookCommit::generationOf(commit.stamp());
        // saved_ is updated only after commit() returns, so a throw leaves every table still
        // counted as changed for the next attempt.
        for (const auto& [i, checksum] : written)
            saved_[i] = {true, all[i].table->changeCount(), checksum};
        if (flags)
            savedFlagLines_ = accountFlagLines;
        if (wrote)
            changeLog_->bookSaved();
        return true;
    } catch (const SaveError& e) {
        saveErrorFile = e.path();
        saveErrorReason = e.reason();
    } catch (const TableError& e) {
        // A TableError that is not a SaveError is reported against the commit record file.
        saveErrorFile = QString::fromLatin1(BookCommit::RecordName);
        saveErrorReason = e.message();
    }
    return false;
}

bool Book::saveAll() {
    merge();
    if (loadFailed)
        return false;
    // The flag lines are rebuilt after merge has posted pending edits, just before the commit.
    accountFlagLines = prepareNACount(tbCounts);
    return commitChanges(nullptr, true);
}

const char* Book::fileOf(const Table& table) {
    for (const FileEntry& f : files())
        if (f.table == &table)
            return f.file;
    return nullptr;
}

bool Book::saveTable(Table& table) {
    if (loadFailed)
        return false;
    // A table with no entry in files() cannot be saved on its own.
    if (!fileOf(table))
        return false;
    table.checkBrowseMode();
    return commitChanges(&table, false);
}

} // namespace velmora
