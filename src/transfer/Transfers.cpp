/*
 * Runs the transfer commands over the book. transfer saves the users and accounts tables, loads a
 * TransferModel from the data folder behind a busy indicator, shows the dialog and, only when it
 * was confirmed, hands the order to TransferBooking and reports each failure result. history shows
 * the lines of the transfer log file. updateRate opens the rate dialog for the current account's
 * code and writes an accepted rate into that account's Kurs field.
 */
#include "transfer/Transfers.h"

#include "book/Book.h"
#include "book/TextFile.h"
#include "book/Ui.h"
#include "books/Balance.h"
#include "transfer/RateUpdateModel.h"
#include "transfer/TransferBooking.h"
#include "transfer/TransferDialogs.h"
#include "transfer/TransferModel.h"

namespace velmora {

Transfers::Transfers(Book& book, Ui& ui, TransferDialogs& dialogs)
    : book_(book), ui_(ui), dialogs_(dialogs) {}

void Transfers::transfer() {
    if (book_.loadFailed)
        return;
    // The model reads the files, not these tables, so unsaved edits must reach disk before it
    // opens.
    book_.saveTable(book_.tbUsers);
    book_.saveTable(book_.tbCounts);
    TransferModel model(book_.dataFolder());
    ui_.setBusy(true);
    model.open();
    ui_.setBusy(false);
    dialogs_.runTransfer(model);
    if (!model.confirmed())
        return;
    switch (TransferBooking(book_).book(model.order())) {
    case TransferBooking::Result::Booked:
        break;
    case TransferBooking::Result::NotBooked:
        // Deleted meanwhile: nothing was moved, and the user must know.
        ui_.message(QStringLiteral("Ошибка!"), QStringLiteral("Информация"));
        break;
    case TransferBooking::Result::TooLarge:
        ui_.message(balanceOverflowMessage(), QStringLiteral("Ошибка"));
        break;
    case TransferBooking::Result::LogNotWritten:
        ui_.message(QStringLiteral("Перевод выполнен, но файл ") +
                        book_.dataPath(QString::fromUtf16(TransferLogFile)) +
                        QStringLiteral(" не удалось записать."),
                    QStringLiteral("Ошибка"));
        break;
    }
}

QStringList Transfers::historyLines() const {
    return textfile::readLines(book_.dataPath(QString::fromUtf16(TransferLogFile)))
        .value_or(QStringList());
}

void Transfers::history() {
    dialogs_.showHistory(historyLines());
}

void Transfers::updateRate() {
    Table& counts = book_.tbCounts;
    // With no accounts or no current row the key stays empty: the dialog still runs, but its rate
    // is then dropped.
    const bool any = !counts.isEmpty() && counts.currentRow();
    const QString key = any ? QString::number(counts.field(u"Code").asInt()) : QString();
    RateUpdateModel model(book_.programFolder(), key, serviceAddress, ui_,
                          [this] { return book_.now(); });
    model.timeoutMs = fetchTimeoutMs;
    dialogs_.runRateUpdate(model);
    const std::optional<double> rate = model.result();
    if (!rate || key.isEmpty())
        return;
    // Kurs keeps four decimals: a rate that rounds to 0 is no rate either.
    const Money kurs = Money::fromDouble(*rate).rounded(4);
    if (!(kurs > Money()))
        return;
    // The dialog may have run while the accounts list moved: set the account it was opened for.
    const int code = key.toInt();
    // A current row with another code moves to the account with that code; when none is found, the
    // rate is dropped.
    if (counts.currentRow() && counts.field(u"Code").asInt() != code &&
        !counts.locateInt(u"Code", code))
        return;
    counts.edit();
    counts.field(u"Kurs").setMoney(kurs);
    counts.post();
}

} // namespace velmora
