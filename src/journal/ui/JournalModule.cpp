#include "journal/ui/JournalModule.h"

#include "app/Settings.h"
#include "app/UserChoice.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsPageWiring.h"
#include "journal/ui/JournalPageWidget.h"
#include "store/ui/TableGrid.h"

namespace velmora {

JournalModule::JournalModule(TMainForm& form, UserChoice* choice, Settings* settings)
    : QObject(&form), form_(form), dialogs_(form.ui(), &form),
      expenses_(form.book(), form.ui(), dialogs_), incomes_(form.book(), form.ui(), dialogs_) {
    setObjectName(QStringLiteral("JournalModule"));
    Book& book = form.book();
    expensePage_ =
        new JournalPageWidget(JournalPageWidget::Kind::Expense, expenses_, book, form.ui(), choice);
    incomePage_ =
        new JournalPageWidget(JournalPageWidget::Kind::Income, incomes_, book, form.ui(), choice);
    for (JournalPageWidget* page : {expensePage_.data(), incomePage_.data()}) {
        page->showTip = [this] {
            if (showTip)
                showTip();
            else if (form_.hooks().showTipOfDay)
                form_.hooks().showTipOfDay();
        };
    }
    expensePage_->showHelp = [&form] { form.openHelpPage(1); };
    incomePage_->showHelp = [&form] { form.openHelpPage(2); };
    form.setPageContent(QStringLiteral("tsList"), expensePage_);
    form.setPageContent(QStringLiteral("tsInList"), incomePage_);

    ShellHooks& hooks = form.hooks();
    hooks.setJournalMonths = [this](const QDate& today) {
        // As the spinners do: a changed month or year unchecks "Фильтровать".
        for (JournalPage* page :
             {static_cast<JournalPage*>(&expenses_), static_cast<JournalPage*>(&incomes_)}) {
            if (page->month != today.month())
                page->setMonth(today.month());
            if (page->year != today.year())
                page->setYear(today.year());
        }
        showState();
    };
    hooks.computeMonthTotals = [this] { computeMonthTotals(); };
    if (settings)
        bindSettings(*settings);
}

JournalModule::~JournalModule() {
    // The pages refer to the journals: they go first when still there.
    delete expensePage_.data();
    delete incomePage_.data();
}

void JournalModule::computeMonthTotals() {
    expenses_.updateMonthTotal();
    incomes_.updateMonthTotal();
    showState();
}

void JournalModule::showState() {
    if (expensePage_)
        expensePage_->syncFromPage();
    if (incomePage_)
        incomePage_->syncFromPage();
}

// The filter boxes, months, years, base currency, colours and column
// widths are settings rows: restored at start, collected at close.
void JournalModule::bindSettings(Settings& settings) {
    AppOptions& o = settings.options;
    OptionsHooks& h = settings.hooks;
    h.cbOutListAllClick = [this, &o] {
        expenses_.setAllUsers(o.cbOutListAll);
        showState();
    };
    h.cbInListAllClick = [this, &o] {
        incomes_.setAllUsers(o.cbInListAll);
        showState();
    };
    h.cbOutListFilterClick = [this, &o] {
        expenses_.setByMonth(o.cbOutListFilter);
        showState();
    };
    h.cbInListFilterClick = [this, &o] {
        incomes_.setByMonth(o.cbInListFilter);
        showState();
    };
    h.rowApplied.push_back([this, &o](const QString& row) {
        if (row == QLatin1String("seMonthOut"))
            expenses_.month = o.seMonthOut;
        else if (row == QLatin1String("seYearOut"))
            expenses_.year = o.seYearOut;
        else if (row == QLatin1String("seMonthIn"))
            incomes_.month = o.seMonthIn;
        else if (row == QLatin1String("seYearIn"))
            incomes_.year = o.seYearIn;
        else if (row == QLatin1String("eVal")) {
            if (!o.eVal.isEmpty())
                expenses_.baseCurrency = incomes_.baseCurrency = o.eVal;
        } else if (row == QLatin1String("cbNoTableColor"))
            expenses_.noTableColors = incomes_.noTableColors = o.cbNoTableColor;
        else if (row.startsWith(QLatin1String("grdOutData-")) && expensePage_) {
            std::vector<int> widths(o.grdOutData.begin(), o.grdOutData.end());
            std::vector<int> current = expensePage_->grid()->columnWidths();
            for (size_t c = 0; c < widths.size() && c < current.size(); ++c)
                if (widths[c] <= 0)
                    widths[c] = current[c];
            expensePage_->grid()->setColumnWidths(widths);
        } else if (row.startsWith(QLatin1String("grdInList-")) && incomePage_) {
            std::vector<int> widths(o.grdInList.begin(), o.grdInList.end());
            std::vector<int> current = incomePage_->grid()->columnWidths();
            for (size_t c = 0; c < widths.size() && c < current.size(); ++c)
                if (widths[c] <= 0)
                    widths[c] = current[c];
            incomePage_->grid()->setColumnWidths(widths);
        } else {
            return;
        }
        showState();
    });
    settings.addCollector([this, &o] {
        o.cbOutListAll = expenses_.allUsers;
        o.cbOutListFilter = expenses_.byMonth;
        o.seMonthOut = expenses_.month;
        o.seYearOut = expenses_.year;
        o.cbInListAll = incomes_.allUsers;
        o.cbInListFilter = incomes_.byMonth;
        o.seMonthIn = incomes_.month;
        o.seYearIn = incomes_.year;
        if (expensePage_) {
            const std::vector<int> w = expensePage_->grid()->columnWidths();
            for (size_t c = 0; c < w.size() && c < o.grdOutData.size(); ++c)
                o.grdOutData[c] = w[c];
        }
        if (incomePage_) {
            const std::vector<int> w = incomePage_->grid()->columnWidths();
            for (size_t c = 0; c < w.size() && c < o.grdInList.size(); ++c)
                o.grdInList[c] = w[c];
        }
    });
}

JournalModule* installJournals(TMainForm& form) {
    auto* parts = form.findChild<UsersAndSettings*>(QStringLiteral("UsersAndSettings"));
    return new JournalModule(form, parts ? &parts->userChoice : nullptr,
                             parts ? &parts->settings : nullptr);
}

} // namespace velmora
