// Windows' themes (.theme): INI; the section "[Control Panel\Colors]"
// holds a key a colour, "Name=R G B" (0 to 255), named by its key. The
// theme's own name is "DisplayName" of "[Theme]" where it is plain text
// (not a reference into a library, "@…").
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

#include <cstring>

using namespace foreign;

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

} // namespace

ForeignRead ReadWindowsTheme(PaletteBytes bytes) {
    ForeignPalette palette;
    std::string_view section;
    bool found = false;
    const std::vector<std::string_view> lines = Lines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.starts_with('[') && line.ends_with(']')) {
            section = line.substr(1, line.size() - 2);
            found = found || sameLetters(section, "Control Panel\\Colors");
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || line.starts_with(';'))
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (sameLetters(section, "Theme") && sameLetters(key, "DisplayName") &&
            !value.starts_with('@'))
            palette.name = std::string(value);
        if (!sameLetters(section, "Control Panel\\Colors"))
            continue;
        std::optional<ForeignColour> colour = ChannelsAndName(value, false);
        if (!colour || !colour->name.empty()) {
            palette.Note([&] { return LineNote(i + 1, "kein Farbwert R G B"); });
            continue;
        }
        colour->name = key;
        palette.colours.push_back(std::move(*colour));
    }
    if (!found)
        return Refused(std::string(kNoPalette));
    return Finished(std::move(palette));
}
