#pragma once

#include "store/Table.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <functional>
#include <optional>

namespace velmora {

// A grid's view of a Table: one row per visible record in the table's order,
// one column per listed field. The table stays the single owner of the data.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct ColumnSpec {
        QString field;
        QString title;
        bool readOnly = false;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    // How one row is drawn; unset members keep the default look.
    struct RowStyle {
        std::optional<QColor> background;
        std::optional<QColor> foreground;
        bool bold = false;
        // Per column alignment overrides (index into the column list).
        std::function<std::optional<Qt::Alignment>(int column)> alignment;
    };
    // physical row, view position, column -> style
    using Styler = std::function<std::optional<RowStyle>(size_t row, int viewPos, int column)>;

    TableModel(Table& table, std::vector<ColumnSpec> columns, QObject* parent = nullptr);
    ~TableModel() override;

    Table& table() const { return table_; }
    const std::vector<ColumnSpec>& columns() const { return columns_; }
    void setStyler(Styler styler);
    // A detached model shows nothing new until it is attached again, then resets once.
    void setActive(bool active);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The table's current record moved to this row (-1: none).
    void currentRowChanged(int row);
    // An error while writing a cell, for the page to show.
    void editFailed(const QString& message);

private:
    void onTableChange(Table::Change change);

    Table& table_;
    std::vector<ColumnSpec> columns_;
    std::vector<int> fieldIndexes_;
    Styler styler_;
    int listenerId_ = 0;
    bool active_ = true;
    bool dirty_ = false;
    int rows_ = 0;
};

} // namespace velmora
