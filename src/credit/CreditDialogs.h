#pragma once

namespace velmora {

class AddCreditModel;
class CreditPaymentModel;

// The modal dialogs of the credits page. Each call gets an opened model and
// returns true after a successful "Выбор", false after "Отказ" or Esc (the
// model's cancel() having run). The Qt implementation shows the windows;
// tests script the user's actions.
class CreditDialogs {
public:
    virtual ~CreditDialogs() = default;
    virtual bool runAddCredit(AddCreditModel& model) = 0;
    virtual bool runCreditPayment(CreditPaymentModel& model) = 0;
};

} // namespace velmora
