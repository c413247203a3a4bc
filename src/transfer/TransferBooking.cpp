/*
 * Applies a confirmed transfer to the book's accounts table and records it in the transfer log.
 * book converts the amount, checks that both accounts exist and that both balances can take the
 * change, then moves the two balances. After each move it reads that account's name, new sum and
 * owner, and hands them to logBlock and appendLines. The table's filter is switched off for the
 * lookups and restored on each return path.
 */
#include "transfer/TransferBooking.h"

#include "book/Book.h"
#include "book/TextFile.h"
#include "books/Balance.h"

#include <QFile>

namespace velmora {

namespace {

struct Booked {
    QString name;
    Money sum;
    int user = 0;
};

// Reads whichever record is current in the table; it does not look an account up by code.
Booked currentAccount(Table& counts) {
    return {counts.field(u"Name").asText(), counts.field(u"Sum").asMoney(),
            counts.field(u"User").asInt()};
}

} // namespace

TransferBooking::Result TransferBooking::book(const TransferOrder& order) {
    const std::optional<Money> converted = transfernumbers::convert(order.amount, order.rate);
    Table& counts = book_.tbCounts;
    const bool wasFiltered = counts.filtered();
    // With the filter off, lookups by code can reach accounts of any owner, not only those the
    // current filter shows.
    counts.setFiltered(false);
    // Both accounts must be there before either balance moves: money never
    // leaves one account without arriving on the other.
    if (!converted || !counts.locateInt(u"Code", order.target) ||
        !counts.locateInt(u"Code", order.source)) {
        counts.setFiltered(wasFiltered);
        return Result::NotBooked;
    }
    // Both limits are checked before either balance changes, so a refusal leaves the table as it
    // was.
    if (!balanceCanTake(book_, order.source, -order.amount) ||
        !balanceCanTake(book_, order.target, *converted)) {
        counts.setFiltered(wasFiltered);
        return Result::TooLarge;
    }
    moveBalance(book_, order.source, -order.amount);
    const Booked source = currentAccount(counts);
    moveBalance(book_, order.target, *converted);
    const Booked target = currentAccount(counts);
    counts.setFiltered(wasFiltered);

    // The logged sums are the balances after the move.
    const QStringList block = logBlock(book_.now(), source.name, source.sum, source.user,
                                       target.name, target.sum, target.user, order.amount, locale_);
    return appendLines(book_.dataPath(QString::fromUtf16(TransferLogFile)), block)
               ? Result::Booked
               : Result::LogNotWritten;
}

QStringList TransferBooking::logBlock(const QDateTime& when, const QString& sourceName,
                                      Money sourceSum, int sourceUser, const QString& targetName,
                                      Money targetSum, int targetUser, Money amount,
                                      const QLocale& locale) {
    // Each account reads as its name, its sum in parentheses, then its owner's code in brackets.
    auto account = [&locale](const QString& name, Money sum, int user) {
        return name + QStringLiteral(" (") + sum.toString(locale) + QStringLiteral(")") +
               QStringLiteral(" [user: ") + QString::number(user) + QStringLiteral("]");
    };
    return {QString(),
            QStringLiteral("Дата/время перевода: ") + transfernumbers::dateTimeText(when, locale),
            QStringLiteral("Счет источник: ") + account(sourceName, sourceSum, sourceUser),
            QStringLiteral("Счет приемник: ") + account(targetName, targetSum, targetUser),
            QStringLiteral("Сумма: ") + amount.toString(locale)};
}

bool TransferBooking::appendLines(const QString& path, const QStringList& lines) {
    // Appended in place: the lines already there are never rewritten, so a
    // long log costs nothing more and a failed write cannot harm it.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QString text;
    // An empty or new file needs no check of its last byte.
    if (f.size() > 0) {
        // A file edited by hand may lack its last line end.
        f.seek(f.size() - 1);
        char last = 0;
        if (!f.getChar(&last))
            return false;
        // A missing final line end is supplied first, so the block's leading empty line does not
        // merge into the last old line.
        if (last != '\n')
            text += QStringLiteral("\r\n");
    }
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = textfile::encode(text);
    f.seek(f.size());
    // Success needs every byte written and the flush to succeed; otherwise book returns
    // LogNotWritten after the balances have already moved.
    return f.write(bytes) == bytes.size() && f.flush();
}

} // namespace velmora
