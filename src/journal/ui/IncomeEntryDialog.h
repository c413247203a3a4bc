/*
 * Declares the income entry window, which adds an income source list to the shared entry dialog
 * and keeps its account group so that it can be greyed when first shown.
 */
#pragma once

#include "journal/ui/EntryDialogBase.h"

namespace velmora {

class IncomeEntryModel;

// The income entry window (TfmSelInData).
class IncomeEntryDialog : public EntryDialogBase {
    Q_OBJECT
public:
    IncomeEntryDialog(IncomeEntryModel& model, Ui& ui, QWidget* parent = nullptr);
    TableGrid* itemsGrid() const { return itemGrid_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool modelChoose() override;
    void modelCancel() override;

private:
    IncomeEntryModel& model_;
    TableGrid* itemGrid_ = nullptr;
    QGroupBox* accounts_ = nullptr;
    bool shown_ = false;
};

} // namespace velmora
