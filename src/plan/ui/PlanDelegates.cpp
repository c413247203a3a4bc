/*
 * Edits and paints two columns of a plan grid straight from the Plans state. The category delegate
 * fills a drop-down from categoryChoices and hands the picked code to Plans::setCategory through
 * run_. The difference delegate colours each cell by differenceGood. Both map the view row to a
 * physical row with rowAtPos and do nothing special for a row at or past recordCount.
 */
#include "plan/ui/PlanDelegates.h"

#include "store/Table.h"

#include <QComboBox>
#include <QPainter>

namespace velmora {

PlanCategoryDelegate::PlanCategoryDelegate(Plans& plans, PlanKind kind,
                                           std::function<void(std::function<void()>)> run,
                                           QObject* parent)
    : QStyledItemDelegate(parent), plans_(plans), kind_(kind), run_(std::move(run)) {}

QWidget* PlanCategoryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cbPlanCategory"));
    // The box takes the title of the first column, which is the category column.
    box->setAccessibleName(Plans::columns(kind_).front().title);
    for (const auto& [code, name] : plans_.categoryChoices(kind_))
        box->addItem(name, code);
    // A pick is written at once, as a lookup list does.
    connect(box, &QComboBox::activated, this, [this, box] {
        // The connection is made inside a const method, so the cast is needed to emit the
        // delegate's signals.
        auto* self = const_cast<PlanCategoryDelegate*>(this);
        emit self->commitData(box);
        // A write that reset the grid has taken the editor down already.
        if (box->isVisible())
            emit self->closeEditor(box);
    });
    return box;
}

void PlanCategoryDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    Table& plan = plans_.table(kind_);
    // A view row past the plan's filtered lines leaves the box as it was built.
    if (index.row() >= plan.recordCount())
        return;
    const size_t row = plan.rowAtPos(index.row());
    const int cat = plan.fieldIndex(u"CatPont");
    // A null CatPont shows no pick (-1). A code missing from the list also gives -1 through
    // findData.
    box->setCurrentIndex(plan.isNullAt(row, cat) ? -1 : box->findData(plan.intAt(row, cat)));
}

void PlanCategoryDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                        const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const QVariant code = box->currentData();
    // With no pick the line is left unchanged.
    if (!code.isValid())
        return;
    const int row = index.row();
    // Only the view row is passed, and setCategory finds the line from it. run_ reports any error
    // the write raises instead of letting it reach the view.
    run_([this, row, c = code.toInt()] { plans_.setCategory(kind_, row, c); });
}

PlanDifferenceDelegate::PlanDifferenceDelegate(Plans& plans, PlanKind kind, QObject* parent)
    : QStyledItemDelegate(parent), plans_(plans), kind_(kind) {}

void PlanDifferenceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    Table& plan = plans_.table(kind_);
    // Rows the plan does not hold get the default painting.
    if (index.row() >= plan.recordCount()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool good = plans_.differenceGood(kind_, plan.rowAtPos(index.row()));
    // save and restore keep this cell's brush, font and pen from leaking into the next cell.
    painter->save();
    painter->fillRect(option.rect, good ? goodColor() : badColor());
    QFont font = option.font;
    font.setBold(false);
    font.setItalic(false);
    painter->setFont(font);
    painter->setPen(Qt::black);
    // The offsets set the text 2 px below the top edge and 2 px in from the right border.
    painter->drawText(option.rect.adjusted(0, 2, -2, 0), Qt::AlignRight | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

} // namespace velmora
