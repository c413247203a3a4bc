#pragma once

#include "report/ui/ReportPage.h"
#include <QObject>

#include <QPointer>
#include <memory>

namespace velmora {

struct ModuleContext;
class QtReportDialogs;
class ReportDriver;
class ReportSettings;
class Settings;

// The reports of one main window: the page "Отчет" on tsMainRep, its
// driver, its stored options. A child of the window.
class ReportModule : public QObject {
    Q_OBJECT
public:
    explicit ReportModule(ModuleContext& ctx);
    ~ReportModule() override;

    ReportDriver& driver() { return *driver_; }
    ReportPage* page() const { return page_; }

private:
    Settings& settings_;
    std::unique_ptr<QtReportDialogs> dialogs_;
    std::unique_ptr<ReportDriver> driver_;
    std::unique_ptr<ReportSettings> binder_;
    QPointer<ReportPage> page_;
};

// Builds the module: the page goes on tsMainRep (its help button opens
// help page 8); the shell's report hooks show its first page and run the
// page's own step when the section is shown.
ReportModule* installReports(ModuleContext& ctx);

} // namespace velmora
