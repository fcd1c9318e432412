// Skencil's palettes (.spl): "##Sketch RGBPalette 0", then a colour a
// line: red, green, blue (0 to 1), a tab and the name; "#" comments.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

using namespace foreign;

ForeignRead ReadSkencilPalette(PaletteBytes bytes) {
    const std::vector<std::string_view> lines = Lines(bytes);
    if (lines.empty() || !Trimmed(lines[0]).starts_with("##Sketch RGBPalette"))
        return Broken("keine Skencil-Palette");
    ForeignPalette palette;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty() || line.starts_with('#'))
            continue;
        std::optional<ForeignColour> colour = ChannelsAndName(line, true);
        if (!colour) {
            palette.Note([&] { return LineNote(i + 1, "kein Farbwert von 0 bis 1"); });
            continue;
        }
        palette.colours.push_back(std::move(*colour));
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    return Finished(std::move(palette));
}
