#pragma once

#include "transfer/TransferModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace velmora {

class AmountEdit;
class TableGrid;
class Ui;

// The transfer window (TfmCountOff, "Перевод средств") over TransferModel:
// each side's user and accounts, the amount and the rate with their
// calculators, the line that says what the rate means. Enter anywhere is
// "Выбор", Esc is "Отказ".
class TransferDialog : public QDialog {
    Q_OBJECT
public:
    TransferDialog(TransferModel& model, Ui& ui, QWidget* parent = nullptr);
    ~TransferDialog() override;

    using Side = TransferModel::Side;
    QComboBox* userBox(Side side) const { return side == Side::Source ? userFrom_ : userTo_; }
    TableGrid* accountsGrid(Side side) const { return side == Side::Source ? gridFrom_ : gridTo_; }
    AmountEdit* amountEdit() const { return amount_; }
    AmountEdit* rateEdit() const { return rate_; }
    QToolButton* amountCalculator() const { return amountCalc_; }
    QToolButton* rateCalculator() const { return rateCalc_; }
    QLabel* infoPanel() const { return info_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* cancelButton() const { return cancel_; }

    void chooseClicked();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSide(Side side, const QString& title);
    void refreshInfo();

    TransferModel& model_;
    Ui& ui_;
    QComboBox* userFrom_ = nullptr;
    QComboBox* userTo_ = nullptr;
    TableGrid* gridFrom_ = nullptr;
    TableGrid* gridTo_ = nullptr;
    AmountEdit* amount_ = nullptr;
    AmountEdit* rate_ = nullptr;
    QToolButton* amountCalc_ = nullptr;
    QToolButton* rateCalc_ = nullptr;
    QLabel* info_ = nullptr;
    QPushButton* choose_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int listenerFrom_ = 0;
    int listenerTo_ = 0;
    bool finished_ = false;
};

} // namespace velmora
