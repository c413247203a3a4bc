/*
 * Declares the obligation window over AddCreditModel, with accessors that hand out its widgets so
 * code outside the dialog can read or drive them.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace velmora {

class AddCreditModel;
class AmountEdit;
class Ui;

// The window of the obligation dialog (TfmAddCredit): the type, the tab of
// that type, the fields, "Выбор" and "Отказ". It only shows its model.
class AddCreditDialog : public QDialog {
    Q_OBJECT
public:
    AddCreditDialog(AddCreditModel& model, Ui& ui, QWidget* parent = nullptr);

    // The widgets belong to the dialog through Qt parenting and live as long as it does.
    QTabWidget* tabs() const { return tabs_; }
    QRadioButton* creditButton() const { return rbCredit_; }
    QRadioButton* debtButton() const { return rbDebt_; }
    QLineEdit* nameEdit() const { return name_; }
    AmountEdit* sumStartEdit() const { return sumStart_; }
    AmountEdit* monthSumEdit() const { return monthSum_; }
    AmountEdit* dolgSumEdit() const { return dolgSum_; }
    QLineEdit* monthCountEdit() const { return monthCount_; }
    // Null when the model hides the user choice.
    QComboBox* userBox() const { return users_; }
    QCheckBox* repaidBox() const { return disabled_; }

    // Public so a caller can press "Выбор" without a click; it runs the same path as the button.
    void chooseClicked(); // "Выбор"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCreditTab();
    QWidget* buildDebtTab();
    void toModel();
    QWidget* amountRow(AmountEdit*& edit, const QString& label, const QString& name);

    // Held by reference: the model and the ui must outlive the dialog.
    AddCreditModel& model_;
    Ui& ui_;
    QComboBox* users_ = nullptr;
    QLineEdit* name_ = nullptr;
    QRadioButton* rbCredit_ = nullptr;
    QRadioButton* rbDebt_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    AmountEdit* sumStart_ = nullptr;
    AmountEdit* monthSum_ = nullptr;
    AmountEdit* dolgSum_ = nullptr;
    QLineEdit* monthCount_ = nullptr;
    QDateEdit* creditDate_ = nullptr;
    QDateEdit* nextDate_ = nullptr;
    QDateEdit* debtDate_ = nullptr;
    QDateEdit* returnDate_ = nullptr;
    QCheckBox* disabled_ = nullptr;
};

} // namespace velmora
