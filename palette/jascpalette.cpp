// Paint Shop Pro's palette (JASC-PAL, .pal): "JASC-PAL", "0100", the
// count, then a colour a line: red, green, blue (0 to 255) and an alpha
// some programs add. A count that disagrees with the lines: the lines
// count, and the palette says so.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

using namespace foreign;

ForeignRead ReadJascPalette(PaletteBytes bytes) {
    const std::vector<std::string_view> lines = Lines(bytes);
    if (lines.size() < 3 || Trimmed(lines[0]) != "JASC-PAL")
        return Broken("keine JASC-Palette");
    if (Trimmed(lines[1]) != "0100")
        return Broken("unbekannte Version " + std::string(Trimmed(lines[1])));
    const std::optional<long long> count = Integer(Trimmed(lines[2]));
    if (!count || *count < 0)
        return Broken("keine Anzahl der Farben");
    ForeignPalette palette;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::vector<std::string_view> words = Words(lines[i]);
        if (words.empty())
            continue;
        ForeignColour colour;
        bool whole = words.size() == 3 || words.size() == 4;
        for (std::size_t k = 0; whole && k < words.size(); ++k) {
            const std::optional<long long> value = Integer(words[k]);
            whole = value && *value >= 0 && *value <= 255;
            if (whole) {
                std::uint8_t* channels[] = {&colour.red, &colour.green, &colour.blue,
                                            &colour.alpha};
                *channels[k] = static_cast<std::uint8_t>(*value);
            }
        }
        if (!whole) {
            palette.Note([&] { return LineNote(i + 1, "kein Farbwert von 0 bis 255"); });
            continue;
        }
        palette.colours.push_back(colour);
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    if (static_cast<std::size_t>(*count) != palette.colours.size())
        palette.Note([&] {
            return "Anzahl " + std::to_string(*count) + " angegeben, " +
                   std::to_string(palette.colours.size()) + " Farben gelesen";
        });
    return Read(std::move(palette));
}
