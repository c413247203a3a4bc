/*
 * Keeps every change of an account balance in one place. balanceAfter finds the account in
 * tbCounts with the filter off, adds the change (rounded to four decimals) to its Sum and throws
 * MoneyOverflow when checkedAdd gives nothing. moveBalance writes that result back with edit and
 * post. balanceCanTake runs the same computation only to catch the overflow, so the check and the
 * write agree on what fits.
 */
#include "books/Balance.h"

#include "book/Book.h"

namespace velmora {

namespace {

// The balance of the account with `accountCode` after `change`; nothing when
// there is no such account, MoneyOverflow when it would leave the range.
std::optional<Money> balanceAfter(Book& book, int accountCode, Money change) {
    Table& counts = book.tbCounts;
    // The filter is switched off so that an account hidden by the list's current filter is still
    // found.
    counts.setFiltered(false);
    if (!counts.locateInt(u"Code", accountCode))
        return std::nullopt;
    const Field sum = counts.field(u"Sum");
    const Money before = sum.isNull() ? Money() : sum.asMoney();
    const std::optional<Money> after = before.checkedAdd(change.rounded(4));
    if (!after)
        throw MoneyOverflow();
    return after;
}

} // namespace

bool moveBalance(Book& book, int accountCode, Money change) {
    const std::optional<Money> after = balanceAfter(book, accountCode, change);
    if (!after)
        return false;
    Table& counts = book.tbCounts;
    counts.edit();
    counts.field(u"Sum").setMoney(*after);
    counts.post();
    return true;
}

bool balanceCanTake(Book& book, int accountCode, Money change) {
    try {
        // The computed balance is discarded here; only whether the call throws matters.
        balanceAfter(book, accountCode, change);
        return true;
    } catch (const MoneyOverflow&) {
        return false;
    }
}

QString balanceOverflowMessage() {
    return QStringLiteral("Сумма слишком велика: остаток счета вышел бы за допустимые пределы!");
}

QString amountLimitMessage(const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("Сумма не может быть больше %1!")
        .arg(Money::maxEntryAmount().toString(plain, 2));
}

} // namespace velmora
