/*
 * Wires the expense and income journals of one main window into the shell. It builds their pages,
 * registers the journals and the entry dialogs as services, hooks the shell's month and total
 * callbacks, and adds two settings binders. The journal binder is added before GridWidths, and
 * restored grid widths are laid over the widths the pages were built with. showState pushes
 * journal state into both pages whenever something outside their controls changes it.
 */
#include "journal/ui/JournalModule.h"

#include "book/Settings.h"
#include "book/ShellHooks.h"
#include "book/UserChoice.h"
#include "book/ui/ModuleContext.h"
#include "journal/ui/JournalPageWidget.h"
#include "store/ui/TableGrid.h"

namespace velmora {

// The column widths of both grids, kept in the settings rows (a stored
// width of 0 keeps the column as built); it runs after the journals' own
// binder, so the pages then show what was restored.
class JournalModule::GridWidths : public SettingsBinder {
public:
    explicit GridWidths(JournalModule& module) : module_(module) {}

    void restore(const Settings& settings) override {
        const AppOptions& o = settings.options;
        apply(module_.expensePage_, std::vector<int>(o.grdOutData.begin(), o.grdOutData.end()));
        apply(module_.incomePage_, std::vector<int>(o.grdInList.begin(), o.grdInList.end()));
        module_.showState(); // the restored filter bars reach the controls
    }
    void optionsChanged(const Settings&) override { module_.showState(); }
    void collect(Settings& settings) override {
        AppOptions& o = settings.options;
        store(module_.expensePage_, o.grdOutData.data(), o.grdOutData.size());
        store(module_.incomePage_, o.grdInList.data(), o.grdInList.size());
    }

private:
    static void apply(JournalPageWidget* page, std::vector<int> widths) {
        if (!page)
            return;
        const std::vector<int> current = page->grid()->columnWidths();
        // Stored widths of {0, 150} over current widths of {130, 105} give {130, 150}. Stored
        // entries beyond the grid's current column count are passed on unchanged.
        for (size_t c = 0; c < widths.size() && c < current.size(); ++c)
            if (widths[c] <= 0)
                widths[c] = current[c];
        page->grid()->setColumnWidths(widths);
    }
    // At most n widths are copied, so the fixed-size settings arrays are never overrun. Slots past
    // the grid's column count keep their old values.
    static void store(JournalPageWidget* page, int* out, size_t n) {
        if (!page)
            return;
        const std::vector<int> w = page->grid()->columnWidths();
        for (size_t c = 0; c < w.size() && c < n; ++c)
            out[c] = w[c];
    }

    JournalModule& module_;
};

// Members initialise in declaration order, so dialogs_ exists before both journals that receive
// it.
JournalModule::JournalModule(ModuleContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), dialogs_(ctx.ui, ctx.window),
      expenses_(ctx.book, ctx.ui, dialogs_), incomes_(ctx.book, ctx.ui, dialogs_),
      settingsBinder_(expenses_, incomes_), widths_(std::make_unique<GridWidths>(*this)) {
    setObjectName(QStringLiteral("JournalModule"));
    Book& book = ctx.book;
    expensePage_ = new JournalPageWidget(JournalPageWidget::Kind::Expense, expenses_, book, ctx.ui,
                                         &ctx.userChoice);
    incomePage_ = new JournalPageWidget(JournalPageWidget::Kind::Income, incomes_, book, ctx.ui,
                                        &ctx.userChoice);
    for (JournalPageWidget* page : {expensePage_.data(), incomePage_.data()}) {
        // The shell's on-request tip is preferred, with the tip of the day as a fallback; with
        // neither set the button does nothing.
        page->showTip = [this] {
            if (ctx_.hooks.showTipOnRequest)
                ctx_.hooks.showTipOnRequest();
            else if (ctx_.hooks.showTipOfDay)
                ctx_.hooks.showTipOfDay();
        };
    }
    expensePage_->showHelp = [open = ctx.openHelpPage] { open(1); };
    incomePage_->showHelp = [open = ctx.openHelpPage] { open(2); };
    ctx.setPageContent(QStringLiteral("tsList"), expensePage_);
    ctx.setPageContent(QStringLiteral("tsInList"), incomePage_);

    ShellHooks& hooks = ctx.hooks;
    hooks.setJournalMonths = [this](const QDate& today) {
        // As the spinners do: a changed month or year unchecks "Фильтровать".
        for (JournalPage* page :
             {static_cast<JournalPage*>(&expenses_), static_cast<JournalPage*>(&incomes_)}) {
            // Only a value that differs is set, so a month or year that is already current leaves
            // the filter checkbox as it was.
            if (page->month != today.month())
                page->setMonth(today.month());
            if (page->year != today.year())
                page->setYear(today.year());
        }
        showState();
    };
    hooks.computeMonthTotals = [this] { computeMonthTotals(); };

    ctx.settings.addBinder(settingsBinder_);
    ctx.settings.addBinder(*widths_);
    ctx.services.provide<ExpenseJournal>(expenses_);
    ctx.services.provide<IncomeJournal>(incomes_);
    ctx.services.provide<EntryDialogs>(dialogs_);
}

JournalModule::~JournalModule() {
    // The binders are removed first, so settings are not collected from pages that are being torn
    // down.
    ctx_.settings.removeBinder(settingsBinder_);
    ctx_.settings.removeBinder(*widths_);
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

JournalModule* installJournals(ModuleContext& ctx) {
    // The main window is the parent, so the module is destroyed with it.
    auto* module = new JournalModule(ctx, ctx.window);
    return module;
}

} // namespace velmora
