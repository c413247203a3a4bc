#include "books/Balance.h"

#include "book/Book.h"

namespace velmora {

bool moveBalance(Book& book, int accountCode, Money change) {
    Table& counts = book.tbCounts;
    counts.setFiltered(false);
    if (!counts.locateInt(u"Code", accountCode))
        return false;
    counts.edit();
    Field sum = counts.field(u"Sum");
    const Money before = sum.isNull() ? Money() : sum.asMoney();
    sum.setMoney(before + change.rounded(4));
    counts.post();
    return true;
}

} // namespace velmora
