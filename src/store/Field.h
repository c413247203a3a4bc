#pragma once

#include "store/FieldDef.h"
#include "store/Money.h"

#include <QDate>
#include <QString>

namespace velmora {

class Table;

// A handle on one field of a table's current record (or of the record being
// inserted or edited). Reads of an empty value give 0, empty text, false or
// an invalid date.
class Field {
public:
    Field(Table& table, int index) : table_(&table), index_(index) {}

    const QString& name() const;
    FieldType type() const;
    int index() const { return index_; }

    bool isNull() const;
    int asInt() const;
    QString asText() const;
    QDate asDate() const;
    bool asBool() const;
    Money asMoney() const;
    double asReal() const;
    // The text a grid shows: the field's OnGetText hook when set.
    QString displayText() const;

    void setInt(int v);
    void setText(const QString& v);
    void setDate(const QDate& v);
    void setBool(bool v);
    void setMoney(Money v);
    void setReal(double v);
    void clear();
    // What a grid writes: the field's OnSetText hook when set, otherwise the
    // text converted to the field's type (empty text clears the field).
    void setDisplayText(const QString& v);

private:
    Table* table_;
    int index_;
};

} // namespace velmora
