/*
 * Holds what the entry models share. Each model reads its own table copies from the data folder
 * and builds the inactive-account exclusions once from the flag lines. It then narrows the account
 * table to one user with those exclusions and selects a default account. Amount text is checked
 * and parsed with the model's locale, whose group separator is switched off so that typed and
 * formatted numbers agree.
 */
#include "journal/EntryModelBase.h"

#include "book/Ui.h"
#include "books/Balance.h"
#include "store/TableFile.h"

#include <cmath>

namespace velmora {

EntryModelBase::EntryModelBase(QString dataFolder, QStringList accountFlagLines,
                               EntryExchange& exchange, QDate today, const QLocale& locale)
    : dataFolder_(std::move(dataFolder)), flagLines_(std::move(accountFlagLines)), x_(exchange),
      today_(today), locale_(locale), tables_(std::make_unique<Tables>()) {
    // The trailing slash lets file names be appended directly, so "data" and "data/" both give
    // "data/counts.adb".
    if (!dataFolder_.endsWith(QLatin1Char('/')))
        dataFolder_ += QLatin1Char('/');
    locale_.setNumberOptions(QLocale::OmitGroupSeparator);
}

// A file that cannot be read leaves the list empty: the dialog then says
// there is nothing to choose from instead of failing to open.
void EntryModelBase::readTable(Table& table, const char* file) {
    try {
        tablefile::load(table, dataFolder_ + QString::fromLatin1(file));
    } catch (const TableError&) {
        table.emptyTable();
    }
}

void EntryModelBase::buildNac() {
    nac_.clear();
    for (const QString& line : flagLines_) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        // A line counts only with a code before the bar and '1' right after it. "12|1" adds " and
        // Code<>12", while "12|0", "|1" and "12|" are skipped, as is a code that does not parse as
        // a number.
        if (bar <= 0 || bar + 1 >= line.size() || line[bar + 1] != QLatin1Char('1'))
            continue;
        bool ok = false;
        const int code = line.left(bar).trimmed().toInt(&ok);
        if (ok)
            nac_ += QStringLiteral(" and Code<>%1").arg(code);
    }
}

void EntryModelBase::filterAccounts(const QString& prefix, int user) {
    Table& a = accounts();
    // Prefix, user code and exclusions form one filter expression: prefix "User=", user 3 and nac
    // " and Code<>12" give "User=3 and Code<>12".
    a.setFilter(prefix + QString::number(user) + nac_);
    a.setFiltered(true);
}

int EntryModelBase::defaultAccountCode() {
    Table& a = accounts();
    const int main = a.fieldIndex(u"Main");
    const int code = a.fieldIndex(u"Code");
    // Positions follow the current index and filter, so the first main account in the shown order
    // wins.
    for (int p = 0; p < a.recordCount(); ++p) {
        const size_t row = a.rowAtPos(p);
        if (a.boolAt(row, main))
            return a.intAt(row, code);
    }
    // Without a main account, the first shown account is the default; an empty list gives 0.
    return a.isEmpty() ? 0 : a.intAt(a.rowAtPos(0), code);
}

void EntryModelBase::selectDefaultAccount() {
    const int code = defaultAccountCode();
    // Code 0, or a code not in the filtered list, falls back to the first record.
    if (code == 0 || !accounts().locateInt(u"Code", code))
        accounts().first();
}

void EntryModelBase::setUser(int code) {
    user_ = code;
    filterAccounts(QStringLiteral("User="), code);
    selectDefaultAccount();
}

int EntryModelBase::currentCode(Table& table) const {
    // 0 stands for "nothing chosen", so callers can store the result without checking.
    if (table.isEmpty() || !table.currentRow())
        return 0;
    return table.field(u"Code").asInt();
}

void EntryModelBase::orderAccounts(const QString& field) {
    // Only "Sum_DESC", in any case, is set as a named index; any other text is used as a list of
    // field names.
    if (field.compare(QStringLiteral("Sum_DESC"), Qt::CaseInsensitive) == 0)
        accounts().setIndexName(field);
    else
        accounts().setIndexFieldNames(field);
}

bool EntryModelBase::acceptsAmountChar(QChar c, const QLocale& locale) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QString(c) == locale.decimalPoint();
}

QString EntryModelBase::amountFieldText(double value, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'g' with 15 significant digits drops trailing zeros, so 12.50 becomes "12.5" and 1500 stays
    // "1500".
    return l.toString(value, 'g', 15);
}

double EntryModelBase::calculatorStart() const {
    if (amountText.trimmed().isEmpty())
        return 0;
    const auto m = Money::parse(amountText, locale_);
    // Unparsable text starts the calculator at 0, the same as an empty field.
    return m ? m->toDouble() : 0;
}

void EntryModelBase::setCalculatorResult(double value) {
    amountText = amountFieldText(value, locale_);
}

std::optional<Money> EntryModelBase::checkAmount(Ui& ui) {
    const QString text = amountText.trimmed();
    // The text is trimmed first, so " 0 " is also treated as no amount.
    if (text.isEmpty() || text == QStringLiteral("0")) {
        ui.message(QStringLiteral("Сумма не задана!"), QStringLiteral("Ошибка"));
        return std::nullopt;
    }
    const auto m = Money::parse(text, locale_);
    // Amounts are positive; a sign can only come from pasted text.
    if (!m || *m < Money()) {
        ui.message(QStringLiteral("'%1' не является правильным числом").arg(text),
                   QStringLiteral("Ошибка"));
        return std::nullopt;
    }
    // A household never books this much at once; the bound keeps every
    // balance, total and report sum of a book far inside what money holds.
    const Money amount = m->rounded(2);
    if (amount > Money::maxEntryAmount()) {
        ui.message(amountLimitMessage(locale_), QStringLiteral("Ошибка"));
        return std::nullopt;
    }
    return amount;
}


bool EntryModelBase::checkAccounts(Ui& ui) {
    // An empty filtered list means the chosen user has no account left to book on.
    if (!accounts().isEmpty())
        return true;
    ui.message(QStringLiteral("У этого пользователя нет счетов!"), QStringLiteral("Ошибка"));
    return false;
}

} // namespace velmora
