// Adobe's colour swatches (.aco), big-endian: a version 1 section (the
// version, the count, a colour each ten bytes: its space and four values),
// usually followed by a version 2 section with the same colours and their
// names (UTF-16BE, the length counting the closing zero), which is taken
// where it is whole. Spaces: 0 RGB, 1 HSB, 2 CMYK (stored inverted: 0 is
// full ink), 7 Lab (L 0 to 10000, a and b signed, a hundredth each),
// 8 grey (0 white to 10000 black).
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

#include "colour/colourmodels.h"

using namespace foreign;

namespace {

// One colour's space and values, or the reason it cannot be shown.
std::optional<std::string> colourOf(unsigned space, const unsigned (&v)[4], ForeignColour& colour) {
    Rgb8 rgb;
    switch (space) {
    case 0:
        // 16 bits to 8 by scale, rounded (the high byte alone darkens).
        rgb = {int((v[0] * 255 + 32767) / 65535), int((v[1] * 255 + 32767) / 65535),
               int((v[2] * 255 + 32767) / 65535)};
        break;
    case 1:
        rgb = RgbOfHsb(v[0] / 65535.0 * 360.0, v[1] / 65535.0, v[2] / 65535.0);
        break;
    case 2:
        rgb = RgbOfCmyk(1 - v[0] / 65535.0, 1 - v[1] / 65535.0, 1 - v[2] / 65535.0,
                        1 - v[3] / 65535.0);
        break;
    case 7:
        rgb = RgbOfLabD50(v[0] / 100.0, std::int16_t(v[1]) / 100.0, std::int16_t(v[2]) / 100.0);
        break;
    case 8:
        rgb = RgbOfGrey(1 - v[0] / 10000.0);
        break;
    default:
        return "unbekanntes Farbmodell " + std::to_string(space);
    }
    colour.red = std::uint8_t(rgb[0]);
    colour.green = std::uint8_t(rgb[1]);
    colour.blue = std::uint8_t(rgb[2]);
    return std::nullopt;
}

// A section of that version at the cursor: its colours, or the reason.
ForeignRead section(Cursor& at, unsigned version) {
    if (!at.Has(4))
        return Broken("abgeschnitten");
    if (at.Big16() != version)
        return Broken("unbekannte Version");
    const unsigned count = at.Big16();
    ForeignPalette palette;
    std::string unknown; // the last colour model not known
    for (unsigned i = 0; i < count; ++i) {
        if (!at.Has(10))
            return Broken("abgeschnitten");
        const unsigned space = at.Big16();
        const unsigned values[4] = {at.Big16(), at.Big16(), at.Big16(), at.Big16()};
        ForeignColour colour;
        if (version == 2) {
            if (!at.Has(4))
                return Broken("abgeschnitten");
            const std::uint32_t units = at.Big32();
            if (!at.Has(std::size_t(units) * 2))
                return Broken("abgeschnitten");
            colour.name = at.Utf16(units);
        }
        if (std::optional<std::string> reason = colourOf(space, values, colour)) {
            // That colour passed over; a file of nothing else says why.
            palette.Note(
                [&] { return "Farbe " + std::to_string(i + 1) + " übersprungen: " + *reason; });
            unknown = std::move(*reason);
            continue;
        }
        palette.colours.push_back(std::move(colour));
    }
    if (palette.colours.empty() && !unknown.empty())
        return Refused(unknown);
    return Read(std::move(palette));
}

} // namespace

ForeignRead ReadAdobeSwatches(PaletteBytes bytes) {
    Cursor at(bytes);
    if (!at.Has(2))
        return Broken("abgeschnitten");
    const unsigned first = Cursor(bytes).Big16();
    if (first == 2) // version 2 alone
        return section(at, 2);
    ForeignRead one = section(at, 1);
    if (!one.palette || at.Left() == 0)
        return one;
    // Names where version 2 follows whole; else the colours of version 1.
    ForeignRead two = section(at, 2);
    if (two.palette && two.palette->colours.size() == one.palette->colours.size())
        return two;
    one.palette->Note([] { return std::string("Namen unlesbar"); });
    return one;
}
