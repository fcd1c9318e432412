// Krita's palettes (.kpl): a ZIP archive whose "mimetype" says
// "application/x-krita-palette" (older: "krita/x-colorset") and whose
// "colorset.xml" holds a "ColorSet" ("name", "columns") of
// "ColorSetEntry"s ("name", "id", "spot"), each with a colour element
// (RGB and sRGB: r, g, b 0 to 1; Lab: L, a, b; CMYK: c, m, y, k 0 to 1;
// Gray: g 0 to 1) and a "Position" (row, column), some in "Group"s
// ("name"). Files of version 1.0 store Lab scaled 0 to 1 (a and b around
// 0.5). The colours' profiles ("profiles.xml") are not read: every colour
// is taken as sRGB, and the palette says so.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"
#include "palette/foreignwrite.h"
#include "palette/xmlfront.h"
#include "palette/zipfront.h"

#include <map>

using namespace foreign;

namespace {

constexpr std::string_view kMimeType = "application/x-krita-palette";
constexpr std::string_view kOldMimeType = "krita/x-colorset";

std::optional<Rgb8> colourOf(const pugi::xml_node& entry, bool scaledLab, std::string& why) {
    for (const pugi::xml_node node : entry.children()) {
        if (node.type() != pugi::node_element)
            continue;
        const std::string_view model = node.name();
        if (model == "Position")
            continue;
        if (model == "RGB" || model == "sRGB") {
            const auto r = NumberAttribute(node, "r"), g = NumberAttribute(node, "g"),
                       b = NumberAttribute(node, "b");
            if (r && g && b)
                return Rgb8{Unit(*r), Unit(*g), Unit(*b)};
        } else if (model == "Lab") {
            const auto l = NumberAttribute(node, "L"), a = NumberAttribute(node, "a"),
                       b = NumberAttribute(node, "b");
            if (l && a && b)
                return scaledLab ? RgbOfLabD50(*l * 100, (*a - 0.5) * 255, (*b - 0.5) * 255)
                                 : RgbOfLabD50(*l, *a, *b);
        } else if (model == "CMYK") {
            const auto c = NumberAttribute(node, "c"), m = NumberAttribute(node, "m"),
                       y = NumberAttribute(node, "y"), k = NumberAttribute(node, "k");
            if (c && m && y && k)
                return RgbOfCmyk(*c, *m, *y, *k);
        } else if (model == "Gray") {
            if (const auto g = NumberAttribute(node, "g"))
                return RgbOfGrey(*g);
        } else {
            why = "unbekanntes Farbmodell " + std::string(model);
            return std::nullopt;
        }
        why = "kein lesbarer Farbwert";
        return std::nullopt;
    }
    why = "keine Farbe";
    return std::nullopt;
}

} // namespace

ForeignRead ReadKritaPalette(PaletteBytes bytes) {
    const ZipRead zip = ReadZip(bytes, {"mimetype", "colorset.xml", "profiles.xml"});
    if (!zip.whole)
        return Refused(zip.reason);
    const auto entry = [&](std::string_view name) -> const ZipEntry* {
        for (const ZipEntry& e : zip.entries)
            if (e.name == name)
                return &e;
        return nullptr;
    };
    const ZipEntry* mime = entry("mimetype");
    const std::string_view type =
        mime ? std::string_view(reinterpret_cast<const char*>(mime->bytes.data()),
                                mime->bytes.size())
             : std::string_view();
    if (Trimmed(type) != kMimeType && Trimmed(type) != kOldMimeType)
        return Broken("keine Krita-Palette");
    const ZipEntry* set = entry("colorset.xml");
    if (!set)
        return Broken("colorset.xml fehlt");
    const XmlRead xml = ParseXml(set->bytes);
    if (!xml.document)
        return Refused(xml.reason);
    const pugi::xml_node root = xml.document->document_element();
    if (std::string_view(root.name()) != "ColorSet")
        return Broken("keine Krita-Palette");
    const bool scaledLab = std::string_view(root.attribute("version").value()) == "1.0";
    ForeignPalette palette;
    palette.name = root.attribute("name").value();
    if (entry("profiles.xml"))
        palette.Note([] { return std::string("Farbprofile nicht gelesen: alle Farben als sRGB"); });
    std::size_t seen = 0;
    const auto take = [&](const pugi::xml_node& parent, int group) {
        for (const pugi::xml_node node : parent.children("ColorSetEntry")) {
            ++seen;
            std::string why;
            const std::optional<Rgb8> rgb = colourOf(node, scaledLab, why);
            if (!rgb) {
                palette.Note(
                    [&] { return "Farbe " + std::to_string(seen) + " übersprungen: " + why; });
                continue;
            }
            palette.colours.push_back(ColourOf(*rgb, node.attribute("name").value()));
            palette.colours.back().group = group;
        }
    };
    take(root, -1);
    for (const pugi::xml_node group : root.children("Group")) {
        palette.groups.emplace_back(group.attribute("name").value());
        take(group, int(palette.groups.size()) - 1);
    }
    return Finished(std::move(palette));
}

std::vector<unsigned char> WriteKritaPalette(const ForeignPalette& palette) {
    pugi::xml_document document;
    constexpr int kColumns = 16;
    pugi::xml_node root = NewXmlRoot(document, "ColorSet");
    root.append_attribute("version") = "2.0";
    root.append_attribute("name") = palette.name.c_str();
    root.append_attribute("comment") = "";
    root.append_attribute("columns") = kColumns;
    root.append_attribute("rows") = int((palette.colours.size() + kColumns - 1) / kColumns);
    root.append_attribute("readonly") = "false";
    int index = 0;
    for (const ForeignColour& colour : palette.colours) {
        pugi::xml_node entry = root.append_child("ColorSetEntry");
        entry.append_attribute("name") = colour.name.c_str();
        entry.append_attribute("id") = std::to_string(index + 1).c_str();
        entry.append_attribute("spot") = "false";
        entry.append_attribute("bitdepth") = "U8";
        pugi::xml_node rgb = entry.append_child("sRGB");
        // Eight bits as fractions that give them back exactly.
        rgb.append_attribute("r") = colour.red / 255.0;
        rgb.append_attribute("g") = colour.green / 255.0;
        rgb.append_attribute("b") = colour.blue / 255.0;
        pugi::xml_node position = entry.append_child("Position");
        position.append_attribute("row") = index / kColumns;
        position.append_attribute("column") = index % kColumns;
        ++index;
    }
    const std::vector<unsigned char> xml = XmlBytes(document);
    // The type first and uncompressed: readers find it at a fixed place.
    return WriteZip(
        {{"mimetype", {kMimeType.begin(), kMimeType.end()}, true}, {"colorset.xml", xml, false}});
}
