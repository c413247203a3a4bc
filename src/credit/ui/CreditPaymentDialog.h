/*
 * Declares the payment dialog. The model and Ui references must outlive the window, and the
 * accessors expose its sum, date and first-payment widgets.
 */
#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;

namespace velmora {

class AmountEdit;
class CreditPaymentModel;
class Ui;

// The window of the payment dialog (TfmCreditList).
class CreditPaymentDialog : public QDialog {
    Q_OBJECT
public:
    CreditPaymentDialog(CreditPaymentModel& model, Ui& ui, QWidget* parent = nullptr);

    AmountEdit* sumEdit() const { return sum_; }
    QDateEdit* dateEdit() const { return date_; }
    QLabel* firstPaymentLabel() const { return first_; }

    void chooseClicked(); // "Выбор"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CreditPaymentModel& model_;
    Ui& ui_;
    AmountEdit* sum_ = nullptr;
    QDateEdit* date_ = nullptr;
    QLabel* first_ = nullptr;
};

} // namespace velmora
