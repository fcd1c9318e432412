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
        const std::vector<std::string_view> words = Words(line);
        double v[3] = {};
        bool whole = words.size() >= 3;
        for (std::size_t k = 0; whole && k < 3; ++k) {
            const std::optional<double> value = Number(words[k]);
            whole = value && *value >= 0 && *value <= 1;
            v[k] = whole ? *value : 0;
        }
        if (!whole) {
            palette.Note([&] { return LineNote(i + 1, "kein Farbwert von 0 bis 1"); });
            continue;
        }
        const std::size_t after = std::size_t(words[2].data() + words[2].size() - line.data());
        palette.colours.push_back(ColourOf(Rgb8{Unit(v[0]), Unit(v[1]), Unit(v[2])},
                                           std::string(Trimmed(line.substr(after)))));
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    return Finished(std::move(palette));
}
