#pragma once

#include "transfer/TransferDialogs.h"

#include <QPointer>
#include <QWidget>

namespace velmora {

class Ui;

// The transfer subsystem's windows as real modal dialogs over the main window.
class QtTransferDialogs : public TransferDialogs {
public:
    QtTransferDialogs(Ui& ui, QWidget* parent = nullptr) : ui_(ui), parent_(parent) {}

    void runTransfer(TransferModel& model) override;
    void showHistory(const QStringList& lines) override;
    void runRateUpdate(RateUpdateModel& model) override;

private:
    Ui& ui_;
    QPointer<QWidget> parent_;
};

} // namespace velmora
