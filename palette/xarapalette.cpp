// Xara's palettes (.jcw): "JCW", the version (1), the count (16 bits,
// little-endian), the colour space (8 CMYK, 10 RGB, 12 HSV; 9, 11 and 13
// the same as spot inks) and the names' length (8 bits); then each colour
// as four 16-bit values (a ten-thousandth each; HSV's hue of 360 degrees)
// and its name: Latin-1, that many bytes, padded with NULs.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

using namespace foreign;

ForeignRead ReadXaraPalette(PaletteBytes bytes) {
    Cursor at(bytes);
    if (at.Chars(3) != "JCW")
        return Broken("keine Xara-Palette");
    if (!at.Has(5))
        return Broken("abgeschnitten");
    if (const unsigned version = at.Byte(); version != 1)
        return Broken("unbekannte Version " + std::to_string(version));
    const unsigned count = at.Little16();
    const unsigned space = at.Byte();
    const std::size_t nameLength = at.Byte();
    const unsigned model = space & ~1u; // the spot inks' spaces are one above
    if (space < 8 || space > 13)
        return Refused("unbekanntes Farbmodell " + std::to_string(space));
    if (!at.Has(std::size_t(count) * (8 + nameLength)))
        return Broken("abgeschnitten");
    ForeignPalette palette;
    for (unsigned i = 0; i < count; ++i) {
        double v[4];
        for (double& value : v)
            value = at.Little16() / 10000.0;
        const Rgb8 rgb = model == 8    ? RgbOfCmyk(v[0], v[1], v[2], v[3])
                         : model == 10 ? Rgb8{Unit(v[0]), Unit(v[1]), Unit(v[2])}
                                       : RgbOfHsb(v[0] * 360.0, v[1], v[2]);
        palette.colours.push_back(ColourOf(rgb, at.Latin1(nameLength)));
    }
    return Finished(std::move(palette));
}
