#pragma once

#include <QColor>

namespace velmora {

// Colours are stored the way the platform keeps them in 32 bits: 0x00BBGGRR.
inline QColor colorFromStored(int stored) {
    const unsigned v = unsigned(stored);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

inline int storedFromColor(const QColor& color) {
    return int(unsigned(color.red()) | (unsigned(color.green()) << 8) |
               (unsigned(color.blue()) << 16));
}

} // namespace velmora
