/*
 * Keeps a QTableView's current row and its table's current record in step with each other.
 * followTable moves the selection when the model reports a new current row or a reset.
 * followSelection moves the record when the user selects a row, and syncing_ stops each one from
 * re-triggering the other. Table records count from 1, model rows from 0.
 */
#include "store/ui/TableGrid.h"

#include <QHeaderView>
#include <QMessageBox>

namespace velmora {

TableGrid::TableGrid(TableModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TableGrid::titleClicked);
    connect(model_, &TableModel::currentRowChanged, this, &TableGrid::followTable);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { followSelection(current); });
    // A model reset loses the selection, so it is set again from the record number.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { followTable(model_->table().recNo() - 1); });
    connect(model_, &TableModel::editFailed, this,
            [this](const QString& message) { QMessageBox::warning(this, QStringLiteral("Ошибка"), message); });
    followTable(model_->table().recNo() - 1);
}

void TableGrid::followTable(int row) {
    if (syncing_)
        return;
    syncing_ = true;
    // Out-of-range rows, such as -1, clear the selection; otherwise the current column is kept
    // when there is one.
    if (row >= 0 && row < model_->rowCount()) {
        const int col = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(model_->index(row, col));
        scrollTo(model_->index(row, col));
    } else {
        clearSelection();
    }
    syncing_ = false;
}

void TableGrid::followSelection(const QModelIndex& current) {
    if (syncing_ || !current.isValid())
        return;
    syncing_ = true;
    Table& t = model_->table();
    if (t.recNo() != current.row() + 1) {
        try {
            // A refused move is reported, and the selection is not moved back.
            t.setRecNo(current.row() + 1);
        } catch (const TableError& e) {
            QMessageBox::warning(this, QStringLiteral("Ошибка"), e.message());
        }
    }
    syncing_ = false;
}

void TableGrid::setColumnWidths(const std::vector<int>& widths) {
    // Widths beyond the column count and non-positive widths are skipped.
    for (size_t i = 0; i < widths.size() && int(i) < model_->columnCount(); ++i)
        if (widths[i] > 0)
            setColumnWidth(int(i), widths[i]);
}

std::vector<int> TableGrid::columnWidths() const {
    std::vector<int> out;
    for (int i = 0; i < model_->columnCount(); ++i)
        out.push_back(columnWidth(i));
    return out;
}

} // namespace velmora
