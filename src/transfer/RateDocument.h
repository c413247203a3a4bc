#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace velmora {

// The central bank's daily rates document and the three currencies taken
// from it: the US dollar, the euro and the pound sterling.
namespace ratedocument {

inline constexpr int CurrencyCount = 3;
// The bank's identifiers, in the order of the boxes e1, e2, e3.
inline constexpr std::array<const char*, CurrencyCount> Ids = {"R01235", "R01239", "R01035"};

// The document's text: the encoding named in its XML prolog (the bank
// writes windows-1251), else the charset of the response's Content-Type,
// else UTF-8.
QString decode(const QByteArray& body, const QByteArray& contentType = QByteArray());

// What the document says of one currency.
struct Reading {
    enum class Kind { Absent, Value, Unreadable };
    Kind kind = Kind::Absent;
    double value = 0;
};

// The rate after the identifier's first occurrence: the text after the next
// "<Value>" up to the next "<", its decimal comma or point turned into the
// locale's separator, read in the locale.
Reading read(const QString& document, const char* id, const QLocale& locale = QLocale());

// A rate as its box shows it: exactly four decimals, no group separators.
QString boxText(double value, const QLocale& locale = QLocale());

} // namespace ratedocument
} // namespace velmora
