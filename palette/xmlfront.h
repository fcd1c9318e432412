#pragma once

#include "palette/foreignpalette.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// XML as the palette readers take it in: through pugixml, which expands
// no entity but XML's five and character references and never fetches
// anything; a document that declares entities of its own is refused
// before any of it is read, so that its size stays the file's.
namespace foreign {

struct XmlRead {
    std::unique_ptr<pugi::xml_document> document; // null with a reason
    std::string reason;
};
XmlRead ParseXml(PaletteBytes bytes);

// The root element's name, from a look at the file's start (past a byte
// order mark, the declaration, comments and a document type): the cheap
// probe that tells XML formats apart before one is parsed. Empty for
// anything that is not XML.
std::string_view XmlRootName(PaletteBytes bytes);
// A name without its namespace's prefix ("ooo:color-table": "color-table").
std::string_view LocalName(std::string_view name);
// The attribute by its local name (the namespaces' prefixes differ between
// versions of one program); empty if none.
std::string_view AttributeByLocalName(const pugi::xml_node& node, std::string_view local);
// The attribute's value as a number (as Number reads it); none if it is
// missing or not one.
std::optional<double> NumberAttribute(const pugi::xml_node& node, const char* name);
// A new document's root element of that name, after the declaration
// (version 1.0, UTF-8).
pugi::xml_node NewXmlRoot(pugi::xml_document& document, const char* name);
// The document as bytes, UTF-8, indented, with its declaration.
std::vector<unsigned char> XmlBytes(const pugi::xml_document& document);

} // namespace foreign
