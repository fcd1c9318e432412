// A bare palette (.pal of 768 bytes, no header): 256 colours of three
// bytes, red, green and blue, as games and image converters write them.
// Known by its size and ending alone, after JASC's and RIFF's marks.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

using namespace foreign;

ForeignRead ReadRawTable(PaletteBytes bytes) {
    if (bytes.size() != 768)
        return Refused(std::string(kNoPalette));
    Cursor at(bytes);
    ForeignPalette palette;
    palette.colours.reserve(256);
    for (int i = 0; i < 256; ++i)
        palette.colours.push_back(ColourOf(Rgb8{int(at.Byte()), int(at.Byte()), int(at.Byte())}));
    return Read(std::move(palette));
}
