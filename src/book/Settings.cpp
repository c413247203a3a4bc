/*
 * Moves preferences between AppOptions, the rows of tbSets and the velmora.ini layout. At start
 * OptionsSetProcess re-seeds the today-based members and runs applyRows. That reads each row by
 * name through GetIniParam, stores it through the member-pointer tables, fires the matching hook
 * and reports the row to the rowApplied listeners. At close saveAtClose empties tbSets and runs
 * the collectors and binders so options reflect the controls; OptionsSaveProcess then writes one
 * row per settingRows entry through rowValue. LoadIni and SaveIni do the same for the plan tables'
 * sort orders in velmora.ini.
 */
#include "book/Settings.h"

#include "book/Book.h"
#include "book/SettingsRows.h"

#include <QLocale>
#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// Pairs a row name with the AppOptions member it maps to, so reading and writing share one table
// per value type.
struct BoolRow {
    const char* name;
    bool AppOptions::*member;
};
struct IntRow {
    const char* name;
    int AppOptions::*member;
};
struct TextRow {
    const char* name;
    QString AppOptions::*member;
};

// The rows that map straight onto one member.
constexpr BoolRow boolRows[] = {
    {"cbSaveFilters", &AppOptions::cbSaveFilters},
    {"cbShowTrue", &AppOptions::cbShowTrue},
    {"cbRCopy", &AppOptions::cbRCopy},
    {"cbRepSave", &AppOptions::cbRepSave},
    {"cbCheckUpdate", &AppOptions::cbCheckUpdate},
    {"ScbInPWD", &AppOptions::ScbInPWD},
    {"cbOutListAll", &AppOptions::cbOutListAll},
    {"cbInListAll", &AppOptions::cbInListAll},
    {"cbNoCredit", &AppOptions::cbNoCredit},
    {"cbAllCredit", &AppOptions::cbAllCredit},
    {"cbOutListFilter", &AppOptions::cbOutListFilter},
    {"cbInListFilter", &AppOptions::cbInListFilter},
    {"cbRepAllUsers", &AppOptions::cbRepAllUsers},
    {"IsSovetShow", &AppOptions::IsSovetShow},
    {"cbNoTableColor", &AppOptions::cbNoTableColor},
};
// Each name passed to intRow or sizeRow in applyRows must be listed here, because the lookup
// result is dereferenced without a check.
constexpr IntRow intRows[] = {
    {"seRCopy", &AppOptions::seRCopy},
    {"UserName", &AppOptions::UserName},
    {"seMonthOut", &AppOptions::seMonthOut},
    {"seMonthIn", &AppOptions::seMonthIn},
    {"seYearIn", &AppOptions::seYearIn},
    {"seYearOut", &AppOptions::seYearOut},
    {"LastUpdateDate", &AppOptions::LastUpdateDate},
    {"FormHeight", &AppOptions::FormHeight},
    {"FormWidth", &AppOptions::FormWidth},
    {"grdCounts.Height", &AppOptions::grdCountsHeight},
};
// Copied verbatim both ways. PWDIn and the date rows are absent because they need conversion,
// which is handled by name.
constexpr TextRow textRows[] = {
    {"eHost", &AppOptions::eHost}, {"eUser", &AppOptions::eUser},
    {"ePWD", &AppOptions::ePWD},   {"ePort", &AppOptions::ePort},
    {"cbRep", &AppOptions::cbRep}, {"eValName", &AppOptions::eValName},
    {"eVal", &AppOptions::eVal},   {"AvatarFN", &AppOptions::AvatarFN},
};

// Linear search against each entry's Latin-1 name. Null means absent, which lets rowValue fall
// through to the next table.
template <class Row, size_t N> const Row* findRow(const Row (&rows)[N], const QString& name) {
    for (const Row& r : rows)
        if (name == QLatin1String(r.name))
            return &r;
    return nullptr;
}

// The column index of a grid width row ("grdOutData-3" -> 3), -1 otherwise.
int columnOf(const QString& name, const QString& grid) {
    if (!name.startsWith(grid + QLatin1Char('-')))
        return -1;
    bool ok = false;
    // "grdOutData-3" gives 3. "grdOutData-x" fails toInt and gives -1, as does a name with another
    // prefix.
    const int c = name.mid(grid.size() + 1).toInt(&ok);
    return ok ? c : -1;
}

