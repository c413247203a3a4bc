#pragma once

#include "store/Money.h"
#include "transfer/TransferNumbers.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace velmora {

class Book;

// What a confirmed transfer dialog hands back.
struct TransferOrder {
    int source = 0; // account codes
    int target = 0;
    Money amount; // already rounded to two decimals, in the source's unit
    QString rateText;
    TransferRate rate; // the rate text read: units of the source per unit of the target
};

// The transfer log beside the tables.
inline constexpr const char16_t* TransferLogFile = u"countout.txt";

// Books a transfer on the book's accounts: the source loses the amount, the
// target gains amount / rate rounded to two decimals (an empty balance
// counts as 0), then the five-line block goes to the end of countout.txt
// (the file is created when missing). When either account no longer exists,
// or the converted amount is beyond what a balance holds, nothing changes.
// The accounts' filter flag is as before afterwards.
class TransferBooking {
public:
    // TooLarge: a balance could not hold the transfer; nothing moved.
    enum class Result { Booked, NotBooked, LogNotWritten, TooLarge };

    TransferBooking(Book& book, const QLocale& locale = QLocale()) : book_(book), locale_(locale) {}
    Result book(const TransferOrder& order);

    // The block of one transfer: an empty line, the time, both accounts with
    // their new balances and owners, the amount.
    static QStringList logBlock(const QDateTime& when, const QString& sourceName, Money sourceSum,
                                int sourceUser, const QString& targetName, Money targetSum,
                                int targetUser, Money amount, const QLocale& locale = QLocale());

    // Appends lines (each ended by CR LF, in the system's code page) to the
    // end of a text file, creating it when missing. Returns whether they
    // were written.
    static bool appendLines(const QString& path, const QStringList& lines);

private:
    Book& book_;
    QLocale locale_;
};

} // namespace velmora
