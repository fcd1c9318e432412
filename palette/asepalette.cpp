// Adobe Swatch Exchange (.ase), big-endian: "ASEF", the version (two
// numbers), the count of blocks; each block its type (0xC001 a group
// starts, 0xC002 it ends, 0x0001 a colour), its length and what it holds:
// a name (its length in UTF-16 units counting the closing zero, UTF-16BE)
// and for a colour its model ("RGB ", "CMYK", "LAB ", "Gray" or "GRAY"),
// its values as 32-bit floats (Gray 1.0 white, LAB's L 0 to 1) and its
// kind (global, spot, normal).
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

#include "colour/colourmodels.h"

#include <algorithm>
#include <cmath>

using namespace foreign;

namespace {

int channel(float value) {
    return std::isfinite(value) ? int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)) : 0;
}

double finite(float value) {
    return std::isfinite(value) ? double(value) : 0.0;
}

} // namespace

ForeignRead ReadAdobeExchange(PaletteBytes bytes) {
    Cursor at(bytes);
    if (!at.Has(12) || at.Chars(4) != "ASEF")
        return Broken("kein ASE");
    at.Skip(4); // the version
    const std::uint32_t blocks = at.Big32();
    ForeignPalette palette;
    std::string unknown; // the last colour model not known
    int group = -1;
    for (std::uint32_t i = 0; i < blocks; ++i) {
        if (!at.Has(6))
            return Broken("abgeschnitten");
        const unsigned type = at.Big16();
        const std::uint32_t length = at.Big32();
        if (!at.Has(length))
            return Broken("abgeschnitten");
        Cursor block(bytes.subspan(at.At(), length));
        at.Skip(length);
        if (type == 0xC002) {
            group = -1;
            continue;
        }
        if (type != 0xC001 && type != 0x0001)
            continue; // a block of a kind not known: its length passes over it
        if (!block.Has(2))
            return Broken("abgeschnitten");
        const unsigned units = block.Big16();
        if (!block.Has(std::size_t(units) * 2))
            return Broken("abgeschnitten");
        std::string name = block.Utf16(units);
        if (type == 0xC001) {
            palette.groups.push_back(std::move(name));
            group = int(palette.groups.size()) - 1;
            continue;
        }
        if (!block.Has(4))
            return Broken("abgeschnitten");
        const std::string model(block.Chars(4));
        const std::size_t count = model == "RGB " || model == "LAB "   ? 3
                                  : model == "CMYK"                    ? 4
                                  : model == "Gray" || model == "GRAY" ? 1
                                                                       : 0;
        if (count == 0) { // that colour passed over; a file of nothing else says why
            unknown = "unbekanntes Farbmodell " + model;
            palette.Note([&] {
                return (name.empty() ? std::string("Eine Farbe ohne Namen")
                                     : "Die Farbe „" + name + "“") +
                       " übersprungen: " + unknown;
            });
            continue;
        }
        if (!block.Has(count * 4 + 2))
            return Broken("abgeschnitten");
        float v[4] = {};
        for (std::size_t k = 0; k < count; ++k)
            v[k] = block.BigFloat();
        Rgb8 rgb;
        if (model == "RGB ")
            rgb = {channel(v[0]), channel(v[1]), channel(v[2])};
        else if (model == "CMYK")
            rgb = RgbOfCmyk(finite(v[0]), finite(v[1]), finite(v[2]), finite(v[3]));
        else if (model == "LAB ")
            rgb = RgbOfLabD50(finite(v[0]) * 100, finite(v[1]), finite(v[2]));
        else
            rgb = RgbOfGrey(finite(v[0]));
        ForeignColour colour;
        colour.red = std::uint8_t(rgb[0]);
        colour.green = std::uint8_t(rgb[1]);
        colour.blue = std::uint8_t(rgb[2]);
        colour.name = std::move(name);
        colour.group = group;
        palette.colours.push_back(std::move(colour));
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    if (palette.colours.empty() && !unknown.empty())
        return Refused(unknown);
    return Read(std::move(palette));
}
