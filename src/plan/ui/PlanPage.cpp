/*
 * Builds the plans page: a header row with month and year spin boxes and an update button, above a
 * vertical splitter holding the expense and income panels. Every command goes through the expense
 * panel's run. The page sets itself as Plans' pageActive, changed and repaintGrids callbacks and
 * as the layout binder's restored and collecting callbacks, and clears all five on destruction.
 * Splitter sizes are applied only after the first show, once the splitter has a real height.
 */
#include "plan/ui/PlanPage.h"

#include "book/ui/Hints.h"
#include "plan/PlanSettings.h"
#include "plan/ui/PlanPanel.h"
#include "store/ui/TableGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The month and year are stepped with the arrows only: typed keys are refused.
class SteppedSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            QSpinBox::keyPressEvent(event);
            break;
        default:
            // An ignored key goes on to the parent widget instead of editing the value.
            event->ignore();
        }
    }
};

QSpinBox* steppedSpin(const QString& label, const QString& name, int from, int to,
                      QWidget* parent) {
    auto* spin = new SteppedSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(from, to);
    spin->setAccessibleName(label);
    // valueChanged fires only for committed values, not for each keystroke.
    spin->setKeyboardTracking(false);
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true); // nor pasted
    return spin;
}

} // namespace

PlanPage::PlanPage(Plans& plans, Ui& ui, PlanSettings& layout, QWidget* parent)
    : QWidget(parent), plans_(plans), layout_(layout) {
    setObjectName(QStringLiteral("tsPlanContent"));
    setAccessibleName(QStringLiteral("Планирование"));

    auto* header = new QLabel(QStringLiteral(" Планирование расходов и доходов"), this);
    header->setObjectName(QStringLiteral("pPlanHeader"));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);

    auto* monthLabel = new QLabel(QStringLiteral("Месяц:"), this);
    month_ = steppedSpin(QStringLiteral("Месяц:"), QStringLiteral("seMonthPlan"), 1, 12, this);
    monthLabel->setBuddy(month_);
    auto* yearLabel = new QLabel(QStringLiteral("Год:"), this);
    year_ = steppedSpin(QStringLiteral("Год:"), QStringLiteral("seYearPlan"), 1800, 2099, this);
    yearLabel->setBuddy(year_);
    update_ = new QPushButton(QStringLiteral("Обновить"), this);
    update_->setObjectName(QStringLiteral("sbPlanFactUpdate"));
    update_->setAccessibleName(QStringLiteral("Обновить"));
    setHint(update_, QStringLiteral("Пересчитать фактические расходы и доходы"));

    auto* top = new QHBoxLayout;
    top->addWidget(header);
    top->addSpacing(16);
    top->addWidget(monthLabel);
    top->addWidget(month_);
    top->addWidget(yearLabel);
    top->addWidget(year_);
    top->addWidget(update_);
    top->addStretch(1);

    rash_ = new PlanPanel(plans, PlanKind::Expense, ui, this);
    dohod_ = new PlanPanel(plans, PlanKind::Income, ui, this);
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setObjectName(QStringLiteral("PlanSplitter"));
    split_->setChildrenCollapsible(false);
    split_->addWidget(rash_);
    split_->addWidget(dohod_);
    // The expense panel keeps its height; the income panel takes the rest.
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(top);
    v->addWidget(split_, 1);

    // Each step changes the month at once: the filters, the titles and, with the page visible, the
    // totals.
    connect(month_, &QSpinBox::valueChanged, this,
            [this](int m) { rash_->run([this, m] { plans_.setMonth(m); }); });
    connect(year_, &QSpinBox::valueChanged, this,
            [this](int y) { rash_->run([this, y] { plans_.setYear(y); }); });
    connect(update_, &QPushButton::clicked, this,
            [this] { rash_->run([this] { plans_.refresh(); }); });

    // A hidden page counts as inactive, so month changes skip the totals until the page is shown.
    plans_.pageActive = [this] { return isVisible(); };
    plans_.changed = [this] { showState(); };
    plans_.repaintGrids = [this] { repaintGrids(); };
    layout_.restored = [this] { applyLayout(); };
    layout_.collecting = [this] { storeLayout(); };
    // Widths apply now. The splitter height waits for the first show, since laidOut_ is still
    // false here.
    applyLayout();
    showState();
}

PlanPage::~PlanPage() {
    plans_.pageActive = nullptr;
    plans_.changed = nullptr;
    plans_.repaintGrids = nullptr;
    layout_.restored = nullptr;
    layout_.collecting = nullptr;
}

void PlanPage::showState() {
    {
        // Blocking the signals keeps writing the model's month into the boxes from calling
        // setMonth or setYear back.
        const QSignalBlocker b1(month_), b2(year_);
        month_->setValue(plans_.month());
        year_->setValue(plans_.year());
    }
    rash_->showState();
    dohod_->showState();
}

void PlanPage::repaintGrids() {
    rash_->grid()->viewport()->update();
    dohod_->grid()->viewport()->update();
}

void PlanPage::applyLayout() {
    const IniLayout& l = layout_.layout;
    rash_->grid()->setColumnWidths(std::vector<int>(l.grdPlanRash.begin(), l.grdPlanRash.end()));
    dohod_->grid()->setColumnWidths(std::vector<int>(l.grdDohodPlan.begin(), l.grdDohodPlan.end()));
    // A stored height of 0 or less is ignored. With a 600 px splitter, a 4 px handle and a stored
    // 250, the sizes are 250 and 346. The max keeps the income panel at 1 px or more when the
    // stored height exceeds the space.
    if (laidOut_ && l.pPlanRashHeight > 0) {
        const int total = split_->height() - split_->handleWidth();
        split_->setSizes({l.pPlanRashHeight, std::max(total - l.pPlanRashHeight, 1)});
    }
}

void PlanPage::storeLayout() {
    IniLayout& l = layout_.layout;
    const std::vector<int> rash = rash_->grid()->columnWidths();
    const std::vector<int> dohod = dohod_->grid()->columnWidths();
    // Only as many widths as both sides hold are copied, so stored entries beyond the grid's
    // columns keep their old values.
    for (size_t c = 0; c < l.grdPlanRash.size() && c < rash.size(); ++c)
        l.grdPlanRash[c] = rash[c];
    for (size_t c = 0; c < l.grdDohodPlan.size() && c < dohod.size(); ++c)
        l.grdDohodPlan[c] = dohod[c];
    // A page never shown keeps the height it was given.
    if (laidOut_)
        l.pPlanRashHeight = split_->sizes().value(0, l.pPlanRashHeight);
}

void PlanPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!laidOut_) {
        laidOut_ = true;
        // activate lays the page out now, so applyLayout sees the splitter's real height.
        layout()->activate();
        applyLayout();
    }
}

} // namespace velmora
