// GIMP's palette (.gpl): "GIMP Palette", then "Name:" and "Columns:"
// lines, "#" comments, and a colour a line: red, green, blue (0 to 255),
// the rest of the line its name.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

using namespace foreign;

ForeignRead ReadGimpPalette(PaletteBytes bytes) {
    const std::vector<std::string_view> lines = Lines(bytes);
    if (lines.empty() || !Trimmed(lines[0]).starts_with("GIMP Palette"))
        return Broken("keine GIMP-Palette");
    ForeignPalette palette;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty() || line.starts_with('#'))
            continue;
        if (line.starts_with("Name:")) {
            palette.name = std::string(Trimmed(line.substr(5)));
            continue;
        }
        if (line.starts_with("Columns:"))
            continue;
        const std::vector<std::string_view> words = Words(line);
        ForeignColour colour;
        bool whole = words.size() >= 3;
        for (std::size_t k = 0; whole && k < 3; ++k) {
            const std::optional<long long> value = Integer(words[k]);
            whole = value && *value >= 0 && *value <= 255;
            if (whole)
                (k == 0   ? colour.red
                 : k == 1 ? colour.green
                          : colour.blue) = static_cast<std::uint8_t>(*value);
        }
        if (!whole) {
            palette.Note([&] { return LineNote(i + 1, "kein Farbwert von 0 bis 255"); });
            continue;
        }
        // The name: the rest of the line after the third number, blanks kept.
        const std::size_t after = std::size_t(words[2].data() + words[2].size() - line.data());
        colour.name = std::string(Trimmed(line.substr(after)));
        palette.colours.push_back(std::move(colour));
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    return Read(std::move(palette));
}
