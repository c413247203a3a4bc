#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace velmora {

// The transfer log (TfmOutHistory, "История переводов"): one row per line
// of countout.txt and "Закрыть".
class TransferHistoryDialog : public QDialog {
    Q_OBJECT
public:
    TransferHistoryDialog(const QStringList& lines, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QPushButton* closeButton() const { return close_; }

private:
    QListWidget* list_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace velmora
