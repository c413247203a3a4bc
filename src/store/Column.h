#pragma once

#include "store/Field.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// One field's values for every physical row, kept by type: integers, dates
// (Julian day) and bools as 32-bit, money as 64-bit ten-thousandths, reals as
// doubles, texts as UTF-8 in one arena. A million journal rows then cost a
// few dozen bytes each instead of a heap object per cell.
class Column {
public:
    explicit Column(FieldType type) : type_(type) {}

    FieldType type() const { return type_; }
    size_t size() const { return null_.size(); }
    void reserve(size_t n);
    void appendNull();
    void appendNulls(size_t n); // as many null rows at once, as a load sizes its columns
    void clear();

    bool isNull(size_t row) const { return null_[row] != 0; }
    void setNull(size_t row);

    int32_t i32(size_t row) const { return i32_[row]; }
    int64_t i64(size_t row) const { return i64_[row]; }
    double real(size_t row) const { return real_[row]; }
    QString text(size_t row) const;
    // The stored UTF-8 bytes of a text cell.
    std::string_view utf8(size_t row) const {
        return std::string_view(arena_.data() + off_[row], len_[row]);
    }

    // Inline: a load of a million records calls these for every value.
    void setI32(size_t row, int32_t v) {
        null_[row] = 0;
        i32_[row] = v;
    }
    void setI64(size_t row, int64_t v) {
        null_[row] = 0;
        i64_[row] = v;
    }
    void setReal(size_t row, double v) {
        null_[row] = 0;
        real_[row] = v;
    }
    void setText(size_t row, const QString& v);
    void setUtf8(size_t row, std::string_view v);

    // Keeps only the rows whose `keep` entry is non-zero, in order.
    void compact(const std::vector<uint8_t>& keep);
    size_t memoryBytes() const;

private:
    bool isText() const { return type_ == FieldType::Text || type_ == FieldType::Memo; }
    bool isWide() const { return type_ == FieldType::Money; }
    void compactArena();

    FieldType type_;
    std::vector<uint8_t> null_;
    std::vector<int32_t> i32_;
    std::vector<int64_t> i64_;
    std::vector<double> real_;
    std::vector<uint32_t> off_;
    std::vector<uint32_t> len_;
    std::string arena_;
    size_t garbage_ = 0; // arena bytes no cell points at any more
};

} // namespace velmora
