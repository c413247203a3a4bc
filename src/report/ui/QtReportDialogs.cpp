/*
 * Shows the month picker and the report-choice dialog as windows. The month picker delegates to
 * the shared journal dialogs when they are provided. A choice counts only when the dialog was
 * accepted and, for the picker, the model also reports it as confirmed.
 */
#include "report/ui/QtReportDialogs.h"

#include "journal/EntryDialogs.h"
#include "journal/MonthPicker.h"
#include "journal/ui/MonthPickerDialog.h"
#include "report/ui/ReportSelectDialog.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmora {

bool QtReportDialogs::runMonthPicker(MonthPickerModel& model) {
    if (entryDialogs_)
        return entryDialogs_->runMonthPicker(model) && model.confirmed();
    MonthPickerDialog dialog(model, parent_);
    return dialog.exec() == QDialog::Accepted && model.confirmed();
}

std::optional<QString> QtReportDialogs::runReportSelect() {
    ReportSelectDialog dialog(parent_);
    // Centred on the screen, not on the window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Cancelling returns nullopt; accepting returns whatever the dialog's result() holds.
    return dialog.result();
}

} // namespace velmora
