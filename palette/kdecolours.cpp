// KDE's colours (.colors), in either of two forms: KolourPaint's palette,
// "KDE RGB Palette" then lines as GIMP's (red, green, blue 0 to 255, the
// rest of the line the name); or a colour scheme of the desktop, INI,
// each section ("[Colors:View]") a group and each key of the form
// "Name=R,G,B" (an alpha may follow) a colour named by its key.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

using namespace foreign;

namespace {

// "R,G,B" or "R,G,B,A", 0 to 255 each.
std::optional<ForeignColour> schemeColour(std::string_view value) {
    int channels[4] = {0, 0, 0, 255};
    std::size_t count = 0;
    while (count < 4) {
        const std::size_t comma = value.find(',');
        const std::optional<long long> v = Integer(Trimmed(value.substr(0, comma)));
        if (!v || *v < 0 || *v > 255)
            return std::nullopt;
        channels[count++] = int(*v);
        if (comma == std::string_view::npos)
            break;
        value.remove_prefix(comma + 1);
    }
    if (count < 3 || (count == 4 && value.find(',') != std::string_view::npos))
        return std::nullopt;
    ForeignColour colour = ColourOf(Rgb8{channels[0], channels[1], channels[2]});
    colour.alpha = std::uint8_t(channels[3]);
    return colour;
}

} // namespace

ForeignRead ReadKdeColours(PaletteBytes bytes) {
    const std::vector<std::string_view> lines = Lines(bytes);
    if (!lines.empty() && Trimmed(lines[0]).starts_with("KDE RGB Palette"))
        return GimpStyleLines(lines);
    ForeignPalette palette;
    int group = -1;
    bool groupUsed = false;
    for (const std::string_view raw : lines) {
        const std::string_view line = Trimmed(raw);
        if (line.starts_with('[') && line.ends_with(']')) {
            if (group >= 0 && !groupUsed)
                palette.groups.pop_back(); // a section of no colour is no group
            palette.groups.emplace_back(line.substr(1, line.size() - 2));
            group = int(palette.groups.size()) - 1;
            groupUsed = false;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || line.starts_with('#'))
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        if (key == "Name" && group >= 0 && palette.groups[std::size_t(group)] == "General")
            palette.name = std::string(Trimmed(line.substr(equals + 1)));
        std::optional<ForeignColour> colour = schemeColour(Trimmed(line.substr(equals + 1)));
        if (!colour)
            continue; // a setting, not a colour
        colour->name = std::string(key);
        colour->group = group;
        groupUsed = true;
        palette.colours.push_back(std::move(*colour));
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    if (group >= 0 && !groupUsed)
        palette.groups.pop_back();
    return Finished(std::move(palette));
}
