#pragma once

#include "store/Money.h"

namespace velmora {

class Book;

// The one step by which every money entry changes a balance: the accounts'
// filter is switched off, the account with `accountCode` gets `change` added
// to its Sum (an empty Sum counts as 0), in the four-decimal domain. A code
// that no account has changes nothing. Returns whether an account changed.
bool moveBalance(Book& book, int accountCode, Money change);

} // namespace velmora
