#pragma once

#include <initializer_list>

#include "store/ui/TableGrid.h"

#include <QColor>
#include <QString>

class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

class QHBoxLayout;

namespace velmora {

// A grid of a reference list. Before a cell editor opens, the table is
// asked whether the record may be edited at all, so a refusal (with its
// message) comes before the user types rather than after.
class BookGrid : public TableGrid {
    Q_OBJECT
public:
    enum class Highlight {
        Default,       // the selected row is highlighted as usual
        KeepRowColors, // rows with their own background keep it when selected
        None,          // the selected row is drawn like the others
    };
    BookGrid(TableModel* model, Highlight highlight, QWidget* parent = nullptr);
    using TableGrid::edit;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

// A stored colour (0x00BBGGRR) as a Qt colour.
QColor colorFromBgr(int stored);
int bgrFromColor(const QColor& color);

// Gives a control a "short|long" hint: the tooltip shows the short part,
// the status line the long one; the accessible name is the short part
// unless the control already has one.
void applyHint(QWidget* widget, const QString& hint);

// The small buttons of a list's tool row.
QToolButton* makeRefreshButton(QWidget* parent); // "<->", hint "Обновить"
QToolButton* makeSearchButton(QWidget* parent);  // hint "Поиск"
QToolButton* makeHelpButton(QWidget* parent); // hint "Справка по данному разделу"
// The tool row (the given widgets from the left, `right` at the right
// end when given) above `grid`, laid out in `box`.
void layOutList(QWidget* box, std::initializer_list<QWidget*> tools, QWidget* right, QWidget* grid);
// The tool row alone.
QHBoxLayout* toolRow(std::initializer_list<QWidget*> tools, QWidget* right = nullptr);
// The colour swatch "Цвет" with its hint; setSwatchColor paints it.
QPushButton* makeSwatch(const QString& hint, QWidget* parent);
void setSwatchColor(QPushButton* swatch, int stored);

} // namespace velmora
