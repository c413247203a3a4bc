#pragma once

#include "credit/CreditSettings.h"
#include "credit/Credits.h"
#include "credit/Loans.h"
#include "credit/Reminders.h"
#include "credit/ui/CreditPage.h"
#include "credit/ui/QtCreditDialogs.h"
#include "credit/ui/RemindersGroup.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace velmora {

struct ModuleContext;

// Credits, debts, loans and reminders of one main window with their page,
// the reminders group of the options page and the start-up warnings.
class CreditModule : public QObject {
    Q_OBJECT
public:
    CreditModule(ModuleContext& ctx, std::function<void()> showCreditPage, QObject* parent);
    ~CreditModule() override;

    Credits& credits() { return credits_; }
    Loans& loans() { return loans_; }
    Reminders& reminders() { return reminders_; }
    CreditPage* page() const { return page_; }
    RemindersGroup* remindersGroup() const { return remindersGroup_; }

    // ShowInfoRun with the option "Разрешить напоминания".
    void showReminders();

private:
    class PageSync;

    ModuleContext& ctx_;
    std::function<void()> showCreditPage_;
    QtCreditDialogs dialogs_;
    Credits credits_;
    Loans loans_;
    Reminders reminders_;
    CreditSettings settingsBinder_;
    std::unique_ptr<PageSync> pageSync_;
    QPointer<CreditPage> page_;
    QPointer<RemindersGroup> remindersGroup_;
    int choiceListener_ = 0;
};

// Builds the credits module, puts its page on tsCredit and its reminders on
// the options page, and answers the start's reminders hook. `showCreditPage`
// selects the section of "Кредит/Долги" as its button does.
CreditModule* installCredits(ModuleContext& ctx, std::function<void()> showCreditPage);

} // namespace velmora
