/*
 * Builds the modal transfer log. The given lines fill a list in order, the last row is made
 * current and scrolled into view, and a right-aligned close button accepts the dialog. The list
 * takes all the extra height of the window.
 */
#include "transfer/ui/TransferHistoryDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TransferHistoryDialog::TransferHistoryDialog(const QStringList& lines, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TfmOutHistory"));
    setWindowTitle(QStringLiteral("История переводов"));
    setAccessibleName(QStringLiteral("История переводов"));
    setModal(true);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lbHistory"));
    list_->setAccessibleName(QStringLiteral("История переводов"));
    list_->addItems(lines);
    // With an empty list count() - 1 is -1, which leaves no row current.
    list_->setCurrentRow(list_->count() - 1);
    list_->scrollToBottom(); // the latest transfers are at the end

    close_ = new QPushButton(QStringLiteral("Закрыть"), this);
    close_->setObjectName(QStringLiteral("bbClose"));
    close_->setAccessibleName(QStringLiteral("Закрыть"));
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

} // namespace velmora
