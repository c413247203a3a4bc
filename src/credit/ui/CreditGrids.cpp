/*
 * Lets grids draw rows by RowLook. A delegate removes the style's selection and focus look so the
 * model's colours show, and marks the current row with dotted lines. rowLookStyler turns a RowLook
 * into the model's RowStyle.
 */
#include "credit/ui/CreditGrids.h"

#include <QAbstractItemView>
#include <QColor>
#include <QPainter>
#include <QStyledItemDelegate>

namespace velmora {

namespace {

class OwnLookDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base paint works on a copy filled through initStyleOption, so `option` here still
        // carries State_Selected for the test below.
        QStyledItemDelegate::paint(painter, option, index);
        // The current row keeps a mark besides its colours: a dotted line
        // above and below it.
        if (option.state & QStyle::State_Selected) {
            painter->save();
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            const QRect r = option.rect.adjusted(0, 0, -1, -1);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->restore();
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_Selected;
        option->state &= ~QStyle::State_HasFocus;
    }
};

QColor rgb(unsigned v) {
    // 0xFF0000 gives red 255, green 0, blue 0.
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
}

} // namespace

void useOwnRowLook(QAbstractItemView* view) {
    view->setItemDelegate(new OwnLookDelegate(view));
}

TableModel::Styler rowLookStyler(Table& table, std::function<RowLook(size_t, bool)> look,
                                 const std::function<bool()>& active) {
    // table is held by reference and must outlive the styler.
    return [&table, look = std::move(look),
            active](size_t row, int viewPos, int) -> std::optional<TableModel::RowStyle> {
        // An `active` that is set and returns false leaves the grid's default look.
        if (active && !active())
            return std::nullopt;
        // recNo counts from 1: with recNo 3, the row at view position 2 is the selected one.
        const RowLook l = look(row, viewPos == table.recNo() - 1);
        TableModel::RowStyle style;
        if (l.background)
            style.background = rgb(*l.background);
        if (l.foreground)
            style.foreground = rgb(*l.foreground);
        style.bold = l.bold;
        return style;
    };
}

} // namespace velmora
