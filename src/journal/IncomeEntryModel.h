#pragma once

#include "journal/EntryModelBase.h"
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

// The account picker (TfmSelInCount) with which credits and debts choose an
// account and an amount. Its result: exchange().confirmed, user, account, amount.
class AccountPickerModel : public EntryModelBase {
public:
    // `deposit`: money goes into the account rather than out of it.
    AccountPickerModel(QString dataFolder, QStringList accountFlagLines, EntryExchange& exchange,
                       QDate today, bool deposit, const QLocale& locale = QLocale());

    void open();
    QString caption() const;
    QString amountCaption() const;

    bool choose(Ui& ui);
    void cancel();

private:
    bool deposit_ = false;
};

} // namespace velmora
