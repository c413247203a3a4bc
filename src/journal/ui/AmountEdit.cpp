/*
 * Provides an amount editor that drops the printable keys the entry model rejects. It also
 * provides a factory for the calculator button, which seeds the calculator from one callback and
 * hands the result to another.
 */
#include "journal/ui/AmountEdit.h"

#include "book/ui/Hints.h"
#include "extras/ui/CalculatorDialog.h"
#include "journal/EntryModelBase.h"

#include <QKeyEvent>
#include <QToolButton>

namespace velmora {

AmountEdit::AmountEdit(QWidget* parent) : QLineEdit(parent) {}

void AmountEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Control and Alt chords pass through so that shortcuts keep working; only plain printable
    // characters are checked.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && !EntryModelBase::acceptsAmountChar(text.at(0))) {
        // Accepting the event consumes the key without inserting it.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QToolButton* makeCalculatorButton(QWidget* parent, std::function<double()> start,
                                  std::function<void(double)> finish) {
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    setHint(b, QStringLiteral("Калькулятор"));
    b->setAccessibleName(QStringLiteral("Калькулятор"));
    b->setObjectName(QStringLiteral("sbCalc"));
    // With parent as the connection's context, the lambda is disconnected when the parent is
    // destroyed.
    QObject::connect(b, &QToolButton::clicked, parent,
                     [parent, start = std::move(start), finish = std::move(finish)] {
                         finish(runCalculator(start(), parent));
                     });
    return b;
}

} // namespace velmora
