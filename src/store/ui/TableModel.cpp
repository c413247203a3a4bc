/*
 * Presents chosen fields of a Table as a Qt item model driven by the table's change notices. A
 * reset refreshes the cached row count, a row change repaints the current row, and a current
 * change is passed on as currentRowChanged. While inactive, the model only notes that something
 * changed and replays a full reset on activation. Edits go through the table's edit,
 * setDisplayText and post, and any failure cancels the edit.
 */
#include "store/ui/TableModel.h"

namespace velmora {

TableModel::TableModel(Table& table, std::vector<ColumnSpec> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
    for (const ColumnSpec& c : columns_)
        fieldIndexes_.push_back(table_.fieldIndex(c.field));
    rows_ = table_.recordCount();
    // The listener captures this, so the destructor must remove it before the model goes away.
    listenerId_ = table_.addListener([this](Table::Change change) { onTableChange(change); });
}

TableModel::~TableModel() {
    table_.removeListener(listenerId_);
}

void TableModel::setStyler(Styler styler) {
    styler_ = std::move(styler);
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

void TableModel::setActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    if (active_ && dirty_) {
        dirty_ = false;
        // All changes missed while inactive, whatever their kind, collapse into one reset.
        onTableChange(Table::Change::Reset);
    }
}

void TableModel::onTableChange(Table::Change change) {
    if (!active_) {
        dirty_ = true;
        return;
    }
    switch (change) {
    case Table::Change::Reset:
        beginResetModel();
        rows_ = table_.recordCount();
        endResetModel();
        // recNo counts from 1, so the model row is recNo - 1.
        emit currentRowChanged(table_.recNo() - 1);
        break;
    case Table::Change::Row:
        // Only the current record's row is repainted, and only when it lies within the cached row
        // count.
        if (table_.recNo() > 0 && table_.recNo() <= rows_)
            emit dataChanged(index(table_.recNo() - 1, 0), index(table_.recNo() - 1, columnCount() - 1));
        break;
    case Table::Change::Current:
        emit currentRowChanged(table_.recNo() - 1);
        break;
    }
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    // rows_ is a snapshot taken at the last reset, and the table may already hold fewer records,
    // so both limits are checked.
    if (!index.isValid() || index.row() >= rows_ || index.row() >= table_.recordCount())
        return {};
    const int col = index.column();
    const int field = fieldIndexes_[size_t(col)];
    if (field < 0)
        return {};
    // A record being edited shows its pending values.
    const bool pending = table_.state() != Table::State::Browse && index.row() == table_.recNo() - 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (pending)
            return table_.displayText(field);
        return table_.displayTextAt(index.row(), field);
    case Qt::TextAlignmentRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        std::optional<RowStyle> style;
        // The styler gets the storage row behind the view position, the position itself and the
        // column; one call serves all four roles.
        if (styler_)
            style = styler_(table_.rowAtPos(index.row()), index.row(), col);
        if (role == Qt::TextAlignmentRole) {
            // A style's alignment function may decline a column, which then falls back to the
            // column's own alignment.
            if (style && style->alignment)
                if (auto a = style->alignment(col))
                    return int(*a);
            return int(columns_[size_t(col)].alignment);
        }
        if (!style)
            return {};
        if (role == Qt::BackgroundRole && style->background)
            return *style->background;
        if (role == Qt::ForegroundRole && style->foreground)
            return *style->foreground;
        if (role == Qt::FontRole && style->bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(columns_.size()))
        return columns_[size_t(section)].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !columns_[size_t(index.column())].readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || columns_[size_t(index.column())].readOnly)
        return false;
    try {
        // Editing a cell first moves the record to its row, then edits, sets the text and posts in
        // one step; edit() returning false rejects the change.
        if (table_.recNo() != index.row() + 1)
            table_.setRecNo(index.row() + 1);
        if (!table_.edit())
            return false;
        table_.setDisplayText(fieldIndexes_[size_t(index.column())], value.toString());
        table_.post();
    } catch (const TableError& e) {
        // On failure the edit is cancelled; a TableError is reported through editFailed, and an
        // Abort is dropped silently.
        table_.cancel();
        emit editFailed(e.message());
        return false;
    } catch (const Abort&) {
        table_.cancel();
        return false;
    }
    return true;
}

} // namespace velmora
