#pragma once

#include <optional>

namespace velmora {

// How a grid row is drawn; colours are RGB triples 0xRRGGBB, unset members
// keep the grid's default look.
struct RowLook {
    bool bold = false;
    std::optional<unsigned> background;
    std::optional<unsigned> foreground;

    static constexpr unsigned White = 0xFFFFFF;
    static constexpr unsigned Black = 0x000000;
    static constexpr unsigned Grey = 0x808080;
    static constexpr unsigned Red = 0xFF0000;
    static constexpr unsigned Blue = 0x0000FF;
};

} // namespace velmora
