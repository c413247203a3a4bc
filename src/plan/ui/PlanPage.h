#pragma once

#include "plan/Plans.h"

#include <QWidget>

class QPushButton;
class QSpinBox;
class QSplitter;

namespace velmora {

class PlanPanel;
class PlanSettings;
class Ui;

// The contents of the page "Планирование" (tsPlan): the header with the
// month and year of the plans and the recompute button, then the expense
// plan above the income plan. The state lives in Plans.
class PlanPage : public QWidget {
    Q_OBJECT
public:
    PlanPage(Plans& plans, Ui& ui, PlanSettings& layout, QWidget* parent = nullptr);
    ~PlanPage() override;

    PlanPanel* panel(PlanKind kind) const { return kind == PlanKind::Expense ? rash_ : dohod_; }
    QSpinBox* monthSpin() const { return month_; }
    QSpinBox* yearSpin() const { return year_; }
    QPushButton* updateButton() const { return update_; }

    // Spins, titles and totals as the plans hold them; both grids repainted.
    void showState();
    void repaintGrids();
    // The layout of the page: taken from the binder, or put into it.
    void applyLayout();
    void storeLayout();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Plans& plans_;
    PlanSettings& layout_;
    QSpinBox* month_ = nullptr;
    QSpinBox* year_ = nullptr;
    QPushButton* update_ = nullptr;
    QSplitter* split_ = nullptr;
    PlanPanel* rash_ = nullptr;
    PlanPanel* dohod_ = nullptr;
    bool laidOut_ = false;
};

} // namespace velmora
