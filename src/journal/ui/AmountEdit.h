#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

class QToolButton;

namespace velmora {

// An amount field: typed characters other than digits and the decimal
// separator are swallowed; keys without text (Enter, Esc, Tab, Backspace,
// arrows) pass as usual.
class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The small button beside an amount field that opens the calculator on
// the field's number and writes the outcome back (hint "Калькулятор").
// `start` and `finish` let the dialog's model read and format the number.
QToolButton* makeCalculatorButton(QWidget* parent, std::function<double()> start,
                                  std::function<void(double)> finish);

} // namespace velmora
