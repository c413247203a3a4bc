/*
 * Shows a RateUpdateModel: a status panel, and one radio button with a read-only rate box per
 * currency. Toggling a radio on selects that currency in the model, and showModel copies the
 * status, the boxes and the selection from the model into the widgets. The first show schedules
 * update, which loads the saved rates, repaints, fetches and shows the model again. done closes
 * the model whatever the result.
 */
#include "transfer/ui/RateUpdateDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

RateUpdateDialog::RateUpdateDialog(RateUpdateModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("TfmUpdateVal"));
    setWindowTitle(QStringLiteral("Обновить курсы валют"));
    setAccessibleName(QStringLiteral("Обновить курсы валют"));
    setModal(true);

    pInfo_ = new QLabel(this);
    pInfo_->setObjectName(QStringLiteral("pInfo"));
    pInfo_->setFrameShape(QFrame::Panel);
    pInfo_->setFrameShadow(QFrame::Sunken);
    pInfo_->setMargin(3);
    pInfo_->setMinimumWidth(300);

    // One name per row; the array must hold at least RateUpdateModel::Currencies entries.
    static const char* const names[] = {"Доллар США", "Евро", "Фунт стерлингов"};
    auto* grid = new QGridLayout;
    for (int i = 0; i < RateUpdateModel::Currencies; ++i) {
        const QString name = QString::fromUtf8(names[i]);
        auto* rb = new QRadioButton(name, this);
        rb->setObjectName(QStringLiteral("rb%1").arg(i + 1));
        rb->setAccessibleName(name);
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("e%1").arg(i + 1));
        e->setAccessibleName(name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaximumWidth(120);
        // Only the button turning on selects, so the one turning off in the same exclusive group
        // does not reach the model.
        connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                model_.select(i);
        });
        grid->addWidget(rb, i, 0);
        grid->addWidget(e, i, 1);
        radios_[size_t(i)] = rb;
        boxes_[size_t(i)] = e;
    }
    grid->setColumnStretch(0, 1);

    choose_ = new QPushButton(QStringLiteral("Выбор"), this);
    choose_->setObjectName(QStringLiteral("bbOk"));
    choose_->setAccessibleName(choose_->text());
    choose_->setDefault(true); // Enter takes the selected rate
    cancel_ = new QPushButton(QStringLiteral("Отказ"), this);
    cancel_->setObjectName(QStringLiteral("bbCancel"));
    cancel_->setAccessibleName(cancel_->text());
    cancel_->setAutoDefault(false);
    connect(choose_, &QPushButton::clicked, this, &RateUpdateDialog::chooseClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(choose_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pInfo_);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    showModel();
}

void RateUpdateDialog::showModel() {
    pInfo_->setText(model_.status());
    pInfo_->setAccessibleName(model_.status());
    for (int i = 0; i < RateUpdateModel::Currencies; ++i)
        boxes_[size_t(i)]->setText(model_.box(i));
    // Checking a radio that was off emits toggled, and so selects the same index in the model
    // again.
    radios_[size_t(model_.selected())]->setChecked(true);
}

void RateUpdateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent comes on every show; the load and fetch run only on the first.
    if (started_)
        return;
    started_ = true;
    // The status is painted first; the fetch waits for its answer.
    QTimer::singleShot(100, this, [this] { update(); });
}

void RateUpdateDialog::update() {
    model_.loadSaved();
    showModel();
    // repaint paints now rather than later, so the saved rates are on screen while the model
    // updates.
    repaint();
    // If the dialog is deleted while the model updates, the guard turns null and the rest is
    // skipped.
    const QPointer<RateUpdateDialog> alive(this);
    model_.update();
    if (!alive)
        return;
    showModel();
    updated_ = true;
}

void RateUpdateDialog::chooseClicked() {
    // The dialog closes only when the model accepts the choice.
    if (model_.choose())
        accept();
}

void RateUpdateDialog::done(int result) {
    // accept, reject and closing the window all end here, so the model is closed on every path.
    model_.close();
    QDialog::done(result);
}

} // namespace velmora
