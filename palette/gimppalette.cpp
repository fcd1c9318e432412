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
    return foreign::GimpStyleLines(lines);
}

ForeignRead foreign::GimpStyleLines(const std::vector<std::string_view>& lines) {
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
        std::optional<ForeignColour> colour = ChannelsAndName(line, false);
        if (!colour) {
            palette.Note([&] { return LineNote(i + 1, "kein Farbwert von 0 bis 255"); });
            continue;
        }
        palette.colours.push_back(std::move(*colour));
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    return Read(std::move(palette));
}