// The four values a row is written with; the ones it does not use hold the fillers.
IniParam rowValue(const AppOptions& o, const SettingRow& row) {
    // Starts from IniParam's own values, so only the slot for the row's kind is overwritten; e.g.
    // cbRCopy sets only PBool.
    IniParam v;
    const QString& n = row.name;
    // No name appears in more than one table, so the order of tests only matters in that the
    // tables come before the special names and grid prefixes.
    if (const BoolRow* b = findRow(boolRows, n)) {
        v.PBool = o.*(b->member);
    } else if (const IntRow* i = findRow(intRows, n)) {
        v.PInt = o.*(i->member);
    } else if (const TextRow* t = findRow(textRows, n)) {
        v.PStr = o.*(t->member);
    } else if (n == QLatin1String("PWDIn")) {
        v.PStr = scramblePassword(o.startPassword);
    } else if (n == QLatin1String("eRepDate1")) {
        v.PStr = settingsDateText(o.eRepDate1);
    } else if (n == QLatin1String("eRepDate2")) {
        v.PStr = settingsDateText(o.eRepDate2);
    } else if (n == QLatin1String("LastRCopyDate")) {
        v.PStr = settingsDateText(o.lastBackupDate);
    } else if (const int c = columnOf(n, QStringLiteral("grdOutData")); c >= 0) {
        v.PInt = o.grdOutData[size_t(c)];
    } else if (const int c2 = columnOf(n, QStringLiteral("grdInList")); c2 >= 0) {
        v.PInt = o.grdInList[size_t(c2)];
    }
    return v;
}

} // namespace

