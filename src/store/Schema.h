#pragma once

#include "store/Table.h"

#include <array>

namespace velmora {

// The sixteen tables of a book with their fields, lookups, initial orders
// and filter flags. Fourteen of them have a file in the data folder.
struct Tables {
    Tables();
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    Table tbCat{QStringLiteral("tbCat")};
    Table tbUnCat{QStringLiteral("tbUnCat")};
    Table tbInData{QStringLiteral("tbInData")};
    Table tbUsers{QStringLiteral("tbUsers")};
    Table tbCounts{QStringLiteral("tbCounts")};
    Table tbInList{QStringLiteral("tbInList")};
    Table tbRash{QStringLiteral("tbRash")};
    Table tbCredit{QStringLiteral("tbCredit")};
    Table tbCrList{QStringLiteral("tbCrList")};
    Table tbIC{QStringLiteral("tbIC")};
    Table tbShow{QStringLiteral("tbShow")};
    Table tbSets{QStringLiteral("tbSets")};
    Table tbRashPlan{QStringLiteral("tbRashPlan")};
    Table tbDohodPlan{QStringLiteral("tbDohodPlan")};
    Table tbUs{QStringLiteral("tbUs")};
    Table tbMail{QStringLiteral("tbMail")};

    struct FileEntry {
        Table* table;
        const char* file;
    };
    static constexpr int FileCount = 14;
    // The file-backed tables in load (and save) order.
    std::array<FileEntry, FileCount> files();
    Table* byName(QStringView name);
};

// The text shown for a bool field in the grids.
QString yesNoText(bool value);

} // namespace velmora
