#pragma once

#include "journal/ExpenseJournal.h"
#include "journal/IncomeJournal.h"
#include "journal/JournalSettings.h"
#include "journal/ui/JournalPageWidget.h"
#include "journal/ui/QtEntryDialogs.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace velmora {

class Settings;
class UserChoice;
struct ModuleContext;

// The two journals of one main window with their pages and dialogs. Lives
// as long as the window.
class JournalModule : public QObject {
    Q_OBJECT
public:
    JournalModule(ModuleContext& ctx, QObject* parent);
    ~JournalModule() override;

    ExpenseJournal& expenses() { return expenses_; }
    IncomeJournal& incomes() { return incomes_; }
    EntryDialogs& dialogs() { return dialogs_; }
    JournalPageWidget* expensePage() const { return expensePage_; }
    JournalPageWidget* incomePage() const { return incomePage_; }

    // GetCurMonthRSum and GetCurMonthGSum, shown on the pages.
    void computeMonthTotals();

private:
    class GridWidths;
    void showState();

    ModuleContext& ctx_;
    QtEntryDialogs dialogs_;
    ExpenseJournal expenses_;
    IncomeJournal incomes_;
    JournalSettings settingsBinder_;
    std::unique_ptr<GridWidths> widths_;
    QPointer<JournalPageWidget> expensePage_;
    QPointer<JournalPageWidget> incomePage_;
};

// Builds the journals and puts their pages on tsList and tsInList. Provides
// ExpenseJournal, IncomeJournal and EntryDialogs to the modules after it.
JournalModule* installJournals(ModuleContext& ctx);

} // namespace velmora
