#pragma once

#include "store/Column.h"
#include "store/Field.h"
#include "store/FieldDef.h"
#include "store/Filter.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velmora {

class Table;
class Column;

// Told of every change of the stored records once it has happened (before
// the After... handler runs), never of a load. The change log keeps these.
class ChangeObserver {
public:
    enum class Kind : uint8_t { Insert = 1, Edit = 2, Delete = 3, Empty = 4 };
    virtual ~ChangeObserver() = default;
    // `row` is the physical row inserted, edited or just deleted (0 for Empty).
    virtual void tableChanged(Table& table, Kind kind, size_t row) = 0;
};

// An in-memory record set: fields, records, a current record, a filter with
// its own on/off flag, an order, events, lookups. One class serves every
// table of the book.
class Table {
public:
    enum class State { Browse, Edit, Insert };

    // What changed, for views bound to the table.
    enum class Change {
        Reset,   // rows appeared, vanished or moved: re-read everything
        Row,     // values of the current record changed
        Current, // another record became current
    };
    using Listener = std::function<void(Change)>;

    explicit Table(QString name);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const QString& name() const { return name_; }

    // --- Structure (set up before records are added) ---
    int addField(const QString& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
    int addLookup(const QString& name, FieldType type, const QString& keyField, Table& lookupTable,
                  const QString& lookupKeyField, const QString& resultField);
    const std::vector<FieldDef>& fieldDefs() const { return defs_; }
    int fieldIndex(QStringView name) const; // any case; -1 when absent
    Field field(QStringView name);          // throws TableError when absent
    Field field(int index) { return Field(*this, index); }
    Field operator[](QStringView name) { return field(name); }
    Field field(const QString& name) { return field(QStringView(name)); }
    Field operator[](const QString& name) { return field(QStringView(name)); }
    bool hasField(QStringView name) const { return fieldIndex(name) >= 0; }

    // --- Records and navigation (over the records the filter lets through) ---
    State state() const { return state_; }
    int recordCount() const { return int(viewSize()); }
    bool isEmpty() const { return viewSize() == 0; }
    // 1-based number of the current record in the current order; 0 when none.
    int recNo() const { return pos_ < 0 ? 0 : pos_ + 1; }
    bool setRecNo(int recNo);
    // Makes the record in physical row `row` current; false when it is not visible.
    bool moveToRow(size_t row);
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    int totalRecordCount() const { return int(live_); } // filter ignored

    // --- Editing ---
    bool insert(); // false when a BeforeInsert handler aborted
    bool edit();   // false when a BeforeEdit handler aborted or there is no record
    bool post();   // false when a BeforePost handler aborted
    void cancel();
    bool remove(); // deletes the current record; false when aborted or none
    void emptyTable();
    bool modified() const { return modified_; }
    // Grows with every change of the records (post, delete, empty, load).
    uint64_t changeCount() const { return version_; }
    // Posts a pending change that was modified, drops one that was not.
    void checkBrowseMode();

    // --- Filter ---
    void setFilter(const QString& text); // throws TableError for an unusable text
    const QString& filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // --- Order ---
    void setIndexFieldNames(const QString& field); // "" = insertion order
    const QString& indexFieldNames() const { return indexFieldNames_; }
    void addDescendingIndex(const QString& indexName, const QString& field);
    void setIndexName(const QString& indexName);
    const QString& indexName() const { return indexName_; }

    // The filter text, filter flag and order, saved around a walk and put back.
    struct ViewState {
        QString filter;
        bool filtered = false;
        QString indexFieldNames;
        QString indexName;
    };
    ViewState saveView() const { return {filterText_, filtered_, indexFieldNames_, indexName_}; }
    void restoreView(const ViewState& v);

    // --- Search ---
    // Moves to the first record, in the current order and filter, whose text
    // begins with `value`, ignoring case. Leaves the record where it was
    // when none does.
    bool locate(QStringView field, const QString& value);
    // The first record whose integer field equals `value`, in the current order and filter.
    bool locateInt(QStringView field, int value);

    // --- Events ---
    using Handler = std::function<void(Table&)>;
    Handler beforeInsert, afterInsert, beforeEdit, beforePost, afterPost, afterCancel, beforeDelete,
        afterDelete, afterScroll;
    void setOnChange(QStringView field, std::function<void(Field)> handler);
    // The hook gets the table and a physical row number (std::nullopt for a
    // record being inserted or edited, read through field()).
    using GetText = std::function<QString(Table&, std::optional<size_t> row)>;
    void setOnGetText(QStringView field, GetText handler);
    void setOnSetText(QStringView field, std::function<void(Field, const QString&)> handler);

    // --- Views ---
    int addListener(Listener listener);
    void removeListener(int id);
    // Bulk walks detach the views; they hear one Reset when re-enabled.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabledDepth_ > 0; }

    // --- Direct row access (reports, files, grids): rows are physical numbers ---
    size_t rowAtPos(int viewPos) const { return viewAt(size_t(viewPos)); }
    std::optional<size_t> currentRow() const;
    bool isNullAt(size_t row, int field) const;
    int intAt(size_t row, int field) const;
    Money moneyAt(size_t row, int field) const;
    QDate dateAt(size_t row, int field) const;
    bool boolAt(size_t row, int field) const;
    double realAt(size_t row, int field) const;
    QString textAt(size_t row, int field) const; // also formats non-text values
    QString displayTextAt(int viewPos, int field);
    // The stored values of a stored or internal field.
    const Column& column(int field) const { return columns_[size_t(stored_[size_t(field)])]; }

    // Bulk load: replaces all records. `fill` receives the columns of stored
    // and internal fields, each sized to `rows` nulls, and writes values.
    void loadColumns(size_t rows, const std::function<void(std::vector<Column>&)>& fill);
    // Physical rows in insertion order, deleted ones skipped.
    std::vector<size_t> liveRows() const;

    // --- Values of the current record (Field uses these) ---
    bool isNull(int field) const;
    int64_t rawInt(int field) const; // integer / date / bool / money raw value
    double rawReal(int field) const;
    QString rawText(int field) const;
    void setRawInt(int field, int64_t v);
    void setRawReal(int field, double v);
    void setRawText(int field, const QString& v);
    void setRawNull(int field);
    QString displayText(int field);
    void setDisplayText(int field, const QString& text);
    size_t memoryBytes() const;

    // --- Change observer and putting logged changes back ---
    void setChangeObserver(ChangeObserver* observer) { observer_ = observer; }
    ChangeObserver* changeObserver() const { return observer_; }
    // Rows keep their number only until a compaction, so a row is named by
    // the count of live rows before it: the same number a saved and
    // reloaded table gives it.
    size_t liveOrdinal(size_t row) const;
    std::optional<size_t> rowOfOrdinal(size_t ordinal) const;
    // Puts a change back without handlers, hooks or observer; `fill` writes
    // the stored values of the row into the columns (in field order, lookups
    // skipped). replayDone rebuilds the orders and the view once at the end.
    using RowFill = std::function<void(std::vector<Column>& columns, size_t row)>;
    size_t replayInsert(const RowFill& fill);
    void replayEdit(size_t row, const RowFill& fill);
    void replayDelete(size_t row);
    void replayEmpty();
    void replayDone();

private:
    friend class Field;

    struct Cell {
        bool null = true;
        int64_t i = 0;
        double r = 0;
        QString s;
    };
    struct Index {
        int field = -1;
        bool descending = false;
        std::vector<uint32_t> rows; // live rows in order, ties by row number
        bool valid = false;
    };
    struct FieldHooks {
        std::function<void(Field)> onChange;
        GetText onGetText;
        std::function<void(Field, const QString&)> onSetText;
    };

    // Lookup helpers.
    std::optional<size_t> findRowByKey(int keyField, int64_t key);
    const Cell* lookupCell(int field, Cell& scratch) const;

    // Order and view maintenance.
    bool lessRows(const Index& ix, uint32_t a, uint32_t b) const;
    Index& currentIndex();
    Index* activeIndex();
    void buildIndex(Index& ix);
    void rebuildView();
    // Makes the index `key` (on `column`, -1 = insertion order) the current order.
    void switchOrder(const QString& key, int column, bool descending);
    size_t viewSize() const;
    size_t viewAt(size_t pos) const;
    bool filterActive() const { return filtered_ && !predicate_.empty(); }
    bool passes(size_t row) const { return !filterActive() || predicate_.matches(columns_, row); }
    void indexesInsert(uint32_t row);
    void indexesErase(uint32_t row);
    int viewPosOf(uint32_t row) const;
    void maybeCompact();

    // Cursor and events.
    void setPos(int pos);
    void notify(Change change);
    void fireScroll();
    bool fireBefore(const Handler& handler);
    void checkEditing(int field) const;
    const Cell* pendingCell(int field) const;
    void writeCell(int field, Cell cell);
    void commitCell(size_t row, int field, const Cell& cell);
    Cell readCell(size_t row, int field) const;

    QString name_;
    std::vector<FieldDef> defs_;
    std::vector<int> stored_;   // def index -> column index, -1 for lookups
    std::vector<Column> columns_;
    std::vector<FieldHooks> hooks_;
    std::vector<uint8_t> alive_;
    size_t live_ = 0;

    // Orders: key "" = insertion order; "<field>" ascending; named descending indexes.
    std::map<QString, Index> indexCache_;
    std::map<QString, std::pair<int, bool>> namedIndexes_; // lower name -> field, descending
    QString indexFieldNames_;
    QString indexName_;
    QString currentKey_;

    QString filterText_;
    FilterPredicate predicate_;
    bool filtered_ = false;
    std::vector<uint32_t> view_; // the records the filter lets through, in viewKey_'s order
    bool viewValid_ = false;
    QString viewKey_;

    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    State state_ = State::Browse;
    std::vector<Cell> buffer_;
    bool modified_ = false;

    // Key lookups for lookup fields of other tables: field -> key -> row.
    mutable std::unordered_map<int, std::unordered_map<int64_t, uint32_t>> keyMaps_;
    uint64_t version_ = 0;
    mutable uint64_t keyMapsVersion_ = ~uint64_t(0);

    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
    int disabledDepth_ = 0;
    bool pendingReset_ = false;
    ChangeObserver* observer_ = nullptr;
};

} // namespace velmora
