#include "mail/MailSyntax.h"

#include <QStringList>
#include <optional>

namespace velmora {

namespace {

const QString ExpenseKey = QStringLiteral("расх:");
const QString IncomeKey = QStringLiteral("прих:");

// KOI8-R letters 0xC0..0xDF (lower case) and 0xE0..0xFF (upper case); the
// Windows-1251 codes of А..я run from 0xC0 to 0xFF.
const QString KoiLower = QStringLiteral("юабцдефгхийклмнопярстужвьызшэщчъ");
const QString KoiUpper = QStringLiteral("ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");

QString withoutSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

// The fields of an entry after its keyword, split at the first `fields - 1`
// commas; the last field takes the rest.
QStringList cut(const QString& rest, int fields) {
    QStringList out;
    int from = 0;
    for (int i = 0; i + 1 < fields; ++i) {
        const int comma = rest.indexOf(QLatin1Char(','), from);
        if (comma < 0)
            break;
        out << rest.mid(from, comma - from);
        from = comma + 1;
    }
    out << rest.mid(from);
    return out;
}

} // namespace

QString koi8FromWin1251(const QString& lowered) {
    QString out;
    out.reserve(lowered.size());
    for (QChar c : lowered) {
        const char16_t u = c.unicode();
        if (u >= u'А' && u <= u'я') {
            const int code = u - u'А'; // 0xC0 + code in Windows-1251
            out += code < 32 ? KoiLower.at(code) : KoiUpper.at(code - 32);
        } else if (u == u'Ј' || u == u'ј') {
            // KOI8-R ё is 0xA3, which Windows-1251 shows as Ј (ј once lower-cased).
            out += u'ё';
        } else if (u == u'ё') {
            out += u'Ј';
        } else {
            out += c;
        }
    }
    return out.toLower();
}

QString mailTextToParse(const QString& message) {
    const QString lowered = message.toLower();
    const QString repaired = koi8FromWin1251(lowered);
    if (repaired.contains(ExpenseKey) || repaired.contains(IncomeKey))
        return repaired;
    return lowered;
}

QString readMailAmount(const QString& text, QChar separator) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
        else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (i > 0)
                out += separator;
        } else {
            break;
        }
    }
    return out;
}

std::vector<MailEntry> parseMailText(const QString& message, QChar separator) {
    std::vector<MailEntry> entries;
    std::optional<MailEntry::Kind> kind;
    const QStringList parts = mailTextToParse(message).split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QString entry = withoutSpaces(part);
        const qsizetype income = entry.indexOf(IncomeKey);
        const qsizetype expense = entry.indexOf(ExpenseKey);
        QString rest;
        if (income >= 0) {
            kind = MailEntry::Kind::Income;
            rest = entry.mid(income + IncomeKey.size());
        } else if (expense >= 0) {
            kind = MailEntry::Kind::Expense;
            rest = entry.mid(expense + ExpenseKey.size());
        } else if (kind) {
            // Continues the entry before it as if its keyword stood at its start.
            rest = entry;
        } else {
            continue;
        }

        MailEntry e;
        e.kind = *kind;
        QString amount;
        if (e.kind == MailEntry::Kind::Expense) {
            // "категория,подкатегория,сумма"; with a single comma the text
            // after it is the amount and there is no subcategory.
            const QStringList f = cut(rest, 3);
            e.category = f.value(0);
            if (f.size() == 3) {
                e.subcategory = f.at(1);
                amount = f.at(2);
            } else {
                amount = f.value(1);
            }
        } else {
            const QStringList f = cut(rest, 2);
            e.category = f.value(0);
            amount = f.value(1);
        }
        if (amount.isEmpty())
            amount = QStringLiteral("1");
        e.amountText = readMailAmount(amount, separator);
        entries.push_back(e);
    }
    return entries;
}

} // namespace velmora
