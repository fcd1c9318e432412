#pragma once

// Palette files made in a test, byte by byte, and what a reading of one
// gives, as lines to compare.

#include "palette/foreignpalette.h"

#include <QString>
#include <QStringList>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using ByteList = std::vector<unsigned char>;

inline ByteList text(std::string_view content) {
    return ByteList(content.begin(), content.end());
}

// Fields as the binary formats store them.
struct Writer {
    ByteList bytes;
    Writer& ascii(std::string_view chars) {
        bytes.insert(bytes.end(), chars.begin(), chars.end());
        return *this;
    }
    Writer& u8(unsigned value) {
        bytes.push_back(static_cast<unsigned char>(value));
        return *this;
    }
    Writer& big16(unsigned value) { return u8(value >> 8).u8(value & 0xFF); }
    Writer& big32(std::uint32_t value) { return big16(value >> 16).big16(value & 0xFFFF); }
    Writer& little16(unsigned value) { return u8(value & 0xFF).u8(value >> 8); }
    Writer& little32(std::uint32_t value) { return little16(value & 0xFFFF).little16(value >> 16); }
    Writer& bigFloat(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return big32(bits);
    }
    // UTF-16BE with its closing zero, the count of units first (16 or 32 bits).
    Writer& utf16(std::u16string_view name, bool wide) {
        wide ? big32(std::uint32_t(name.size() + 1)) : big16(unsigned(name.size() + 1));
        for (const char16_t unit : name)
            big16(unit);
        return big16(0);
    }
};

inline QString hexOf(const ForeignColour& colour) {
    return QString::asprintf("%02X%02X%02X", colour.red, colour.green, colour.blue);
}

// "RRGGBB", "RRGGBB name", "RRGGBB/aa" (alpha), each colour of a palette.
inline QStringList described(const ForeignRead& read) {
    QStringList colours;
    if (!read.palette)
        return {QStringLiteral("reason: ") + QString::fromStdString(read.reason)};
    for (const ForeignColour& colour : read.palette->colours)
        colours << hexOf(colour) +
                       (colour.alpha != 255 ? QString::asprintf("/%02x", colour.alpha)
                                            : QString()) +
                       (colour.name.empty() ? QString()
                                            : " " + QString::fromStdString(colour.name));
    return colours;
}

inline ForeignRead readNamed(const ByteList& bytes, const char* name) {
    return ReadForeignPalette(PaletteBytes(bytes.data(), bytes.size()), name);
}
