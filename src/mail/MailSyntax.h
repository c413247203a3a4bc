#pragma once

#include <QChar>
#include <QString>
#include <vector>

namespace velmora {

// One entry of a mail message: "расх:" category "," subcategory "," amount,
// or "прих:" income item "," amount.
struct MailEntry {
    enum class Kind { Expense = 1, Income = 2 };
    Kind kind = Kind::Expense;
    QString category; // or the income item
    QString subcategory;
    QString amountText; // as read: digits and the decimal separator

    bool operator==(const MailEntry&) const = default;
};

// Phones and mail gateways sometimes send KOI8-R bytes that are then read
// as Windows-1251: each Russian letter of `lowered` is taken as its
// Windows-1251 code and read as KOI8-R, and the result lower-cased.
QString koi8FromWin1251(const QString& lowered);

// The text the entries are read from: the repaired one when it holds a
// keyword, otherwise the message lower-cased.
QString mailTextToParse(const QString& message);

// Reads an amount from the beginning of `text`: digits are kept, "," and
// "." become `separator` (one at the very start is dropped), anything else
// ends the amount. "150руб" gives "150", "12.5" gives "12,5" with ",".
QString readMailAmount(const QString& text, QChar separator);

// The entries of one message, in order. Entries are separated by ";";
// spaces are ignored; an entry without a keyword continues the kind of the
// one before it (and is skipped while there was none).
std::vector<MailEntry> parseMailText(const QString& message, QChar separator);

} // namespace velmora
