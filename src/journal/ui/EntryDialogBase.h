#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class AmountEdit;
class EntryModelBase;
class TableGrid;
class Ui;

// What the entry dialogs' windows share: the user line, the account list,
// the note, date and amount fields, "Выбор" and "Отказ", Enter anywhere as
// "Выбор" and Esc as "Отказ". The window only shows its model and passes
// the user's actions on.
class EntryDialogBase : public QDialog {
    Q_OBJECT
public:
    EntryDialogBase(EntryModelBase& model, Ui& ui, QWidget* parent);

    QComboBox* userBox() const { return userBox_; }
    TableGrid* accountsGrid() const { return accountsGrid_; }
    AmountEdit* amountEdit() const { return amount_; }
    QLineEdit* noteEdit() const { return note_; }
    QDateEdit* dateEdit() const { return date_; }
    QPushButton* chooseButton() const { return choose_; }

    // "Выбор": the fields go to the model; the window closes when it agrees.
    void chooseClicked();
    // "Отказ", Esc or the window closed: the model hears of it once.
    void reject() override;

protected:
    // Parts built by the concrete dialogs, in their own places.
    QWidget* buildUserLine();
    QGroupBox* buildAccounts(const QString& title, bool withBalance);
    QWidget* buildButtons();
    void buildFields(); // note_, date_, amount_ and its calculator button (calc_)
    // Disables the account group and paints its title silver.
    void greyAccounts(QGroupBox* group);
    // After the whole window is built: Enter and Esc from every child.
    void watchKeys();

    virtual bool modelChoose() = 0;
    virtual void modelCancel() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void syncFields();

    EntryModelBase& base_;
    Ui& ui_;
    QLabel* topPanel_ = nullptr;
    QLabel* userLabel_ = nullptr;
    QComboBox* userBox_ = nullptr;
    TableGrid* accountsGrid_ = nullptr;
    AmountEdit* amount_ = nullptr;
    QWidget* calc_ = nullptr;
    QLineEdit* note_ = nullptr;
    QDateEdit* date_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool finished_ = false;
};

} // namespace velmora
