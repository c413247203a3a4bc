#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstring>

namespace velmora::changelog {

// The file: a header, then records. Header: the magic, the format version,
// the book's identity (16 bytes), the generation of the save the log starts
// from, and the CRC-32 of those. Record: the payload's length, its CRC-32,
// the payload. Numbers are little-endian.
constexpr char Magic[8] = {'V', 'E', 'L', 'M', 'C', 'L', 'O', 'G'};
constexpr quint32 Version = 1;
constexpr int IdSize = 16;
constexpr int HeaderSize = 8 + 4 + IdSize + 8 + 4;
constexpr int FrameSize = 8;
// A record longer than this is damage, not a row (texts are capped far below).
constexpr quint32 MaxPayload = 64u << 20;

// Payload: kind, table (its place in the book's files), then
//   Insert, Edit: the row's ordinal, the number of stored fields, the values;
//   Delete: the row's ordinal; Empty: nothing;
//   Flags: the accounts' inactive flags, one value per live row in order.
enum Kind : uint8_t { Insert = 1, Edit = 2, Delete = 3, Empty = 4, Flags = 5 };
// A value: a tag, then the value.
enum Tag : uint8_t { Null = 0, I32 = 1, I64 = 2, Real = 3, Text = 4 };

template <typename T> void put(QByteArray& out, T v) {
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, qsizetype(sizeof(T)));
}

// Reads a payload front to back; `ok` turns false at the first read past its end.
struct Reader {
    const char* p;
    size_t size;
    size_t pos = 0;
    bool ok = true;

    template <typename T> T get() {
        if (!ok || size - pos < sizeof(T)) {
            ok = false;
            return T{};
        }
        const T v = qFromLittleEndian<T>(p + pos);
        pos += sizeof(T);
        return v;
    }
    const char* bytes(size_t n) {
        if (!ok || size - pos < n) {
            ok = false;
            return nullptr;
        }
        const char* at = p + pos;
        pos += n;
        return at;
    }
    bool atEnd() const { return ok && pos == size; }
};

} // namespace velmora::changelog
