#pragma once

#include "transfer/RateUpdateModel.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora {

// The rate update window (TfmUpdateVal, "Обновить курсы валют"): it shows
// "Обновляю курсы..." at once, and 100 ms later loads the saved rates and
// fetches the bank's. "Выбор" takes the selected currency's rate.
class RateUpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit RateUpdateDialog(RateUpdateModel& model, QWidget* parent = nullptr);

    QLabel* statusPanel() const { return pInfo_; }
    QRadioButton* radio(int currency) const { return radios_[size_t(currency)]; }
    QLineEdit* box(int currency) const { return boxes_[size_t(currency)]; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* cancelButton() const { return cancel_; }
    // Whether the deferred load and fetch have run.
    bool updated() const { return updated_; }

    void chooseClicked();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void update();
    void showModel();

    RateUpdateModel& model_;
    QLabel* pInfo_ = nullptr;
    std::array<QRadioButton*, RateUpdateModel::Currencies> radios_{};
    std::array<QLineEdit*, RateUpdateModel::Currencies> boxes_{};
    QPushButton* choose_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool started_ = false;
    bool updated_ = false;
};

} // namespace velmora
