#pragma once

#include "plan/PlanSettings.h"
#include "plan/Plans.h"
#include "plan/ui/PlanPage.h"

#include <QObject>
#include <QPointer>

namespace velmora {

struct ModuleContext;

// The monthly plans of one main window with their page. Lives as long as
// the window.
class PlanModule : public QObject {
    Q_OBJECT
public:
    PlanModule(ModuleContext& ctx, QObject* parent);
    ~PlanModule() override;

    Plans& plans() { return plans_; }
    PlanPage* page() const { return page_; }

private:
    ModuleContext& ctx_;
    Plans plans_;
    PlanSettings layout_;
    QPointer<PlanPage> page_;
};

// Builds the plans and puts their page on tsPlan; fills the shell's
// setPlanMonth and planPageShown. Provides Plans to the modules after it.
PlanModule* installPlans(ModuleContext& ctx);

} // namespace velmora
