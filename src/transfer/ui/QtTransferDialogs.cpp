/*
 * Implements TransferDialogs with Qt: each call builds its dialog on the stack over the parent
 * window and blocks in exec until it closes, leaving the results in the model passed in.
 */
#include "transfer/ui/QtTransferDialogs.h"

#include "transfer/ui/RateUpdateDialog.h"
#include "transfer/ui/TransferDialog.h"
#include "transfer/ui/TransferHistoryDialog.h"

namespace velmora {

void QtTransferDialogs::runTransfer(TransferModel& model) {
    TransferDialog d(model, ui_, parent_);
    d.exec();
}

void QtTransferDialogs::showHistory(const QStringList& lines) {
    TransferHistoryDialog d(lines, parent_);
    d.exec();
}

void QtTransferDialogs::runRateUpdate(RateUpdateModel& model) {
    RateUpdateDialog d(model, parent_);
    d.exec();
}

} // namespace velmora
