// Adobe's colour table (.act): 256 colours of three bytes (red, green,
// blue), then perhaps four more: the count in use and the transparent
// colour's index (0xFFFF: none), big-endian. A longer file gives its
// first 256 colours, as the program that made the format reads it.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

using namespace foreign;

ForeignRead ReadAdobeTable(PaletteBytes bytes) {
    if (bytes.size() < 768 || (bytes.size() > 768 && bytes.size() < 772))
        return Broken("768 oder 772 Bytes erwartet, " + std::to_string(bytes.size()) + " gelesen");
    if (bytes.size() > 772) {
        ForeignRead read = ReadAdobeTable(bytes.first(768));
        read.palette->Note([&] {
            return "nur die ersten 256 Farben gelesen, " + std::to_string(bytes.size() - 768) +
                   " Bytes danach nicht";
        });
        return read;
    }
    Cursor at(bytes);
    std::size_t count = 256;
    std::size_t transparent = 0xFFFF;
    if (bytes.size() == 772) {
        Cursor trailer(bytes.subspan(768));
        count = trailer.Big16();
        transparent = trailer.Big16();
        if (count == 0 || count > 256)
            return Broken("Anzahl " + std::to_string(count) + " außerhalb 1 bis 256");
    }
    ForeignPalette palette;
    for (std::size_t i = 0; i < count; ++i) {
        ForeignColour colour;
        colour.red = std::uint8_t(at.Byte());
        colour.green = std::uint8_t(at.Byte());
        colour.blue = std::uint8_t(at.Byte());
        if (i == transparent)
            colour.alpha = 0;
        palette.colours.push_back(colour);
    }
    return Read(std::move(palette));
}
