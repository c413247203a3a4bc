#pragma once

#include "journal/EntryModelBase.h"
#include "journal/AccountPicker.h" // the picker used to live here; callers still reach it so
#include "journal/MemoryList.h"

namespace velmora {

// The income entry dialog (TfmSelInData) without its widgets: income items
// and accounts of the files, the memory list mem.lst, the checks of "Выбор".
class IncomeEntryModel : public EntryModelBase {
public:
    using EntryModelBase::EntryModelBase;

    void open();
    // After the window appears: from now on moving in the item list selects
    // the account remembered for the item.
    void show();

    QString caption() const;
    Table& items() { return tables_->tbInData; }
    const MemoryList& memory() const { return lst_; }

    // The item reaction, run whenever another item becomes current.
    void itemChanged();
    void orderItemsByName();

    bool choose(Ui& ui);
    void cancel();

private:
    MemoryList lst_;
    bool opened_ = false;
    int editAccount_ = 0;
};

} // namespace velmora
