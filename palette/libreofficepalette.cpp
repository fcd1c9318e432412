// LibreOffice's and OpenOffice's colour tables (.soc): XML, the root
// "color-table" (in the namespace "office:" or "ooo:", by version), each
// colour a "draw:color" with "draw:name" and "draw:color" (#rrggbb).
// Names are matched without their prefixes. Written as LibreOffice's own
// palette folder holds them.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"
#include "palette/foreignwrite.h"
#include "palette/xmlfront.h"

using namespace foreign;

ForeignRead ReadLibreOfficePalette(PaletteBytes bytes) {
    const XmlRead xml = ParseXml(bytes);
    if (!xml.document)
        return Refused(xml.reason);
    const pugi::xml_node root = xml.document->document_element();
    if (LocalName(root.name()) != "color-table")
        return Broken("keine Farbtabelle");
    ForeignPalette palette;
    std::size_t seen = 0;
    for (const pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element || LocalName(node.name()) != "color")
            continue;
        ++seen;
        const std::optional<ForeignColour> colour = HexColour(AttributeByLocalName(node, "color"));
        if (!colour) {
            palette.Note(
                [&] { return "Farbe " + std::to_string(seen) + " übersprungen: kein #rrggbb"; });
            continue;
        }
        palette.colours.push_back(*colour);
        palette.colours.back().alpha = 255;
        palette.colours.back().name = std::string(AttributeByLocalName(node, "name"));
    }
    return Finished(std::move(palette));
}

std::vector<unsigned char> WriteLibreOfficePalette(const ForeignPalette& palette) {
    pugi::xml_document document;
    pugi::xml_node root = NewXmlRoot(document, "ooo:color-table");
    root.append_attribute("xmlns:office") = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    root.append_attribute("xmlns:draw") = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
    root.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
    root.append_attribute("xmlns:svg") = "http://www.w3.org/2000/svg";
    root.append_attribute("xmlns:ooo") = "http://openoffice.org/2004/office";
    // LibreOffice tells colours by their names: each once.
    const std::vector<std::string> names = UniqueNames(palette);
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        pugi::xml_node node = root.append_child("draw:color");
        node.append_attribute("draw:name") = names[i].c_str();
        node.append_attribute("draw:color") = HexOf(palette.colours[i]).c_str();
    }
    return XmlBytes(document);
}
