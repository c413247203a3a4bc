#pragma once

#include "transfer/RateService.h"

#include <QString>
#include <QStringList>

namespace velmora {

class Book;
class TransferDialogs;
class Ui;

// The commands of the accounts page that move money between accounts and
// take an account's rate from the bank: "Перевод между счетами",
// "История переводов" and the rate update of the current account.
class Transfers {
public:
    Transfers(Book& book, Ui& ui, TransferDialogs& dialogs);

    // Saves users and accounts (the dialog reads the files), runs the
    // dialog, books a confirmed transfer. Nothing when the book failed to load.
    void transfer();
    // The lines of countout.txt; none when it is missing or unreadable.
    QStringList historyLines() const;
    void history();
    // The rate of the current account from the dialog: a rate above 0 is
    // set, rounded to four decimals; anything else leaves the account alone.
    void updateRate();

    // The server of the rates service (a setting).
    QString serviceAddress = QString::fromUtf16(rateservice::DefaultAddress);
    int fetchTimeoutMs = rateservice::DefaultTimeoutMs;

private:
    Book& book_;
    Ui& ui_;
    TransferDialogs& dialogs_;
};

} // namespace velmora
