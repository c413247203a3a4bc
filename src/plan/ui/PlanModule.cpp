/*
 * Wires the monthly plans into one main window. It builds Plans, its layout binder and the page,
 * fills the shell hooks, registers the binder and provides Plans as a service. The destructor
 * undoes these steps.
 */
#include "plan/ui/PlanModule.h"

#include "book/Settings.h"
#include "book/ShellHooks.h"
#include "book/ui/ModuleContext.h"
#include "plan/ui/PlanPage.h"
#include "plan/ui/PlanPanel.h"

namespace velmora {

PlanModule::PlanModule(ModuleContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), plans_(ctx.book, ctx.ui), layout_(ctx.book) {
    setObjectName(QStringLiteral("PlanModule"));
    page_ = new PlanPage(plans_, ctx.ui, layout_);
    ctx.setPageContent(QStringLiteral("tsPlan"), page_);

    ShellHooks& hooks = ctx.hooks;
    hooks.setPlanMonth = [this](const QDate& month) {
        // The hooks run through the expense panel's run, so their errors are reported like the
        // page's own commands. Once the page is gone, a hook does nothing.
        if (page_)
            page_->panel(PlanKind::Expense)->run([this, month] { plans_.setShownMonth(month); });
    };
    hooks.planPageShown = [this] {
        if (page_)
            page_->panel(PlanKind::Expense)->run([this] { plans_.pageShown(); });
    };
    ctx.settings.addBinder(layout_);
    ctx.services.provide<Plans>(plans_);
}

PlanModule::~PlanModule() {
    ctx_.settings.removeBinder(layout_);
    ctx_.hooks.setPlanMonth = nullptr;
    ctx_.hooks.planPageShown = nullptr;
    // The page refers to the plans: it goes first when still there.
    delete page_.data();
}

PlanModule* installPlans(ModuleContext& ctx) {
    return new PlanModule(ctx, ctx.window);
}

} // namespace velmora
