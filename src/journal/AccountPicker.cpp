/*
 * Model behind a dialog that picks the account and amount for a deposit to, or a withdrawal from,
 * an account, built on EntryModelBase. open loads the accounts and users tables and prepares the
 * choice. choose checks the input and writes the result into x_, and cancel marks it unconfirmed.
 * The deposit flag changes only the captions.
 */
#include "journal/AccountPicker.h"

#include "book/Ui.h"

namespace velmora {

AccountPickerModel::AccountPickerModel(QString dataFolder, QStringList accountFlagLines,
                                       EntryExchange& exchange, QDate today, bool deposit,
                                       const QLocale& locale)
    : EntryModelBase(std::move(dataFolder), std::move(accountFlagLines), exchange, today, locale),
      deposit_(deposit) {}

void AccountPickerModel::open() {
    readTable(tables_->tbCounts, "counts.adb");
    readTable(tables_->tbUsers, "users.adb");
    accounts().setIndexFieldNames(QStringLiteral("Code"));
    users().setFiltered(false);
    // Runs after both tables are read. The accounts are filtered by x_.user before setUser and
    // before the default account is picked.
    buildNac();
    filterAccounts(QStringLiteral("user="), x_.user);
    setUser(x_.user);
    selectDefaultAccount();
    topPanel_.clear();
    // The amount field starts from the amount already in x_, formatted for the locale.
    amountText = amountFieldText(x_.amount.toDouble(), locale_);
}

QString AccountPickerModel::caption() const {
    return deposit_ ? QStringLiteral("Зачисление на счет") : QStringLiteral("Списание со счета");
}

QString AccountPickerModel::amountCaption() const {
    return deposit_ ? QStringLiteral("Сумма, которая зачисляется на счет: ")
                    : QStringLiteral("Сумма, которая списывается со счета: ");
}

bool AccountPickerModel::choose(Ui& ui) {
    // x_ changes only when both the amount and the accounts pass their checks; otherwise it is
    // left as it was.
    const auto amount = checkAmount(ui);
    if (!amount || !checkAccounts(ui))
        return false;
    x_.user = user_;
    x_.amount = *amount;
    x_.account = currentCode(accounts());
    // confirmed is set last, after user, amount and account, and only on this path.
    x_.confirmed = true;
    return true;
}

void AccountPickerModel::cancel() {
    x_.confirmed = false;
}

} // namespace velmora
