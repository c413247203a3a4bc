#pragma once

#include "book/Options.h"
#include "book/SettingsIni.h"
#include "book/SettingsBinder.h"

#include <QString>
#include <functional>
#include <vector>

namespace velmora {

class Book;

// The places where applying the settings at start reaches into the pages.
// Every member is optional; an empty one does nothing.
struct OptionsHooks {
    // The filter boxes' own click handlers, run right after each box has
    // been restored so that the journals and credits are filtered by it.
    std::function<void()> cbOutListAllClick;
    std::function<void()> cbInListAllClick;
    std::function<void()> cbNoCreditClick;
    std::function<void()> cbAllCreditClick;
    std::function<void()> cbOutListFilterClick;
    std::function<void()> cbInListFilterClick;
    // The chosen user was restored (the code of UserName).
    std::function<void(int code)> chooseUser;
    // A start-up password is on: the sections stay hidden until it is given.
    std::function<void()> hideSections;
    // The monthly update check is on and its row exists.
    std::function<void()> startUpdateTimer;
    // The avatar picture to show, a path beside the program.
    std::function<void(const QString& path)> loadAvatar;
    // After each row has been applied, for owners that follow rows by name;
    // also when the user changes the option on the options page.
    std::vector<std::function<void(const QString& row)>> rowApplied;
};

// The settings rows of the table tbSets and the options they hold: read at
// start (OptionsSetProcess), written at close (OptionsSaveProcess).
class Settings {
public:
    explicit Settings(Book& book);

    Book& book() { return book_; }
    AppOptions options;
    OptionsHooks hooks;
    // Set while the rows are being applied at start, so that handlers of
    // restored controls (the start-up password box) stay quiet.
    bool loading = false;

    // Applies the rows in their start-up order. An error stops the rest
    // silently: the result says whether every row was applied.
    bool OptionsSetProcess(bool firstStart);

    // Owners copy their controls' state into `options` and `ini` before they are written.
    void addCollector(std::function<void()> collect);
    void collect();

    // A subsystem's stored options: restored by restoreBinders() once the
    // rows and velmora.ini are read, collected with the rest before they are
    // written. The binder must outlive the settings or be removed.
    void addBinder(SettingsBinder& binder);
    void removeBinder(SettingsBinder& binder);
    void restoreBinders();
    // Tells every binder that the user changed an option on the options page.
    void optionsChanged();
    // Writes every row, in the table's order, into tbSets.
    void OptionsSaveProcess();
    // The close: empty the table, gather the controls' state, write every row.
    void saveAtClose();

    // The plans page layout of velmora.ini beside the program.
    IniLayout ini;
    QString iniPath() const;
    // Reads velmora.ini (defaults when it is missing) and orders the plan
    // tables by its index field names; an order the tables cannot take is skipped.
    void LoadIni();
    // Writes velmora.ini with the plan tables' current orders.
    bool SaveIni();

private:
    void applyRows(bool firstStart);
    void applied(const QString& row);

    Book& book_;
    std::vector<std::function<void()>> collectors_;
    std::vector<SettingsBinder*> binders_;
};

// Dates in the settings rows are written as the system's short date text.
QString settingsDateText(const QDate& date);
QDate settingsDateFromText(const QString& text); // invalid when the text is no date

} // namespace velmora
