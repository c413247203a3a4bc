#include "store/FoldedText.h"

#include <QChar>

namespace velmora::foldedtext {

namespace {

// Decodes the character at `i` and moves past it. A byte that starts no
// valid character stands for itself in the range no real character uses,
// so broken text still has one fixed place in the order.
char32_t decode(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0x110000 + b0;
    }
    if (i + size_t(extra) >= s.size()) {
        ++i;
        return 0x110000 + b0;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0x110000 + b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

char32_t fold(char32_t cp) {
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    if (cp >= 0x410 && cp <= 0x42F) // А..Я
        return cp + 0x20;
    if (cp >= 0x430 && cp <= 0x44F) // а..я
        return cp;
    if (cp >= 0x400 && cp <= 0x40F) // Ѐ..Џ, Ё among them
        return cp + 0x50;
    if (cp > 0x10FFFF)
        return cp;
    return QChar::toCaseFolded(cp);
}

} // namespace

int compare(std::string_view a, std::string_view b) {
    // Equal bytes are equal characters: skip them, from the start of the
    // character in which the texts first differ.
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return 0;
    // A byte that is no continuation byte always begins a character.
    auto inside = [](std::string_view s, size_t at) {
        return at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80;
    };
    while (i > 0 && (inside(a, i) || inside(b, i)))
        --i;
    size_t ia = i, ib = i;
    while (ia < a.size() && ib < b.size()) {
        const char32_t ca = fold(decode(a, ia));
        const char32_t cb = fold(decode(b, ib));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (ia < a.size())
        return 1;
    if (ib < b.size())
        return -1;
    return 0;
}

} // namespace velmora::foldedtext
