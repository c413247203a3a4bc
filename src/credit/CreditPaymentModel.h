#pragma once

#include "store/Money.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace velmora {

class Ui;

// The payment dialog (TfmCreditList) without its widgets: the obligation's
// name, the preset sum, the date, and for a debt the amount still owed.
class CreditPaymentModel {
public:
    struct Input {
        QString name;
        bool isCredit = true;
        Money presetSum;
        Money remaining; // a debt's DolgSum
        QDate today;
        bool firstPayment = false;
    };
    explicit CreditPaymentModel(const Input& input, const QLocale& locale = QLocale());

    QString caption() const;
    const QString& infoLine() const { return input_.name; }
    // "Это первый взнос!" is shown for a credit's first (down) payment.
    bool firstPayment() const { return input_.firstPayment; }
    bool isCredit() const { return input_.isCredit; }
    // What a debt still owes, shown above the sum; empty for a credit.
    QString remainingLine() const;

    QString sumText;
    QDate date;

    bool acceptsAmountChar(QChar c) const;
    double calculatorStart() const;
    void setCalculatorResult(double value);

    // "Выбор": an empty or unreadable sum is an error and the dialog stays.
    bool choose(Ui& ui);
    void cancel() { accepted_ = false; }
    bool accepted() const { return accepted_; }
    Money sum() const { return sum_; }

private:
    Input input_;
    QLocale locale_;
    bool accepted_ = false;
    Money sum_;
};

} // namespace velmora
