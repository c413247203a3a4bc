/*
 * Declares the expense entry window, which adds category and subcategory lists with their search
 * fields to the shared entry dialog and exposes them through accessors.
 */
#pragma once

#include "journal/ui/EntryDialogBase.h"

class QLineEdit;

namespace velmora {

class ExpenseEntryModel;

// The expense entry window (TfmSelOutData).
class ExpenseEntryDialog : public EntryDialogBase {
    Q_OBJECT
public:
    ExpenseEntryDialog(ExpenseEntryModel& model, Ui& ui, QWidget* parent = nullptr);

    QLineEdit* categorySearch() const { return catSearch_; }
    QLineEdit* subcategorySearch() const { return subSearch_; }
    TableGrid* categoriesGrid() const { return catGrid_; }
    TableGrid* subcategoriesGrid() const { return subGrid_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool modelChoose() override;
    void modelCancel() override;

private:
    ExpenseEntryModel& model_;
    QLineEdit* catSearch_ = nullptr;
    QLineEdit* subSearch_ = nullptr;
    TableGrid* catGrid_ = nullptr;
    TableGrid* subGrid_ = nullptr;
    // Set on the first show, so model_.show() and the initial focus happen only once.
    bool shown_ = false;
};

} // namespace velmora
