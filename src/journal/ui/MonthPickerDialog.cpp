/*
 * Builds the month picker over a MonthPickerModel: a list of month names and a year box, both
 * seeded from the model. Choosing copies them back and calls the model's choose. Cancelling calls
 * its cancel, and finished_ stops that from running after a choice or a second time. An event
 * filter on the dialog and on each child routes the choose and cancel keys and keeps typed letters
 * out of the month list.
 */
#include "journal/ui/MonthPickerDialog.h"

#include "book/ui/DialogKeys.h"
#include "journal/MonthPicker.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {

MonthPickerDialog::MonthPickerDialog(MonthPickerModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("TfmCurMonth"));
    setWindowTitle(QStringLiteral("Выбор месяца"));
    setAccessibleName(windowTitle());
    auto* v = new QVBoxLayout(this);
    auto* monthGroup = new QGroupBox(QStringLiteral("Месяц: "), this);
    auto* mv = new QVBoxLayout(monthGroup);
    month_ = new QComboBox(monthGroup);
    month_->setObjectName(QStringLiteral("cbMonth"));
    month_->setAccessibleName(QStringLiteral("Месяц:"));
    month_->addItems(MonthPickerModel::monthNames());
    // For this non-editable list, a name that is not in it leaves the first month selected.
    month_->setCurrentText(model.month);
    mv->addWidget(month_);
    v->addWidget(monthGroup);
    auto* yearGroup = new QGroupBox(QStringLiteral("Год: "), this);
    auto* yv = new QVBoxLayout(yearGroup);
    year_ = new QSpinBox(yearGroup);
    year_->setObjectName(QStringLiteral("seYear"));
    year_->setAccessibleName(QStringLiteral("Год:"));
    // setValue clamps a model year outside 1800..2099 to the nearer end.
    year_->setRange(1800, 2099);
    year_->setValue(model.year);
    yv->addWidget(year_);
    v->addWidget(yearGroup);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Выбор"), this);
    auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &MonthPickerDialog::chooseClicked);
    connect(cancel, &QPushButton::clicked, this, &MonthPickerDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    // Filters the children present now, which is all of them because the layout is complete; a key
    // press reaches the focused child's filter first.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void MonthPickerDialog::chooseClicked() {
    model_.month = month_->currentText();
    model_.year = year_->value();
    model_.choose();
    // Set before accept so that a reject arriving later does not also cancel the model.
    finished_ = true;
    accept();
}

void MonthPickerDialog::reject() {
    if (!finished_) {
        finished_ = true;
        model_.cancel();
    }
    QDialog::reject();
}

bool MonthPickerDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (dialogKeyOf(event)) {
    case DialogKey::Choose:
        chooseClicked();
        return true;
    case DialogKey::Cancel:
        reject();
        return true;
    case DialogKey::None:
        break;
    }
    // Keys with no printable text, such as the arrows, still move through the list.
    if (event->type() == QEvent::KeyPress && watched == month_) {
        // The month is chosen from the list only: typed letters do nothing.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora
