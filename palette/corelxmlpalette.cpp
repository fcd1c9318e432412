// CorelDRAW's XML palettes (.xml): the root "palette" (its "name"), spot
// inks defined under "colorspaces" (a "cs" each, its "name" and the ink's
// colour as a "color" within), and the colours under "colors", on one or
// more "page"s: a "color" each with "cs" (RGB, CMYK, CMY, Gray, LAB or an
// ink's name), "tints" (numbers 0 to 1, by commas) and "name". An ink's
// colour at a tint below 1 is that share of it over white. LAB's tints:
// L 0 to 1 (of 100), a and b -1 to 1 (of 128).
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"
#include "palette/xmlfront.h"

#include <cmath>
#include <map>

using namespace foreign;

namespace {

std::vector<double> tintsOf(std::string_view text, bool& whole) {
    std::vector<double> tints;
    whole = true;
    while (whole && !text.empty()) {
        const std::size_t comma = text.find(',');
        const std::optional<double> value = Number(Trimmed(text.substr(0, comma)));
        whole = value.has_value() && tints.size() < 8;
        if (whole)
            tints.push_back(*value);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return tints;
}

// The colour of a model's tints, or why not.
std::optional<Rgb8> processColour(std::string_view model, const std::vector<double>& t,
                                  std::string& why) {
    const auto has = [&](std::size_t count) { return t.size() >= count; };
    if (model == "RGB" && has(3))
        return Rgb8{Unit(t[0]), Unit(t[1]), Unit(t[2])};
    if (model == "CMYK" && has(4))
        return RgbOfCmyk(t[0], t[1], t[2], t[3]);
    if (model == "CMY" && has(3))
        return RgbOfCmyk(t[0], t[1], t[2], 0);
    if (model == "Gray" && has(1))
        return RgbOfGrey(t[0]);
    if (model == "LAB" && has(3))
        return RgbOfLabD50(t[0] * 100, t[1] * 128, t[2] * 128);
    why = model == "RGB" || model == "CMYK" || model == "CMY" || model == "Gray" || model == "LAB"
              ? "zu wenige Werte"
              : "unbekanntes Farbmodell " + std::string(model);
    return std::nullopt;
}

} // namespace

ForeignRead ReadCorelXmlPalette(PaletteBytes bytes) {
    const XmlRead xml = ParseXml(bytes);
    if (!xml.document)
        return Refused(xml.reason);
    const pugi::xml_node root = xml.document->document_element();
    if (std::string_view(root.name()) != "palette")
        return Broken("keine CorelDRAW-Palette");
    ForeignPalette palette;
    palette.name = root.attribute("name").value();
    std::map<std::string, Rgb8, std::less<>> inks;
    for (const pugi::xml_node ink : root.child("colorspaces").children("cs")) {
        const pugi::xml_node colour = ink.child("color");
        bool whole = false;
        const std::vector<double> tints = tintsOf(colour.attribute("tints").value(), whole);
        std::string why;
        if (const std::optional<Rgb8> rgb =
                whole ? processColour(colour.attribute("cs").value(), tints, why) : std::nullopt)
            inks.emplace(ink.attribute("name").value(), *rgb);
    }
    std::size_t seen = 0;
    for (const pugi::xml_node page : root.child("colors").children("page")) {
        for (const pugi::xml_node node : page.children("color")) {
            ++seen;
            bool whole = false;
            const std::vector<double> tints = tintsOf(node.attribute("tints").value(), whole);
            const std::string_view model = node.attribute("cs").value();
            std::string why = whole ? std::string() : "kein lesbarer Farbwert";
            std::optional<Rgb8> rgb;
            if (whole) {
                if (const auto ink = inks.find(model); ink != inks.end()) {
                    const double share = tints.empty() ? 1.0 : std::clamp(tints[0], 0.0, 1.0);
                    rgb = Rgb8{};
                    for (std::size_t k = 0; k < 3; ++k)
                        (*rgb)[k] = int(std::lround(255 - share * (255 - ink->second[k])));
                } else {
                    rgb = processColour(model, tints, why);
                }
            }
            if (!rgb) {
                palette.Note(
                    [&] { return "Farbe " + std::to_string(seen) + " übersprungen: " + why; });
                continue;
            }
            palette.colours.push_back(ColourOf(*rgb, node.attribute("name").value()));
            if (palette.colours.size() > kForeignMostColours)
                return Refused("zu groß");
        }
    }
    return Finished(std::move(palette));
}
