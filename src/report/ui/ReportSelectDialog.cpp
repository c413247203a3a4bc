/*
 * Lays out one radio button per report, grouped by reportGroups() into group boxes two per row,
 * with one exclusive QButtonGroup spanning all the groups. A click on any button, or on "Выбор",
 * runs choose, which stores the checked button's text and accepts. result stays empty when the
 * dialog is rejected.
 */
#include "report/ui/ReportSelectDialog.h"

#include "report/ReportCatalog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

ReportSelectDialog::ReportSelectDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmReportSelect"));
    setWindowTitle(QStringLiteral("Выбор отчета..."));
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // One choice across the four groups.
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    int index = 0;
    for (const ReportGroup& g : reportGroups()) {
        auto* box = new QGroupBox(g.caption, this);
        box->setAccessibleName(g.caption);
        auto* bl = new QVBoxLayout(box);
        for (ReportKind kind : g.reports) {
            auto* b = new QRadioButton(reportName(kind), box);
            // Object names use the ReportKind's numeric value, for example "rbRep3".
            b->setObjectName(QStringLiteral("rbRep%1").arg(int(kind)));
            b->setAccessibleName(b->text());
            bl->addWidget(b);
            group_->addButton(b);
            // A click, or the accessibility press, chooses at once.
            connect(b, &QRadioButton::clicked, this, [this] { choose(); });
        }
        bl->addStretch(1);
        // Groups fill a two-column grid row by row: index 0 at (0,0), index 1 at (0,1), index 2 at
        // (1,0), index 3 at (1,1).
        grid->addWidget(box, index / 2, index % 2);
        ++index;
    }
    v->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Выбор"), this);
    ok->setObjectName(QStringLiteral("bOk"));
    ok->setAccessibleName(ok->text());
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отказ"), this);
    cancel->setObjectName(QStringLiteral("bCancel"));
    cancel->setAccessibleName(cancel->text());
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { choose(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Preselects the current-month expense report so that "Выбор" always has a checked button. The
    // check is skipped if no button carries that name.
    if (QRadioButton* first = button(reportName(ReportKind::ExpenseCurrentMonth)))
        first->setChecked(true);
    // The size is fixed to what the layout asks for, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

QRadioButton* ReportSelectDialog::button(const QString& reportName) const {
    // Searches by visible text, so the first button whose text equals reportName wins.
    for (QRadioButton* b : findChildren<QRadioButton*>())
        if (b->text() == reportName)
            return b;
    return nullptr;
}

void ReportSelectDialog::choose() {
    // With nothing checked, the dialog stays open and result_ keeps its earlier value.
    if (QAbstractButton* b = group_->checkedButton()) {
        result_ = b->text();
        accept();
    }
}

} // namespace velmora
