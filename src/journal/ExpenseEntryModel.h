#pragma once

#include "journal/EntryModelBase.h"
#include "journal/MemoryList.h"

namespace velmora {

// The expense entry dialog (TfmSelOutData) without its widgets: categories,
// subcategories and accounts of the files, the default account, the memory
// list memout.lst, quick search, the checks of "Выбор".
class ExpenseEntryModel : public EntryModelBase {
public:
    using EntryModelBase::EntryModelBase;

    // Reads the files and sets the dialog up for adding or editing
    // (exchange().editMode), applying the credit or mail preset.
    void open();
    // The step when the window appears: in add mode the remembered account
    // of the current category is selected.
    void show();

    QString caption() const;
    Table& categories() { return tables_->tbCat; }
    Table& subcategories() { return tables_->tbUnCat; }
    int baseAccount() const { return baseCount_; } // _BaseCount
    const MemoryList& memory() const { return lst_; }

    // The category reaction, run whenever another category becomes current.
    void categoryChanged();
    void searchCategory(const QString& text);
    void searchSubcategory(const QString& text);
    void orderCategoriesByName();
    void orderSubcategoriesByName();

    // "Выбор": false (after a message) when the dialog must stay open.
    bool choose(Ui& ui);
    // "Отказ".
    void cancel();

private:
    void rememberChoice();
    void selectAccount(int code);

    MemoryList lst_;
    int baseCount_ = 0;
    bool opened_ = false;
    // The record being edited.
    int editAccount_ = 0;
    int editSubcategory_ = 0;
};

} // namespace velmora
