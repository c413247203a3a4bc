/*
 * Shows CalculatorModel as a modal window: a read-only result line over a grid of push buttons,
 * each sending one model button to press. press feeds the model, refreshes the line from
 * display(), and ends the window with accept or reject once the model reports it is closed. Keys
 * reach the model through keyPressEvent, which the result line's event filter also calls, and
 * buttonForKey decides which keys count. runCalculator returns the model's value whichever way the
 * window ends.
 */
#include "extras/ui/CalculatorDialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

CalculatorDialog::CalculatorDialog(double value, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), model_(value) {
    setObjectName(QStringLiteral("TdlgCalc"));
    setWindowTitle(QStringLiteral("Калькулятор..."));
    setAccessibleName(windowTitle());

    auto* layout = new QVBoxLayout(this);
    eRes_ = new QLineEdit(this);
    eRes_->setObjectName(QStringLiteral("eRes"));
    eRes_->setReadOnly(true);
    // Nothing in the window takes focus, buttons included, so every key arrives at keyPressEvent
    // instead of pressing a focused button.
    eRes_->setFocusPolicy(Qt::NoFocus);
    eRes_->setAlignment(Qt::AlignRight);
    QFont bold = eRes_->font();
    bold.setBold(true);
    eRes_->setFont(bold);
    eRes_->setAccessibleName(QStringLiteral("Результат"));
    layout->addWidget(eRes_);

    using B = CalculatorModel::Button;
    struct Key {
        QString text;
        B button;
        int row, col, colSpan;
    };
    // The separator button shows the same character the model accepts as its decimal separator.
    const QString sep(model_.separator());
    const Key keys[] = {
        {QStringLiteral("Backspace"), B::Backspace, 0, 0, 2},
        {QStringLiteral("CE"), B::Clear, 0, 2, 2},
        {QStringLiteral("7"), B::D7, 1, 0, 1},
        {QStringLiteral("8"), B::D8, 1, 1, 1},
        {QStringLiteral("9"), B::D9, 1, 2, 1},
        {QStringLiteral("/"), B::Divide, 1, 3, 1},
        {QStringLiteral("4"), B::D4, 2, 0, 1},
        {QStringLiteral("5"), B::D5, 2, 1, 1},
        {QStringLiteral("6"), B::D6, 2, 2, 1},
        {QStringLiteral("*"), B::Multiply, 2, 3, 1},
        {QStringLiteral("1"), B::D1, 3, 0, 1},
        {QStringLiteral("2"), B::D2, 3, 1, 1},
        {QStringLiteral("3"), B::D3, 3, 2, 1},
        {QStringLiteral("-"), B::Subtract, 3, 3, 1},
        {QStringLiteral("0"), B::D0, 4, 0, 1},
        {sep, B::Separator, 4, 1, 1}, // the locale's, as the model reads it
        {QStringLiteral("="), B::Equals, 4, 2, 1},
        {QStringLiteral("+"), B::Add, 4, 3, 1},
        {QStringLiteral("OK"), B::Ok, 5, 0, 2},
        {QStringLiteral("Отказ"), B::Cancel, 5, 2, 2},
    };
    auto* grid = new QGridLayout;
    for (const Key& k : keys) {
        auto* b = new QPushButton(k.text, this);
        b->setFocusPolicy(Qt::NoFocus);
        // autoDefault is off so that Enter cannot press any button.
        b->setAutoDefault(false);
        b->setAccessibleName(k.text);
        const B button = k.button;
        // Each lambda captures its own button by value, so each push button presses only its key.
        connect(b, &QPushButton::clicked, this, [this, button] { press(button); });
        grid->addWidget(b, k.row, k.col, 1, k.colSpan);
    }
    layout->addLayout(grid);
    eRes_->setText(model_.display());
    // The filter routes keys that arrive at the result line to keyPressEvent as well.
    eRes_->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

// Every key must reach the window itself, whatever had the focus before.
void CalculatorDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void CalculatorDialog::press(CalculatorModel::Button button) {
    model_.press(button);
    eRes_->setText(model_.display());
    // Most buttons leave the model open. Only when it reports closed does the window end:
    // accepted() chooses accept, otherwise reject.
    if (!model_.closed())
        return;
    if (model_.accepted())
        QDialog::accept();
    else
        QDialog::reject();
}

void CalculatorDialog::keyPressEvent(QKeyEvent* event) {
    const auto button = CalculatorModel::buttonForKey(
        event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
    if (button)
        press(*button);
    // QDialog::keyPressEvent is not called, so its own Escape and Enter handling never runs.
    // Escape closes the window only if buttonForKey maps it.
    event->accept(); // Enter and everything else: no effect
}

bool CalculatorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // Returning true keeps the result line from handling the key itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Closing by the window system counts as "Отказ".
void CalculatorDialog::reject() {
    // Pressing Cancel puts the model into its "Отказ" state, so runCalculator returns the starting
    // value. After OK or "Отказ" through press, the model is already closed and is left as it is.
    if (!model_.closed())
        model_.press(CalculatorModel::Button::Cancel);
    QDialog::reject();
}

double runCalculator(double value, QWidget* parent) {
    CalculatorDialog dialog(value, parent);
    dialog.exec();
    // The dialog's result code is not read; the model alone decides which value is returned.
    return dialog.model().value();
}

} // namespace velmora
