/*
 * Provides the reference grids' editing check, their selection painting, colour conversion and the
 * small widgets of a list's tool row. BookGrid installs a RowDelegate and, before an editor opens,
 * moves the table to the clicked record and tries an edit there, so a refused record never gets an
 * editor. RowDelegate works in two steps: initStyleOption strips the selection from rows its
 * Highlight mode suppresses, and paint then draws dotted lines around those rows. Stored colours
 * are 0x00BBGGRR integers; colorFromBgr and bgrFromColor convert them both ways, and
 * setSwatchColor paints them on a swatch. The button factories and layout helpers all go through
 * applyHint and toolRow.
 */
#include "books/ui/BookGrid.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Draws the selected row according to one Highlight mode, which is fixed when the delegate is
// created.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(BookGrid::Highlight highlight, QObject* parent)
        : QStyledItemDelegate(parent), highlight_(highlight) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base paint copies the option and runs initStyleOption on that copy, so this option
        // still carries State_Selected even when the painted copy lost it; that is why the test
        // below still sees the selection.
        QStyledItemDelegate::paint(painter, option, index);
        // Without a highlight the current row still needs a mark: a dotted
        // line above and below it, where the list's indicator would be.
        if ((option.state & QStyle::State_Selected) && suppressed(index)) {
            painter->save();
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            // Shrinking the rectangle by one pixel keeps the bottom line inside the cell, so the
            // next row does not paint over it.
            const QRect r = option.rect.adjusted(0, 0, -1, -1);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->restore();
        }
    }

protected:
    // True for every row under None, false for every row under Default, and under KeepRowColors
    // true only for rows whose model supplies a BackgroundRole.
    bool suppressed(const QModelIndex& index) const {
        return highlight_ == BookGrid::Highlight::None ||
               (highlight_ == BookGrid::Highlight::KeepRowColors &&
                index.data(Qt::BackgroundRole).isValid());
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool ownBackground = index.data(Qt::BackgroundRole).isValid();
        if (suppressed(index)) {
            // A suppressed row is drawn as unselected; rows without their own background or text
            // colour fall back to white and black rather than to palette colours.
            option->state &= ~QStyle::State_Selected;
            if (!ownBackground)
                option->backgroundBrush = QBrush(Qt::white);
            if (!index.data(Qt::ForegroundRole).isValid())
                option->palette.setColor(QPalette::Text, Qt::black);
        }
    }

private:
    BookGrid::Highlight highlight_;
};

} // namespace

BookGrid::BookGrid(TableModel* model, Highlight highlight, QWidget* parent)
    : TableGrid(model, parent) {
    setItemDelegate(new RowDelegate(highlight, this));
}

// Uses the same conditions as the view's own decision to open an editor: a real trigger that is
// enabled, a valid index and an editable cell. Only then is the record checked; any other case
// goes straight to TableGrid.
bool BookGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opening = trigger != QAbstractItemView::NoEditTriggers &&
                         (editTriggers() & trigger) && index.isValid() &&
                         (model()->flags(index) & Qt::ItemIsEditable);
    if (opening) {
        Table& table = tableModel()->table();
        try {
            // recNo counts from 1, so grid row 0 is record 1.
            if (table.recNo() != index.row() + 1)
                table.setRecNo(index.row() + 1);
            // A table already editing or inserting is not tested again; only Browse needs the
            // trial edit.
            if (table.state() == Table::State::Browse) {
                // A refused edit returns false, and then no editor opens.
                if (!table.edit())
                    return false;
                table.cancel(); // the edit itself happens when the cell is written
            }
        } catch (const Abort&) {
            // Both exception types also leave the cell without an editor.
            return false;
        } catch (const TableError&) {
            return false;
        }
    }
    return TableGrid::edit(index, trigger, event);
}

// Example: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. bgrFromColor packs these values
// back into the same integer.
QColor colorFromBgr(int stored) {
    const unsigned v = unsigned(stored);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int bgrFromColor(const QColor& color) {
    return int(unsigned(color.red()) | (unsigned(color.green()) << 8) |
               (unsigned(color.blue()) << 16));
}

void applyHint(QWidget* widget, const QString& hint) {
    // Example: "Цвет категории|Цвет, который…" gives the tooltip "Цвет категории" and the longer
    // text as status tip. A hint without '|' is used whole for both. In "a|" the long part is
    // empty, so the status tip falls back to "a".
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    const QString shortHint = bar < 0 ? hint : hint.left(bar);
    const QString longHint = bar < 0 ? hint : hint.mid(bar + 1);
    widget->setProperty("hint", hint); // the main window's status line reads it
    widget->setToolTip(shortHint);
    widget->setStatusTip(longHint.isEmpty() ? shortHint : longHint);
    if (widget->accessibleName().isEmpty())
        widget->setAccessibleName(shortHint);
    // The description is set only when it would add something beyond the name.
    if (!longHint.isEmpty() && longHint != shortHint)
        widget->setAccessibleDescription(longHint);
}

namespace {

QToolButton* toolButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    applyHint(b, hint);
    b->setMinimumWidth(30);
    return b;
}

} // namespace

QToolButton* makeRefreshButton(QWidget* parent) {
    return toolButton(QStringLiteral("<->"), QStringLiteral("Обновить"), parent);
}

QToolButton* makeSearchButton(QWidget* parent) {
    return toolButton(QStringLiteral("Поиск"), QStringLiteral("Поиск"), parent);
}

QToolButton* makeHelpButton(QWidget* parent) {
    return toolButton(QStringLiteral("?"), QStringLiteral("Справка по данному разделу"), parent);
}

QPushButton* makeSwatch(const QString& hint, QWidget* parent) {
    auto* b = new QPushButton(QStringLiteral("Цвет"), parent);
    b->setAccessibleName(QStringLiteral("Цвет"));
    applyHint(b, hint);
    b->setAutoFillBackground(true);
    // A new swatch starts white.
    setSwatchColor(b, 0xFFFFFF);
    return b;
}

void setSwatchColor(QPushButton* swatch, int stored) {
    const QColor c = colorFromBgr(stored);
    // Dark colours (lightness under 110) get white text so the word "Цвет" stays readable.
    const QColor text = c.lightness() < 110 ? Qt::white : Qt::black;
    swatch->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid gray;"
                       " padding: 2px 10px; }")
            .arg(c.name(), text.name()));
    // Keeps the stored integer on the button itself.
    swatch->setProperty("storedColor", stored);
}

QHBoxLayout* toolRow(std::initializer_list<QWidget*> tools, QWidget* right) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : tools)
        row->addWidget(w);
    // The stretch pushes `right` to the far end of the row, away from the tools.
    row->addStretch();
    if (right)
        row->addWidget(right);
    return row;
}

void layOutList(QWidget* box, std::initializer_list<QWidget*> tools, QWidget* right, QWidget* grid) {
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(toolRow(tools, right));
    layout->addWidget(grid);
}

} // namespace velmora
