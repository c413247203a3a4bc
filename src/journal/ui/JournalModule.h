#pragma once

#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "journal/ui/JournalPageWidget.h"
#include "journal/ui/QtEntryDialogs.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace velmora {

class Settings;
class TMainForm;
class UserChoice;

// The two journals of one main window with their pages and dialogs. Lives
// as long as the window.
class JournalModule : public QObject {
    Q_OBJECT
public:
    JournalModule(TMainForm& form, UserChoice* choice, Settings* settings);
    ~JournalModule() override;

    ExpenseJournal& expenses() { return expenses_; }
    IncomeJournal& incomes() { return incomes_; }
    EntryDialogs& dialogs() { return dialogs_; }
    JournalPageWidget* expensePage() const { return expensePage_; }
    JournalPageWidget* incomePage() const { return incomePage_; }

    // "Показать совет" on both pages; the tips of the day set it.
    std::function<void()> showTip;

    // GetCurMonthRSum and GetCurMonthGSum, shown on the pages.
    void computeMonthTotals();

private:
    void bindSettings(Settings& settings);
    void showState();

    TMainForm& form_;
    QtEntryDialogs dialogs_;
    ExpenseJournal expenses_;
    IncomeJournal incomes_;
    QPointer<JournalPageWidget> expensePage_;
    QPointer<JournalPageWidget> incomePage_;
};

// Builds the journals for `form` and puts their pages on tsList and tsInList.
// The shared user choice and the settings come from the users-and-settings
// part of the window when it is there.
JournalModule* installJournals(TMainForm& form);

} // namespace velmora
