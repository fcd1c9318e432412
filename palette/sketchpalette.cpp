// Sketch's palettes (.sketchpalette): JSON. Below "compatibleVersion" 1.4
// "colors" lists hex strings ("#rrggbb", "#rrggbbaa"); from it, objects
// with "red", "green", "blue", "alpha" (0 to 1) and perhaps "name".
// Gradients and images are not colours.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"
#include "palette/jsonfront.h"

using namespace foreign;

namespace {

// "1.4" as 1.4; a number as itself; anything else as the newer form.
bool hexListed(const nlohmann::json& version) {
    if (version.is_number())
        return version.get<double>() < 1.4;
    if (!version.is_string())
        return false;
    const std::string text = version.get<std::string>();
    const std::size_t dot = text.find('.');
    const std::optional<long long> major = Integer(std::string_view(text).substr(0, dot));
    const std::optional<long long> minor =
        dot == std::string::npos ? 0 : Integer(std::string_view(text).substr(dot + 1, 1));
    return major && minor && (*major < 1 || (*major == 1 && *minor < 4));
}

std::optional<double> channel(const nlohmann::json& colour, const char* key) {
    const auto found = colour.find(key);
    if (found == colour.end() || !found->is_number())
        return std::nullopt;
    return found->get<double>();
}

} // namespace

ForeignRead ReadSketchPalette(PaletteBytes bytes) {
    const JsonRead json = ParseJson(bytes);
    if (!json.value)
        return Refused(json.reason);
    const nlohmann::json& root = *json.value;
    if (!root.is_object() || !root.contains("colors") || !root["colors"].is_array())
        return Broken("keine Sketch-Palette");
    const bool hex = hexListed(root.value("compatibleVersion", nlohmann::json()));
    ForeignPalette palette;
    std::size_t seen = 0;
    for (const nlohmann::json& entry : root["colors"]) {
        ++seen;
        std::optional<ForeignColour> colour;
        if (hex && entry.is_string()) {
            colour = HexColour(entry.get<std::string>(), false);
        } else if (entry.is_object()) {
            const auto r = channel(entry, "red"), g = channel(entry, "green"),
                       b = channel(entry, "blue");
            if (r && g && b) {
                colour = ColourOf(Rgb8{Unit(*r), Unit(*g), Unit(*b)});
                colour->alpha = Unit(channel(entry, "alpha").value_or(1.0));
                const auto name = entry.find("name");
                if (name != entry.end() && name->is_string())
                    colour->name = name->get<std::string>();
            }
        }
        if (!colour) {
            palette.Note([&] { return "Farbe " + std::to_string(seen) + " übersprungen: kein Farbwert"; });
            continue;
        }
        palette.colours.push_back(std::move(*colour));
    }
    return Finished(std::move(palette));
}
