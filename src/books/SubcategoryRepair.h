#pragma once

namespace velmora {

class Book;

inline constexpr const char* kUnspecifiedSubcategory = "<не указано>";

// Start-up repair: with more than 4 subcategories of which fewer than 2 are
// named "<не указано>", every category gets a new "<не указано>"
// subcategory. The subcategories' filter text and flag are kept. Returns
// whether subcategories were added.
bool repairSubcategories(Book& book);

} // namespace velmora
