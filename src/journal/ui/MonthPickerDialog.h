/*
 * Declares the month picker dialog; it edits a MonthPickerModel held by reference, which must
 * outlive the dialog.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace velmora {

class MonthPickerModel;

// The month picker window (TfmCurMonth, "Выбор месяца").
class MonthPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit MonthPickerDialog(MonthPickerModel& model, QWidget* parent = nullptr);
    QComboBox* monthBox() const { return month_; }
    QSpinBox* yearBox() const { return year_; }
    void chooseClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    MonthPickerModel& model_;
    QComboBox* month_ = nullptr;
    QSpinBox* year_ = nullptr;
    // True once the model was chosen or cancelled; any later reject leaves the model alone.
    bool finished_ = false;
};

} // namespace velmora
