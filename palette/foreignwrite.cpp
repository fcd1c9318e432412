#include "palette/foreignwrite.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace {

using ByteVector = std::vector<unsigned char>;

void big16(ByteVector& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value & 0xFF));
}

void big32(ByteVector& out, std::uint32_t value) {
    big16(out, value >> 16);
    big16(out, value & 0xFFFF);
}

void bigFloat(ByteVector& out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    big32(out, bits);
}

// UTF-8 as UTF-16 code units (an invalid sequence as U+FFFD).
std::u16string utf16(std::string_view text) {
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        std::uint32_t code = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        bool valid = length > 0 && i + std::size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (!valid) {
            units += u'\uFFFD';
            ++i;
            continue;
        }
        i += std::size_t(length);
        if (code >= 0x10000) {
            code -= 0x10000;
            units += char16_t(0xD800 + (code >> 10));
            units += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            units += char16_t(code);
        }
    }
    return units;
}

// A name with its closing zero, its length in units first.
void name16(ByteVector& out, std::string_view name, bool wide) {
    std::u16string units = utf16(name);
    // A length of 16 bits holds the zero too: a longer name is cut, never
    // within a surrogate pair.
    if (!wide && units.size() > kMostNameUnits) {
        std::size_t keep = kMostNameUnits;
        if (units[keep - 1] >= 0xD800 && units[keep - 1] < 0xDC00)
            --keep;
        units.resize(keep);
    }
    if (wide)
        big32(out, std::uint32_t(units.size() + 1));
    else
        big16(out, unsigned(units.size() + 1));
    for (const char16_t unit : units)
        big16(out, unit);
    big16(out, 0);
}

void text(ByteVector& out, std::string_view chars) {
    out.insert(out.end(), chars.begin(), chars.end());
}

std::string format(const char* pattern, unsigned a, unsigned b, unsigned c, unsigned d = 0) {
    char line[32];
    std::snprintf(line, sizeof line, pattern, a, b, c, d);
    return line;
}

} // namespace

std::vector<unsigned char> WriteAdobeExchange(const ForeignPalette& palette) {
    ByteVector out;
    text(out, "ASEF");
    big16(out, 1);
    big16(out, 0);
    big32(out, std::uint32_t(palette.colours.size()));
    for (const ForeignColour& colour : palette.colours) {
        ByteVector block;
        name16(block, colour.name, false);
        text(block, "RGB ");
        bigFloat(block, colour.red / 255.0f);
        bigFloat(block, colour.green / 255.0f);
        bigFloat(block, colour.blue / 255.0f);
        big16(block, 2); // a normal colour, not global or spot
        big16(out, 0x0001);
        big32(out, std::uint32_t(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

std::vector<unsigned char> WriteAdobeSwatches(const ForeignPalette& palette) {
    // Version 1 for older readers, then version 2 with the names.
    ByteVector out;
    for (const unsigned version : {1u, 2u}) {
        big16(out, version);
        big16(out, unsigned(palette.colours.size()));
        for (const ForeignColour& colour : palette.colours) {
            big16(out, 0); // RGB
            big16(out, colour.red * 257u);
            big16(out, colour.green * 257u);
            big16(out, colour.blue * 257u);
            big16(out, 0);
            if (version == 2)
                name16(out, colour.name, true);
        }
    }
    return out;
}

std::string HexOf(const ForeignColour& colour) {
    return format("#%02x%02x%02x", colour.red, colour.green, colour.blue);
}

std::vector<std::string> UniqueNames(const ForeignPalette& palette) {
    std::vector<std::string> names;
    std::set<std::string> given;
    for (const ForeignColour& colour : palette.colours) {
        const std::string base = colour.name.empty() ? HexOf(colour) : colour.name;
        std::string name = base;
        for (int n = 2; !given.insert(name).second; ++n)
            name = base + " " + std::to_string(n);
        names.push_back(std::move(name));
    }
    return names;
}

std::optional<std::string> WriteRefusal(PaletteKind kind, const ForeignPalette& palette) {
    if (kind == PaletteKind::AdobeSwatch && palette.colours.size() > kAdobeSwatchesMostColours)
        return "Adobe-Farbfelder fassen höchstens " + std::to_string(kAdobeSwatchesMostColours) +
               " Farben, diese Palette hat " + std::to_string(palette.colours.size());
    return std::nullopt;
}

std::optional<std::string> WriteLoss(PaletteKind kind, const ForeignPalette& palette) {
    if (kind == PaletteKind::PaintNet && palette.colours.size() > kPaintNetMostColours)
        return "Paint.NET liest davon nur die ersten " + std::to_string(kPaintNetMostColours) +
               " der " + std::to_string(palette.colours.size()) + " Farben";
    return std::nullopt;
}

std::vector<unsigned char> WriteGimpPalette(const ForeignPalette& palette) {
    // A line break in a name would start a line of its own.
    const auto oneLine = [](std::string name) {
        for (char& c : name)
            if (c == '\r' || c == '\n')
                c = ' ';
        return name;
    };
    ByteVector out;
    text(out, "GIMP Palette\nName: " + oneLine(palette.name) +
                  "\nColumns: " + (palette.colours.size() > 16 ? "16" : "4") + "\n");
    for (const ForeignColour& colour : palette.colours) {
        text(out, format("%3u %3u %3u", colour.red, colour.green, colour.blue));
        text(out, colour.name.empty() ? "\n" : "\t" + oneLine(colour.name) + "\n");
    }
    return out;
}

std::vector<unsigned char> WriteJascPalette(const ForeignPalette& palette) {
    ByteVector out;
    text(out, "JASC-PAL\r\n0100\r\n" + std::to_string(palette.colours.size()) + "\r\n");
    for (const ForeignColour& colour : palette.colours)
        text(out, format("%u %u %u\r\n", colour.red, colour.green, colour.blue));
    return out;
}

std::vector<unsigned char> WriteHexList(const ForeignPalette& palette) {
    ByteVector out;
    for (const ForeignColour& colour : palette.colours)
        text(out, format("%02x%02x%02x\n", colour.red, colour.green, colour.blue));
    return out;
}

std::vector<unsigned char> WritePaintNetPalette(const ForeignPalette& palette) {
    ByteVector out;
    text(out, "; paint.net Palette File\r\n; Colors: " + std::to_string(palette.colours.size()) +
                  "\r\n");
    for (const ForeignColour& colour : palette.colours)
        text(out,
             format("%02X%02X%02X%02X\r\n", colour.alpha, colour.red, colour.green, colour.blue));
    return out;
}
