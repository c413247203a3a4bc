#pragma once

#include "credit/CreditValues.h"

#include <QLocale>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class Ui;

// The obligation dialog (TfmAddCredit) without its widgets: the fields as
// texts, the two tabs that follow the type, the checks of "Выбор".
class AddCreditModel {
public:
    enum class Mode { Add, Edit };
    struct UserItem {
        int code = 0;
        QString name;
    };

    // `users` are the names of users.adb; in edit mode `record` holds the
    // obligation's values and `userName` its user's name.
    AddCreditModel(Mode mode, std::vector<UserItem> users, int user, const QString& userName,
                   const QDate& today, const std::optional<CreditValues>& record = std::nullopt,
                   const QLocale& locale = QLocale());

    Mode mode() const { return mode_; }
    QString caption() const;
    // Add mode shows the user selector; edit mode a line naming the user.
    bool userChoiceVisible() const { return mode_ == Mode::Add; }
    QString userLine() const;
    bool typeEnabled() const { return mode_ == Mode::Add; }
    const std::vector<UserItem>& users() const { return users_; }

    // "Это кредит" / "Это долг (я должен)"; the tab follows.
    bool isCredit() const { return isCredit_; }
    void setCredit(bool credit) { isCredit_ = credit; }
    int tab() const { return isCredit_ ? 0 : 1; } // 0 "Кредит", 1 "Долг"

    int user = 0;
    QString name;
    QString sumStartText;   // "Сумма первоначального взноса"
    QString monthSumText;   // "Сумма ежемесячного платежа"
    QString dolgSumText;    // "Сумма, которую нужно отдать"
    QString monthCountText; // "Количество месяцев выплат"
    QDate creditDate;       // "Дата оформления кредита"
    QDate nextDate;         // "Дата следующего платежа по кредиту"
    QDate debtDate;         // "Когда взял в долг"
    QDate returnDate;       // "Дата, когда нужно отдать долг"
    bool disabled = false;  // "Этот кредит/долг погашен"

    // Typed characters: amounts take digits and the decimal separator, the
    // month count digits only (Backspace is a key and always passes).
    bool acceptsAmountChar(QChar c) const;
    static bool acceptsCountChar(QChar c);
    // The calculator behind an amount field: the field's number in, its result out.
    double calculatorStart(const QString& fieldText) const;
    QString calculatorText(double value) const;

    // "Выбор": false after a message, the dialog then stays open.
    bool choose(Ui& ui);
    void cancel() { accepted_ = false; }
    bool accepted() const { return accepted_; }
    const CreditValues& result() const { return result_; }

private:
    std::optional<Money> readAmount(Ui& ui, const QString& text);

    Mode mode_;
    std::vector<UserItem> users_;
    QString userName_;
    QLocale locale_;
    bool isCredit_ = true;
    bool accepted_ = false;
    CreditValues result_;
};

} // namespace velmora
