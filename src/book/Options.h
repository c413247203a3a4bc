#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace velmora {

// The program's preferences as the controls hold them: one member per row of
// the settings table, starting at the value a control has before any row is
// read. The settings rows are read into it at start and written from it at
// close; each subsystem reads its own members and copies its state back.
// Values that no built control owns simply pass through unchanged.
struct AppOptions {
    // Window and grid sizes as built.
    static constexpr int DesignFormHeight = 650;
    static constexpr int DesignFormWidth = 1055;
    static constexpr int DesignCountsGridHeight = 350;
    static constexpr int ExpenseGridColumns = 8;
    static constexpr int IncomeGridColumns = 7;

    // `today` gives the month and year spinners and the dates that start at today.
    explicit AppOptions(const QDate& today = QDate::currentDate());

    bool cbSaveFilters = true; // "Помнить фильтры"
    bool cbShowTrue = true;    // "Разрешить напоминания"
    bool cbRCopy = true;       // "Резервная копия каждые: "
    bool cbRepSave = true;     // "Помнить параметры отчета"
    bool cbCheckUpdate = true; // "Проверять обновление 1 раз в месяц"
    bool ScbInPWD = false;     // "Пароль при запуске программы"
    QString startPassword;     // kept scrambled in the row PWDIn
    int seRCopy = 7;           // backup interval, days 1..100
    int UserName = 1;          // Code of the chosen user

    bool cbOutListAll = true;
    bool cbInListAll = true;
    bool cbNoCredit = false;
    bool cbAllCredit = true;
    int seMonthOut = 1;
    int seMonthIn = 1;
    int seYearIn = 2000;
    int seYearOut = 2000;
    bool cbOutListFilter = false;
    bool cbInListFilter = false;

    QString eHost;
    QString eUser;
    QString ePWD;
    QString ePort;

    QString cbRep;
    bool cbRepAllUsers = false;
    QDate eRepDate1;
    QDate eRepDate2;

    QDate lastBackupDate; // LastRCopyDate
    bool IsSovetShow = true;
    int LastUpdateDate = -1; // whole days since 30.12.1899; -1 = never checked

    QString eValName;
    QString eVal;
    bool cbNoTableColor = false;

    int FormHeight = DesignFormHeight;
    int FormWidth = DesignFormWidth;
    int grdCountsHeight = DesignCountsGridHeight;
    QString AvatarFN;
    // 0 = the design width of that column.
    std::array<int, ExpenseGridColumns> grdOutData{};
    std::array<int, IncomeGridColumns> grdInList{};

    bool operator==(const AppOptions&) const = default;
};

// The mailbox defaults shown before any row is read.
inline constexpr const char16_t* DefaultMailHost = u"pop.mail.ru";
inline constexpr const char16_t* DefaultMailUser = u"User";
inline constexpr const char16_t* DefaultMailPassword = u"****";
inline constexpr const char16_t* DefaultMailPort = u"110";

// What one settings row holds.
enum class SettingKind { Bool, Integer, Text };

// Rows that are restored only when an option is on.
enum class SettingGate {
    None,
    Filters, // "Помнить фильтры"
    Report,  // "Помнить параметры отчета"
};

struct SettingRow {
    QString name;
    SettingKind kind;
    SettingGate gate;
};

// Every settings row in the order it is written.
const std::vector<SettingRow>& settingRows();

} // namespace velmora
