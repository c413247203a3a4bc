#pragma once

#include "credit/CreditDialogs.h"

class QWidget;

namespace velmora {

class Ui;

// The credits page's dialogs as windows of the main window.
class QtCreditDialogs : public CreditDialogs {
public:
    QtCreditDialogs(Ui& ui, QWidget* parent) : ui_(ui), parent_(parent) {}
    bool runAddCredit(AddCreditModel& model) override;
    bool runCreditPayment(CreditPaymentModel& model) override;

private:
    Ui& ui_;
    QWidget* parent_;
};

} // namespace velmora
