#pragma once

#include <string_view>

namespace velmora::foldedtext {

// Orders two UTF-8 texts as their case-folded characters ("ёлка" and "Ёлка"
// are equal, "а" < "Б"), straight from the stored bytes: sorting a million
// notes then makes no string per note. Negative, 0 or positive.
int compare(std::string_view a, std::string_view b);

} // namespace velmora::foldedtext
