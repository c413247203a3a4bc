#pragma once

#include "store/Money.h"

#include <QLocale>
#include <QString>

namespace velmora {

class Book;

// The one step by which every money entry changes a balance: the accounts'
// filter is switched off, the account with `accountCode` gets `change` added
// to its Sum (an empty Sum counts as 0), in the four-decimal domain. A code
// that no account has changes nothing. Returns whether an account changed.
// A change the balance cannot hold throws MoneyOverflow and changes nothing;
// callers ask balanceCanTake first so that they refuse before they write.
bool moveBalance(Book& book, int accountCode, Money change);

// Whether moveBalance(book, accountCode, change) would keep the balance in
// range (also true when no account has the code: nothing would change).
bool balanceCanTake(Book& book, int accountCode, Money change);

// What the user is told when an entry is refused because a balance could
// not hold it.
QString balanceOverflowMessage();

// What a dialog says about a typed amount above Money::maxEntryAmount().
QString amountLimitMessage(const QLocale& locale = QLocale());

} // namespace velmora
