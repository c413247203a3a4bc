/*
 * Wires the report section into one main window. The constructor builds the dialogs, then the
 * driver over them, then the settings binder, in the order the members are declared, and then
 * builds the page over the driver. It hands the shell closures that reach the page only through a
 * guarded pointer. The currency and picture-path closures hold the settings and Ui by pointer, so
 * those must outlive the driver and the chart.
 */
#include "report/ui/ReportModule.h"

#include "book/Settings.h"
#include "book/ShellHooks.h"
#include "book/Ui.h"
#include "book/UserChoice.h"
#include "book/ui/ModuleContext.h"
#include "journal/EntryDialogs.h"
#include "report/ReportDriver.h"
#include "report/ReportSettings.h"
#include "report/ui/QtReportDialogs.h"
#include "report/ui/ReportChartView.h"
#include "report/ui/ReportPage.h"

#include <QFileInfo>
#include <QWidget>

namespace velmora {

ReportModule::ReportModule(ModuleContext& ctx)
    : QObject(ctx.window), settings_(ctx.settings),
      dialogs_(std::make_unique<QtReportDialogs>(ctx.services.find<EntryDialogs>(), ctx.window)),
      driver_(std::make_unique<ReportDriver>(ctx.book, ctx.ui, *dialogs_, &ctx.userChoice)),
      binder_(std::make_unique<ReportSettings>(*driver_)) {
    setObjectName(QStringLiteral("ReportModule"));
    Settings* settings = &ctx.settings;
    // An empty label falls back to "руб", so the driver always gets a currency name.
    driver_->baseCurrency = [settings] {
        const QString& label = settings->options.eVal;
        return label.isEmpty() ? QStringLiteral("руб") : label;
    };
    ctx.settings.addBinder(*binder_);

    QComboBox* users = ctx.newUserList ? ctx.newUserList(nullptr) : nullptr;
    page_ = new ReportPage(*driver_, users);
    Ui* ui = &ctx.ui;
    page_->chart()->picturePath = [ui]() -> std::optional<QString> {
        auto path = ui->saveFile(QStringLiteral("Сохранить в виде рисунка"),
                                 QStringLiteral("rep.jpg"), QStringLiteral("JPEG (*.jpg)"));
        // A name given without a suffix gets ".jpg": "march" becomes "march.jpg", while
        // "march.png" keeps its own suffix. A cancelled dialog (no path) passes through unchanged.
        if (path && QFileInfo(*path).suffix().isEmpty())
            *path += QStringLiteral(".jpg");
        return path;
    };
    auto help = ctx.openHelpPage;
    connect(page_, &ReportPage::helpRequested, this, [help] {
        if (help)
            help(8);
    });
    if (ctx.setPageContent)
        ctx.setPageContent(QStringLiteral("tsMainRep"), page_);

    // The QPointer turns null once the page is destroyed, so hooks that the shell calls later do
    // nothing instead of touching a deleted page.
    QPointer<ReportPage> page = page_;
    ctx.hooks.showFirstReportPage = [page] {
        if (page)
            page->showFirstPage();
    };
    ctx.hooks.reportPageShown = [page] {
        if (page)
            page->pageShown();
    };
    // The settings are read at start after the page exists: its controls
    // then show the restored choice.
    binder_->restored = [page] {
        if (page)
            page->syncFromDriver();
    };
}

ReportModule::~ReportModule() {
    // Undoes the constructor's addBinder before binder_ and driver_ are destroyed.
    settings_.removeBinder(*binder_);
    // If the window already destroyed the page, the QPointer yields null and the delete does
    // nothing.
    delete page_.data();
}

ReportModule* installReports(ModuleContext& ctx) {
    return new ReportModule(ctx);
}

} // namespace velmora
