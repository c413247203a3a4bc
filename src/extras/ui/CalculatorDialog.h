#pragma once

#include "extras/Calculator.h"

#include <QDialog>

class QLineEdit;

namespace velmora {

// The calculator window (TdlgCalc) over CalculatorModel. It sees every key
// before its buttons: the keypad and a few keys of the main keyboard press
// the buttons; Enter and the main keyboard's digits do nothing.
class CalculatorDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalculatorDialog(double value, QWidget* parent = nullptr);

    CalculatorModel& model() { return model_; }
    QLineEdit* display() const { return eRes_; }
    void press(CalculatorModel::Button button);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    CalculatorModel model_;
    QLineEdit* eRes_ = nullptr;
};

// The calling convention of every amount field: opens the calculator on
// `value` modally and returns what the field is to show: the result after
// "OK", the starting value after "Отказ".
double runCalculator(double value, QWidget* parent);

} // namespace velmora
