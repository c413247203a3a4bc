/*
 * Declares the account picker window, an EntryDialogBase that builds its own layout and hands
 * confirm and cancel to an AccountPickerModel.
 */
#pragma once

#include "journal/ui/EntryDialogBase.h"

namespace velmora {

class AccountPickerModel;

// The account picker window (TfmSelInCount).
class AccountPickerDialog : public EntryDialogBase {
    Q_OBJECT
public:
    AccountPickerDialog(AccountPickerModel& model, Ui& ui, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool modelChoose() override;
    void modelCancel() override;

private:
    AccountPickerModel& model_;
};

} // namespace velmora
