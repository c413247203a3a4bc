/*
 * Holds the payment dialog's sum text and date. The sum is preset from the obligation, and "Выбор"
 * parses it into sum(). The caller reads sum() and date only after accepted() is true.
 */
#include "credit/CreditPaymentModel.h"

#include "book/Ui.h"
#include "books/Balance.h"

namespace velmora {

CreditPaymentModel::CreditPaymentModel(const Input& input, const QLocale& locale)
    : date(input.today), input_(input), locale_(locale) {
    // A debt is most often given back whole: its remaining amount is offered.
    sumText = (input_.isCredit ? input_.presetSum : input_.remaining).toString(locale_);
}

QString CreditPaymentModel::caption() const {
    return input_.isCredit ? QStringLiteral("Погашение кредита") : QStringLiteral("Погашение долга");
}

QString CreditPaymentModel::remainingLine() const {
    if (input_.isCredit)
        return QString();
    return QStringLiteral("Сумма долга: ") + input_.remaining.toString(locale_);
}

bool CreditPaymentModel::acceptsAmountChar(QChar c) const {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QString(c) == locale_.decimalPoint();
}

// An unreadable sum starts the calculator at 0; the result replaces the text without group
// separators.
double CreditPaymentModel::calculatorStart() const {
    const auto m = Money::parse(sumText.trimmed(), locale_);
    return m ? m->toDouble() : 0;
}

void CreditPaymentModel::setCalculatorResult(double value) {
    QLocale l = locale_;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    sumText = l.toString(value, 'g', 15);
}

// A negative or unreadable sum shows a message and keeps the dialog open. The sum is rounded to
// two decimals before the limit check and before it is stored.
bool CreditPaymentModel::choose(Ui& ui) {
    const QString text = sumText.trimmed();
    const auto m = Money::parse(text, locale_);
    if (!m || *m < Money()) {
        ui.message(QStringLiteral("'%1' не является правильным числом").arg(text),
                   QStringLiteral("Ошибка"));
        return false;
    }
    if (m->rounded(2) > Money::maxEntryAmount()) {
        ui.message(amountLimitMessage(locale_), QStringLiteral("Ошибка"));
        return false;
    }
    // An invalid date is not rejected; the payment takes today's date instead.
    if (!date.isValid())
        date = input_.today;
    sum_ = m->rounded(2);
    accepted_ = true;
    return true;
}

} // namespace velmora