namespace {

// The system's short date format, with the year always in four digits so
// that a date read back never lands in another century.
QString shortDateFormat() {
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // Widens a two-digit year: "dd.MM.yy" becomes "dd.MM.yyyy". A format that already has yyyy is
    // left as it is.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

} // namespace

QString settingsDateText(const QDate& date) {
    // An invalid date is written as an empty text.
    return date.isValid() ? QLocale().toString(date, shortDateFormat()) : QString();
}

QDate settingsDateFromText(const QString& text) {
    // Uses the same widened format as writing, so text from settingsDateText parses back to the
    // same day.
    return QLocale().toDate(text.trimmed(), shortDateFormat());
}

// Options start from the book's today rather than the clock.
Settings::Settings(Book& book) : options(book.today()), book_(book) {}

void Settings::applied(const QString& row) {
    for (const auto& listener : hooks.rowApplied)
        if (listener)
            listener(row);
}

bool Settings::OptionsSetProcess(bool firstStart) {
    // The values that start at today take the book's today of this start.
    const AppOptions fresh(book_.today());
    options.seMonthOut = fresh.seMonthOut;
    options.seMonthIn = fresh.seMonthIn;
    options.seYearOut = fresh.seYearOut;
    options.seYearIn = fresh.seYearIn;
    options.eRepDate1 = fresh.eRepDate1;
    options.eRepDate2 = fresh.eRepDate2;
    options.lastBackupDate = fresh.lastBackupDate;
    // Stays true through every hook call made while applying, so handlers triggered by hooks can
    // tell a restore from a user change.
    loading = true;
    bool complete = true;
    // An exception of any type stops applying at that row. Rows already applied keep their values,
    // and loading is still cleared below.
    try {
        applyRows(firstStart);
    } catch (...) {
        // Settings that cannot be applied leave the rest as built.
        complete = false;
    }
    loading = false;
    return complete;
}

void Settings::applyRows(bool firstStart) {
    Table& sets = book_.tbSets;
    AppOptions& o = options;

    // Reads a row; when it exists the member takes its value and `then` runs.
    auto boolRow = [&](const char* name, const std::function<void()>& then = {}) {
        const QString n = QLatin1String(name);
        const IniParam p = GetIniParam(sets, n);
        // A missing row leaves the member as it is and returns false; callers use that result to
        // gate hooks.
        if (!p.found)
            return false;
        // The name must be in boolRows. `then` runs after the member is set, so a click hook sees
        // the restored value.
        o.*(findRow(boolRows, n)->member) = p.PBool;
        if (then)
            then();
        applied(n);
        return true;
    };
    auto intRow = [&](const char* name, int low, int high) {
        const QString n = QLatin1String(name);
        const IniParam p = GetIniParam(sets, n);
        if (!p.found)
            return false;
        // Out-of-range values are pulled into [low, high]: a stored seRCopy of 250 becomes 100,
        // and 0 becomes 1.
        o.*(findRow(intRows, n)->member) = std::clamp(p.PInt, low, high);
        applied(n);
        return true;
    };
    auto textRow = [&](const char* name) {
        const QString n = QLatin1String(name);
        const IniParam p = GetIniParam(sets, n);
        if (!p.found)
            return false;
        o.*(findRow(textRows, n)->member) = p.PStr;
        applied(n);
        return true;
    };
    // A window or grid size of 0 or less stands for the size as built.
    auto sizeRow = [&](const char* name, int design) {
        const QString n = QLatin1String(name);
        const IniParam p = GetIniParam(sets, n);
        if (!p.found)
            return;
        // A stored FormHeight of 0 or -5 gives 650, the design height; a positive value is kept.
        o.*(findRow(intRows, n)->member) = p.PInt > 0 ? p.PInt : design;
        applied(n);
    };
    // As the bounds -max..max this lets almost any stored int through; only INT_MIN is raised by
    // one.
    constexpr int anyInt = std::numeric_limits<int>::max();

    // cbSaveFilters is read first because it decides below whether the user and filter rows are
    // restored at all.
    boolRow("cbSaveFilters");
    boolRow("cbShowTrue");
    boolRow("cbRCopy");
    boolRow("cbRepSave");
    // Kept for the update timer further down, which starts only when this row existed, even though
    // cbCheckUpdate defaults to true.
    const bool updateRowExists = boolRow("cbCheckUpdate");
    intRow("LastUpdateDate", -anyInt, anyInt);
    intRow("seRCopy", 1, 100);
    if (o.cbSaveFilters && intRow("UserName", -anyInt, anyInt) && hooks.chooseUser)
        hooks.chooseUser(o.UserName);

    if (o.cbSaveFilters) {
        // Each click hook runs right after its own box is set and before the next box is restored.
        boolRow("cbOutListAll", hooks.cbOutListAllClick);
        boolRow("cbInListAll", hooks.cbInListAllClick);
        boolRow("cbNoCredit", hooks.cbNoCreditClick);
        boolRow("cbAllCredit", hooks.cbAllCreditClick);
        intRow("seMonthOut", 1, 12);
        intRow("seMonthIn", 1, 12);
        intRow("seYearIn", 1800, 2099);
        intRow("seYearOut", 1800, 2099);
        sizeRow("FormHeight", AppOptions::DesignFormHeight);
        sizeRow("FormWidth", AppOptions::DesignFormWidth);
        sizeRow("grdCounts.Height", AppOptions::DesignCountsGridHeight);
        boolRow("cbOutListFilter", hooks.cbOutListFilterClick);
        boolRow("cbInListFilter", hooks.cbInListFilterClick);
    }

    // Sections are hidden only when the ScbInPWD row exists and holds true.
    boolRow("ScbInPWD", [&] {
        if (o.ScbInPWD && hooks.hideSections)
            hooks.hideSections();
    });
    if (const IniParam p = GetIniParam(sets, QStringLiteral("PWDIn")); p.found) {
        o.startPassword = scramblePassword(p.PStr);
        applied(QStringLiteral("PWDIn"));
    }
    textRow("eHost");
    textRow("eUser");
    textRow("ePWD");
    textRow("ePort");
    // Needs both the option and the presence of its row, so a table without cbCheckUpdate starts
    // no timer.
    if (o.cbCheckUpdate && updateRowExists && hooks.startUpdateTimer)
        hooks.startUpdateTimer();
    boolRow("IsSovetShow");
    textRow("eValName");
    textRow("eVal");
    boolRow("cbNoTableColor");
    for (int c = 0; c < AppOptions::ExpenseGridColumns; ++c) {
        const QString n = QStringLiteral("grdOutData-%1").arg(c);
        // Only positive widths are taken. Zero or less leaves the column as it is, where 0 stands
        // for the design width.
        if (const IniParam p = GetIniParam(sets, n); p.found && p.PInt > 0) {
            o.grdOutData[size_t(c)] = p.PInt;
            applied(n);
        }
    }
    for (int c = 0; c < AppOptions::IncomeGridColumns; ++c) {
        const QString n = QStringLiteral("grdInList-%1").arg(c);
        if (const IniParam p = GetIniParam(sets, n); p.found && p.PInt > 0) {
            o.grdInList[size_t(c)] = p.PInt;
            applied(n);
        }
    }
    // Loads only when the row exists and names a file, resolved to a path beside the program.
    if (textRow("AvatarFN") && !o.AvatarFN.isEmpty() && hooks.loadAvatar)
        hooks.loadAvatar(book_.programPath(o.AvatarFN));

    // The first backup comes a full interval after the first start.
    o.lastBackupDate = book_.today();
    // On a first start the stored date is ignored and lastBackupDate stays today. Otherwise only a
    // found row that parses to a valid date replaces it.
    if (!firstStart) {
        const IniParam p = GetIniParam(sets, QStringLiteral("LastRCopyDate"));
        if (const QDate d = settingsDateFromText(p.PStr); p.found && d.isValid()) {
            o.lastBackupDate = d;
            applied(QStringLiteral("LastRCopyDate"));
        }
    }

    // Only cbRep and cbRepAllUsers are read here. The report dates restart at today, and the
    // eRepDate rows are never read back.
    if (o.cbRepSave) {
        textRow("cbRep");
        boolRow("cbRepAllUsers");
        o.eRepDate1 = book_.today();
        o.eRepDate2 = book_.today();
    }
}

void Settings::addCollector(std::function<void()> collect) {
    collectors_.push_back(std::move(collect));
}

void Settings::collect() {
    // Plain collectors run before binders, each group in registration order, so a binder sees what
    // the collectors wrote.
    for (const auto& c : collectors_)
        if (c)
            c();
    for (SettingsBinder* b : binders_)
        b->collect(*this);
}

void Settings::addBinder(SettingsBinder& binder) {
    binders_.push_back(&binder);
}

void Settings::removeBinder(SettingsBinder& binder) {
    // Removes every registration of this binder, including duplicates.
    std::erase(binders_, &binder);
}

void Settings::optionsChanged() {
    for (SettingsBinder* b : binders_)
        b->optionsChanged(*this);
}

void Settings::restoreBinders() {
    for (SettingsBinder* b : binders_)
        b->restore(*this);
}

void Settings::OptionsSaveProcess() {
    // All four value slots are written for every row; unused slots carry rowValue's fillers.
    for (const SettingRow& row : settingRows()) {
        const IniParam v = rowValue(options, row);
        SetIniParam(book_.tbSets, row.name, v.PInt, v.PStr, v.PBool, v.PReal);
    }
}

void Settings::saveAtClose() {
    Table& sets = book_.tbSets;
    // Emptied first, so no row from the earlier contents survives this write.
    sets.emptyTable();
    sets.setFiltered(false);
    // collect runs before the user lookup, so the first tbUs record's Code overrides any UserName
    // a collector set.
    collect();
    // The user chosen on the pages is the one the next start restores.
    Table& us = book_.tbUs;
    if (!us.isEmpty()) {
        // An empty tbUs or a null Code leaves options.UserName as collected.
        us.first();
        if (const Field code = us.field(u"Code"); !code.isNull())
            options.UserName = code.asInt();
    }
    OptionsSaveProcess();
}

} // namespace velmora

namespace velmora {

QString Settings::iniPath() const {
    return book_.programPath(QStringLiteral("velmora.ini"));
}

void Settings::LoadIni() {
    ini = readIniFile(iniPath());
    // Each plan table is tried on its own, so a bad order for one does not stop the other from
    // being applied.
    const std::pair<Table*, QString> orders[] = {{&book_.tbRashPlan, ini.tbRashPlanIndex},
                                                 {&book_.tbDohodPlan, ini.tbDohodPlanIndex}};
    for (const auto& [table, field] : orders) {
        try {
            // Only TableError is swallowed; any other exception leaves LoadIni with ini already
            // replaced.
            table->setIndexFieldNames(field);
        } catch (const TableError&) {
            // A hand-edited order naming no field keeps the order as built.
        }
    }
}

bool Settings::SaveIni() {
    // collect lets collectors and binders write into ini first. The two index names then come from
    // the tables and overwrite whatever a collector put there.
    collect();
    ini.tbRashPlanIndex = book_.tbRashPlan.indexFieldNames();
    ini.tbDohodPlanIndex = book_.tbDohodPlan.indexFieldNames();
    return writeIniFile(iniPath(), ini);
}

} // namespace velmora
