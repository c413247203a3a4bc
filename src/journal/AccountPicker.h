#pragma once

#include "journal/EntryModelBase.h"

namespace velmora {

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
