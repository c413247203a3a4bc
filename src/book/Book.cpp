#include "book/Book.h"

#include "book/AccountFlags.h"
#include "store/CodeAllocation.h"
#include "store/TableFile.h"

#include <QDir>

namespace velmora {

Book::Book(const QString& programFolder) : programFolder_(QDir::cleanPath(programFolder)) {
    if (!programFolder_.endsWith(QLatin1Char('/')))
        programFolder_ += QLatin1Char('/');
    installCodeRules();
}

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
    installCodeAllocation(tbRash, InsFlag, {true, {}});
    installCodeAllocation(tbCredit, InsFlag, {true, {}});
    // A subcategory belongs to the current category and takes its colour.
    tbUnCat.afterInsert = [this](Table& t) {
        if (InsFlag || tbCat.isEmpty() || tbCat.field(u"Code").isNull())
            return;
        const int cat = tbCat.field(u"Code").asInt();
        const int color = tbCat.field(u"Color").asInt();
        const bool guard = subcategoryGuard;
        subcategoryGuard = true;
        allocateCode(t, InsFlag, {false, [cat, color](Table& sub) {
                                      sub.field(u"Cat").setInt(cat);
                                      sub.field(u"Color").setInt(color);
                                  }});
        subcategoryGuard = guard;
    };
}

bool Book::load() {
    loadFailed = false;
    loadError.clear();
    for (const FileEntry& f : files()) {
        try {
            tablefile::load(*f.table, dataPath(QString::fromLatin1(f.file)));
        } catch (const TableError& e) {
            loadFailed = true;
            loadError = e.message();
            break;
        }
    }
    accountFlagLines.clear();
    if (const auto lines = readAccountFlagFile(dataPath(QStringLiteral("nac.adb"))))
        accountFlagLines = *lines;
    return !loadFailed;
}

void Book::merge() {
    for (const FileEntry& f : files()) {
        f.table->checkBrowseMode();
        if (f.table->state() != Table::State::Browse)
            f.table->cancel();
    }
}

bool Book::saveAll() {
    merge();
    if (loadFailed)
        return false;
    for (const FileEntry& f : files()) {
        try {
            // The settings hold the mailbox password: for the owner's eyes only.
            tablefile::save(*f.table, dataPath(QString::fromLatin1(f.file)), f.table == &tbSets);
        } catch (const TableError&) {
            return false;
        }
    }
    accountFlagLines = prepareNACount(tbCounts);
    return writeAccountFlagFile(dataPath(QStringLiteral("nac.adb")), accountFlagLines);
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
    const char* file = fileOf(table);
    if (!file)
        return false;
    table.checkBrowseMode();
    try {
        tablefile::save(table, dataPath(QString::fromLatin1(file)), &table == &tbSets);
    } catch (const TableError&) {
        return false;
    }
    return true;
}

} // namespace velmora
