/*
 * Holds the obligation dialog's state as editable texts and dates and turns it into a CreditValues
 * on "Выбор". The constructor seeds the fields from today or from the edited record. The dialog
 * then changes the public fields, and choose checks them by type and fills result_ and accepted_.
 * result() only carries the entry once choose has returned true. The character filter, readAmount
 * and the calculator helpers share locale_, so typed, parsed and calculator texts use the same
 * decimal separator.
 */
#include "credit/AddCreditModel.h"

#include "book/Ui.h"
#include "books/Balance.h"
#include "credit/MonthRule.h"

namespace velmora {

namespace {

// Formats a stored amount in the dialog's locale so readAmount can parse it back with the same
// locale.
QString fieldText(Money m, const QLocale& locale) {
    return m.toString(locale);
}

// Only an empty text or exactly "0" counts as not given after trimming; "0.00" or "00" pass here
// and are then read by readAmount as a zero amount.
bool blankOrZero(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() || t == QStringLiteral("0");
}

void error(Ui& ui, const QString& text) {
    ui.message(text, QStringLiteral("Ошибка"));
}

} // namespace

AddCreditModel::AddCreditModel(Mode mode, std::vector<UserItem> users, int userCode,
                               const QString& userName, const QDate& today,
                               const std::optional<CreditValues>& record, const QLocale& locale)
    : user(userCode), mode_(mode), users_(std::move(users)), userName_(userName),
      locale_(locale) {
    creditDate = today;
    debtDate = today;
    // Both the next payment and the return date default to one month after today, as computed by
    // oneMonthLater.
    nextDate = oneMonthLater(today);
    returnDate = oneMonthLater(today);
    // dolgSumText is left empty in add mode; readAmount reads an empty text as a zero amount.
    sumStartText = QStringLiteral("0");
    monthSumText = QStringLiteral("0");
    monthCountText = QStringLiteral("0");
    // Edit mode without a record keeps the add-mode defaults.
    if (mode_ == Mode::Edit && record) {
        const CreditValues& r = *record;
        isCredit_ = r.isCredit;
        name = r.name;
        sumStartText = fieldText(r.sumStart, locale_);
        monthSumText = fieldText(r.monthSum, locale_);
        dolgSumText = fieldText(r.dolgSum, locale_);
        monthCountText = QString::number(r.monthCount);
        // The record has a single taken date and a single next date, so each fills both the credit
        // tab and the debt tab.
        creditDate = r.date;
        debtDate = r.date;
        nextDate = r.dateStart;
        returnDate = r.dateDolg;
        disabled = r.disabled;
        user = r.user;
    }
}

QString AddCreditModel::caption() const {
    return QStringLiteral("Кредит/долг") + (mode_ == Mode::Add ? QStringLiteral(" (добавление)")
                                                                 : QStringLiteral(" (редактирование)"));
}

QString AddCreditModel::userLine() const {
    return QStringLiteral("Пользователь: ") + userName_;
}

bool AddCreditModel::acceptsAmountChar(QChar c) const {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QString(c) == locale_.decimalPoint();
}

bool AddCreditModel::acceptsCountChar(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An empty or unreadable field starts the calculator at 0.
double AddCreditModel::calculatorStart(const QString& fieldText) const {
    const auto m = Money::parse(fieldText.trimmed(), locale_);
    return m ? m->toDouble() : 0;
}

QString AddCreditModel::calculatorText(double value) const {
    QLocale l = locale_;
    // 'g' with 15 significant digits and no group separator, so 1234.5 comes back as "1234.5" with
    // the locale's decimal point instead of a grouped "1,234.5".
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'g', 15);
}

// Empty text gives a zero amount. A negative or unreadable text shows a message and gives nullopt.
// The amount is rounded to two decimals before the limit check, and that rounded value is what
// gets returned.
std::optional<Money> AddCreditModel::readAmount(Ui& ui, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    const auto m = Money::parse(t, locale_);
    if (!m || *m < Money()) {
        error(ui, QStringLiteral("'%1' не является правильным числом").arg(t));
        return std::nullopt;
    }
    if (m->rounded(2) > Money::maxEntryAmount()) {
        error(ui, amountLimitMessage(locale_));
        return std::nullopt;
    }
    return m->rounded(2);
}

// The type's required fields are checked first. After that all three amounts are parsed, including
// those on the hidden tab, so a bad text there still keeps the dialog open.
bool AddCreditModel::choose(Ui& ui) {
    if (isCredit_) {
        if (blankOrZero(monthSumText)) {
            error(ui, QStringLiteral("Сумма кредита не задана!"));
            return false;
        }
        if (blankOrZero(monthCountText)) {
            error(ui, QStringLiteral("Количество месяцев выплат не задано!"));
            return false;
        }
    } else {
        if (blankOrZero(dolgSumText)) {
            error(ui, QStringLiteral("Сумма долга не задана!"));
            return false;
        }
        // A debt keeps its dates in the credit's fields too: the list and
        // the warnings read the date taken and the return date from there.
        creditDate = debtDate;
        nextDate = returnDate;
    }
    const auto sumStart = readAmount(ui, sumStartText);
    if (!sumStart)
        return false;
    const auto monthSum = readAmount(ui, monthSumText);
    if (!monthSum)
        return false;
    const auto dolgSum = readAmount(ui, dolgSumText);
    if (!dolgSum)
        return false;
    // An empty month count defaults to 1. For a credit, blankOrZero has already rejected an empty
    // count, so this default only reaches debts.
    int months = 1;
    if (!monthCountText.trimmed().isEmpty()) {
        bool ok = false;
        months = monthCountText.trimmed().toInt(&ok);
        if (!ok || months < 0) {
            error(ui, QStringLiteral("'%1' не является правильным числом").arg(monthCountText.trimmed()));
            return false;
        }
    }
    // creditDate is stored as date, nextDate as dateStart and returnDate as dateDolg; for a debt
    // the first two were just copied from the debt's own dates.
    result_ = CreditValues{isCredit_, name,   *sumStart,  *monthSum, *dolgSum,   months,
                           creditDate, nextDate, disabled, returnDate, user};
    // Only a successful choose sets this; cancel() clears it again.
    accepted_ = true;
    return true;
}

} // namespace velmora
