#pragma once

#include "store/ui/TableModel.h"

#include <QTableView>

namespace velmora {

// A grid bound to a TableModel: the selected row and the table's current
// record follow each other both ways.
class TableGrid : public QTableView {
    Q_OBJECT
public:
    explicit TableGrid(TableModel* model, QWidget* parent = nullptr);
    TableModel* tableModel() const { return model_; }
    void setColumnWidths(const std::vector<int>& widths);
    std::vector<int> columnWidths() const;

signals:
    void titleClicked(int column);

private:
    void followTable(int row);
    void followSelection(const QModelIndex& current);

    TableModel* model_;
    bool syncing_ = false;
};

} // namespace velmora
