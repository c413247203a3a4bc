#pragma once

#include "plan/Plans.h"

#include <QStyledItemDelegate>
#include <functional>

namespace velmora {

// The category column of a plan grid: a drop-down of the category (or
// income item) names; the line keeps the chosen one's code in CatPont.
class PlanCategoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `run` carries out a command and reports its errors.
    PlanCategoryDelegate(Plans& plans, PlanKind kind,
                         std::function<void(std::function<void()>)> run, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    Plans& plans_;
    PlanKind kind_;
    std::function<void(std::function<void()>)> run_;
};

// The "Разница" column: light green behind a difference of 0 or more,
// light red behind a negative one, black regular text at the right, also
// on the selected row.
class PlanDifferenceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PlanDifferenceDelegate(Plans& plans, PlanKind kind, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    static QColor goodColor() { return QColor(145, 255, 200); }
    static QColor badColor() { return QColor(255, 198, 198); }

private:
    Plans& plans_;
    PlanKind kind_;
};

} // namespace velmora
