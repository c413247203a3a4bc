#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace velmora {

class Table;

enum class FieldType { Integer, Text, Date, Bool, Money, Real, Memo };

enum class FieldKind {
    Data,     // stored in the table file
    Internal, // kept in memory only
    Lookup,   // read through another table, never stored
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Integer;
    int size = 0; // longest text kept, 0 = unlimited
    FieldKind kind = FieldKind::Data;
    // Lookup fields: shows `resultField` of the record of `lookupTable`
    // whose `lookupKeyField` equals this record's `keyField`.
    QString keyField;
    Table* lookupTable = nullptr;
    QString lookupKeyField;
    QString resultField;
};

// Every failure of the store that a caller may have to report.
class TableError : public std::runtime_error {
public:
    explicit TableError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Thrown by a Before... handler to stop the operation without a word.
struct Abort {};

QString fieldTypeName(FieldType type);

} // namespace velmora
