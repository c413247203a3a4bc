#pragma once

#include <QStringList>

namespace velmora {

class RateUpdateModel;
class TransferModel;

// The transfer subsystem's modal windows. The Qt implementation shows them;
// tests script the user's actions on the models.
class TransferDialogs {
public:
    virtual ~TransferDialogs() = default;
    // TfmCountOff on an opened model; returns when it closed (model.confirmed() tells).
    virtual void runTransfer(TransferModel& model) = 0;
    // TfmOutHistory: the log's lines, one per row, and "Закрыть".
    virtual void showHistory(const QStringList& lines) = 0;
    // TfmUpdateVal: loads the saved rates, fetches 100 ms after it shows,
    // and closes through the model (model.result() tells).
    virtual void runRateUpdate(RateUpdateModel& model) = 0;
};

} // namespace velmora
