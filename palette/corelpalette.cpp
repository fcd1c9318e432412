// CorelDRAW's binary palettes (.cpl), little-endian. The first two bytes
// give the version: CCDC (plain), CCBC (names in UTF-16), DCDC (a name of
// the palette's own first), CDDC and DDDC (a table of headers, an id and
// an offset each: 0 the name, 1 the type, 2 the count; names in UTF-16),
// CDBC and CDDD (spot inks: a 32-bit id before each colour). Each colour:
// its model (16 bits), ten bytes of which the last four are the value,
// the name's length (8 bits) and the name. Models: 2 and 17 CMYK (0 to
// 100), 3 CMYK (0 to 255), 4 CMY (0 to 255), 5 BGR, 9 grey (0 black to
// 255 white); a colour of any other model is passed over with a note.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

using namespace foreign;

namespace {

enum : unsigned {
    kPlain = 0xCCDC,
    kWide = 0xCCBC,
    kNamed = 0xDCDC,
    kTable = 0xCDDC,
    kTableToo = 0xDDDC,
    kSpot = 0xCDBC,
    kSpotToo = 0xCDDD,
};

std::optional<Rgb8> colourOf(unsigned model, const unsigned (&v)[4]) {
    switch (model) {
    case 2:
    case 17:
        return RgbOfCmyk(v[0] / 100.0, v[1] / 100.0, v[2] / 100.0, v[3] / 100.0);
    case 3:
        return RgbOfCmyk(v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0);
    case 4:
        return RgbOfCmyk(v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, 0);
    case 5:
        return Rgb8{int(v[2]), int(v[1]), int(v[0])};
    case 9:
        return Rgb8{int(v[0]), int(v[0]), int(v[0])};
    default:
        return std::nullopt;
    }
}

} // namespace

ForeignRead ReadCorelPalette(PaletteBytes bytes) {
    Cursor at(bytes);
    if (!at.Has(4))
        return Broken("abgeschnitten");
    const unsigned version = at.Big16();
    const bool wide = version == kWide || version == kTable || version == kTableToo;
    const bool spot = version == kSpot || version == kSpotToo;
    const auto name = [&](std::size_t length) {
        return wide ? at.Utf16Little(length) : at.Latin1(length);
    };
    ForeignPalette palette;
    switch (version) {
    case kPlain:
    case kWide:
    case kSpot:
    case kSpotToo:
        break;
    case kNamed:
        palette.name = at.Latin1(at.Byte());
        break;
    case kTable:
    case kTableToo: {
        const std::uint32_t headers = at.Little32();
        if (!at.Has(std::size_t(headers) * 8) || headers > 64)
            return Broken("abgeschnitten");
        std::size_t nameAt = 0, countAt = 0;
        for (std::uint32_t i = 0; i < headers; ++i) {
            const std::uint32_t id = at.Little32();
            const std::uint32_t offset = at.Little32();
            if (id == 0)
                nameAt = offset;
            else if (id == 2)
                countAt = offset;
        }
        if (countAt == 0 || countAt >= bytes.size() || nameAt >= bytes.size())
            return Broken("abgeschnitten");
        if (nameAt != 0) {
            Cursor named(bytes.subspan(nameAt));
            const unsigned length = named.Byte();
            palette.name = named.Utf16Little(length);
            if (named.Short())
                return Broken("abgeschnitten");
        }
        at = Cursor(bytes);
        at.Skip(countAt);
        break;
    }
    default:
        return Broken("unbekannte Version " + std::to_string(version >> 8) + "/" +
                      std::to_string(version & 0xFF));
    }
    const unsigned count = at.Little16();
    std::size_t seen = 0;
    for (unsigned i = 0; i < count && !at.Short(); ++i) {
        ++seen;
        if (spot)
            at.Skip(4); // the ink's id
        const unsigned model = at.Little16();
        at.Skip(6);
        const unsigned v[4] = {at.Byte(), at.Byte(), at.Byte(), at.Byte()};
        std::string colourName = name(at.Byte());
        if (at.Short())
            break;
        const std::optional<Rgb8> rgb = colourOf(model, v);
        if (!rgb) {
            palette.Note([&] {
                return "Farbe " + std::to_string(seen) + " übersprungen: unbekanntes Farbmodell " +
                       std::to_string(model);
            });
            continue;
        }
        palette.colours.push_back(ColourOf(*rgb, std::move(colourName)));
    }
    if (at.Short())
        return Broken("abgeschnitten");
    return Finished(std::move(palette));
}
