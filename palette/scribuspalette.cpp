// Scribus's colour sets (.xml): the root "SCRIBUSCOLORS" (its "Name" the
// set's), each "COLOR" with "NAME" and one of "RGB" (#rrggbb), "CMYK"
// (#ccmmyykk, 0 to 255 each) or "SPACE" (RGB: R, G, B 0 to 255; CMYK: C,
// M, Y, K 0 to 100; Lab: L, A, B). "Spot" and "Register" mark inks, the
// colour stays. A name given twice: the first stands, as in Scribus.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"
#include "palette/foreignwrite.h"
#include "palette/xmlfront.h"

#include <cmath>
#include <set>

using namespace foreign;

namespace {

// The colour the element gives, or why not.
std::optional<Rgb8> colourOf(const pugi::xml_node& node, std::string& why) {
    const std::string_view space = node.attribute("SPACE").value();
    if (space == "RGB") {
        const auto r = NumberAttribute(node, "R"), g = NumberAttribute(node, "G"),
                   b = NumberAttribute(node, "B");
        if (r && g && b)
            return Rgb8{int(std::lround(std::clamp(*r, 0.0, 255.0))),
                        int(std::lround(std::clamp(*g, 0.0, 255.0))),
                        int(std::lround(std::clamp(*b, 0.0, 255.0)))};
    } else if (space == "CMYK") {
        const auto c = NumberAttribute(node, "C"), m = NumberAttribute(node, "M"),
                   y = NumberAttribute(node, "Y"), k = NumberAttribute(node, "K");
        if (c && m && y && k)
            return RgbOfCmyk(*c / 100, *m / 100, *y / 100, *k / 100);
    } else if (space == "Lab") {
        const auto l = NumberAttribute(node, "L"), a = NumberAttribute(node, "A"),
                   b = NumberAttribute(node, "B");
        if (l && a && b)
            return RgbOfLabD50(*l, *a, *b);
    } else if (!space.empty()) {
        why = "unbekanntes Farbmodell " + std::string(space);
        return std::nullopt;
    } else if (const pugi::xml_attribute rgb = node.attribute("RGB")) {
        if (const std::optional<ForeignColour> colour = HexColour(rgb.value()))
            return Rgb8{colour->red, colour->green, colour->blue};
    } else if (const pugi::xml_attribute cmyk = node.attribute("CMYK")) {
        const std::string_view digits = cmyk.value();
        const std::optional<unsigned> value =
            digits.size() == 9 && digits[0] == '#' ? Hex(digits.substr(1)) : std::nullopt;
        if (value)
            return RgbOfCmyk((*value >> 24) / 255.0, (*value >> 16 & 0xFF) / 255.0,
                             (*value >> 8 & 0xFF) / 255.0, (*value & 0xFF) / 255.0);
    }
    why = "kein lesbarer Farbwert";
    return std::nullopt;
}

} // namespace

ForeignRead ReadScribusColours(PaletteBytes bytes) {
    const XmlRead xml = ParseXml(bytes);
    if (!xml.document)
        return Refused(xml.reason);
    const pugi::xml_node root = xml.document->document_element();
    if (std::string_view(root.name()) != "SCRIBUSCOLORS")
        return Broken("keine Scribus-Farben");
    ForeignPalette palette;
    palette.name = root.attribute("Name").value();
    std::set<std::string> names;
    std::size_t seen = 0;
    for (const pugi::xml_node node : root.children("COLOR")) {
        ++seen;
        std::string name = node.attribute("NAME").value();
        std::string why;
        const std::optional<Rgb8> rgb = colourOf(node, why);
        if (rgb && !names.insert(name).second)
            why = "der Name steht schon";
        if (!rgb || !why.empty()) {
            palette.Note([&] { return "Farbe " + std::to_string(seen) + " übersprungen: " + why; });
            continue;
        }
        palette.colours.push_back(ColourOf(*rgb, std::move(name)));
    }
    return Finished(std::move(palette));
}

std::vector<unsigned char> WriteScribusColours(const ForeignPalette& palette) {
    pugi::xml_document document;
    pugi::xml_node root = NewXmlRoot(document, "SCRIBUSCOLORS");
    root.append_attribute("Name") = palette.name.c_str();
    const std::vector<std::string> names = UniqueNames(palette);
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        pugi::xml_node node = root.append_child("COLOR");
        // RGB as #rrggbb: the form every version of Scribus reads.
        node.append_attribute("RGB") = HexOf(palette.colours[i]).c_str();
        node.append_attribute("NAME") = names[i].c_str();
    }
    return XmlBytes(document);
}
