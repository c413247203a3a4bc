#pragma once

#include "store/Field.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class Column;

// A filter text compiled once: comparisons "field=value" or "field<>value"
// joined by " and ". Values are decimal integers (possibly negative), texts
// in single quotes, or true/false. A number directly followed by "and" is
// read as the number and the keyword ("UserPoint=3and disabled=false").
// An empty value (null) satisfies no comparison.
class FilterPredicate {
public:
    struct Term {
        int field = -1;
        bool notEqual = false;
        FieldType type = FieldType::Integer;
        int64_t number = 0;    // integer, date (Julian day), bool, money (raw)
        double real = 0;       // real fields
        std::string utf8;      // text fields
    };

    // `fieldIndex` maps a field name (any case) to a stored or internal field
    // index and its type, or -1. Throws TableError naming the text when it is
    // not a filter this grammar reads.
    template <class Resolve>
    static FilterPredicate compile(const QString& text, Resolve&& resolve);

    bool empty() const { return terms_.empty(); }
    const std::vector<Term>& terms() const { return terms_; }
    bool matches(const std::vector<Column>& columns, size_t row) const;

private:
    struct Raw {
        QString field;
        bool notEqual = false;
        enum Kind { Number, Text, Bool } kind = Number;
        int64_t number = 0;
        QString text;
        bool flag = false;
    };
    static std::vector<Raw> parse(const QString& text);
    static Term bind(const Raw& raw, int field, FieldType type, const QString& text);

    std::vector<Term> terms_;
};

template <class Resolve>
FilterPredicate FilterPredicate::compile(const QString& text, Resolve&& resolve) {
    FilterPredicate p;
    for (const Raw& raw : parse(text)) {
        FieldType type = FieldType::Integer;
        const int field = resolve(raw.field, type);
        if (field < 0)
            throw TableError(QStringLiteral("Неверный фильтр \"%1\": нет поля %2").arg(text, raw.field));
        p.terms_.push_back(bind(raw, field, type, text));
    }
    return p;
}

} // namespace velmora
