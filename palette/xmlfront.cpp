/*
 * Reads and writes XML for the palette code, with pugixml doing the parsing and the output. A
 * reader can first ask for the root's name, which is found by scanning raw bytes without building
 * a tree, and then parse the whole into a document it owns. The attribute helpers work on the
 * nodes of that document, and the text views they return last only as long as it does. For
 * writing, a root is made first, the caller fills it, and the document is then turned into bytes.
 */
#include "palette/xmlfront.h"

#include "palette/foreignread.h"

namespace foreign {

namespace {

// How far a probe looks for the root element: past a licence in a comment,
// never through a whole file.
constexpr std::size_t kProbeBytes = 64 * 1024;

// The colon belongs to the name here, so a root comes back with its prefix; LocalName takes that
// off.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
           c == '_' || c == '-' || c == '.' || (c & 0x80) != 0;
}

} // namespace

// Either the document or the reason is set, never both. load_buffer works on a copy, so the
// document does not depend on the caller's bytes afterwards.
XmlRead ParseXml(PaletteBytes bytes) {
    auto document = std::make_unique<pugi::xml_document>();
    // The document type kept as a node, to be looked at: its entities
    // are never expanded either way.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result result =
        document->load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
    if (!result)
        return {nullptr,
                "beschädigt: kein lesbares XML (Byte " + std::to_string(result.offset) + ")"};
    // A document type stands beside the root, not within it, so the top level is all that needs
    // searching.
    for (const pugi::xml_node node : document->children())
        if (node.type() == pugi::node_doctype &&
            std::string_view(node.value()).find("ENTITY") != std::string_view::npos)
            return {nullptr, "XML mit eigenen Entitäten: nicht gelesen"};
    return {std::move(document), {}};
}

// The name returned is a view into the caller's bytes. A root that starts beyond the probe's limit
// gives an empty name.
std::string_view XmlRootName(PaletteBytes bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                          std::min(bytes.size(), kProbeBytes));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (true) {
        const std::size_t open = text.find_first_not_of(" \t\r\n");
        if (open == std::string_view::npos || text[open] != '<')
            return {};
        text.remove_prefix(open);
        // Stays empty for an ordinary tag, which is the root. "<!--" must be tried before "<!", or
        // a ">" within a comment would end it early.
        std::string_view end;
        if (text.starts_with("<?"))
            end = "?>";
        else if (text.starts_with("<!--"))
            end = "-->";
        else if (text.starts_with("<!"))
            end = ">"; // a document type; one with an internal subset is refused when parsed
        if (end.empty()) {
            text.remove_prefix(1);
            std::size_t length = 0;
            while (length < text.size() && isNameChar(text[length]))
                ++length;
            return text.substr(0, length);
        }
        // Starting behind the first two characters keeps the question mark of "<?" from serving as
        // that of "?>" as well.
        const std::size_t close = text.find(end, 2);
        if (close == std::string_view::npos)
            return {};
        text.remove_prefix(close + end.size());
    }
}

std::string_view LocalName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first match in the attributes' order wins, whatever its prefix. A missing attribute and an
// empty one look the same to the caller.
std::string_view AttributeByLocalName(const pugi::xml_node& node, std::string_view local) {
    for (const pugi::xml_attribute attribute : node.attributes())
        if (LocalName(attribute.name()) == local)
            return attribute.value();
    return {};
}

// Takes the full name, prefix included. For a missing attribute pugixml gives an empty text, which
// Number then judges.
std::optional<double> NumberAttribute(const pugi::xml_node& node, const char* name) {
    return Number(node.attribute(name).value());
}

pugi::xml_node NewXmlRoot(pugi::xml_document& document, const char* name) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    // This only states the encoding; XmlBytes is what writes UTF-8, so the two must agree.
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    return document.append_child(name);
}

std::vector<unsigned char> XmlBytes(const pugi::xml_document& document) {
    struct Collect : pugi::xml_writer {
        std::vector<unsigned char> bytes;
        // pugixml hands over the output in pieces, so each call appends.
        void write(const void* data, size_t size) override {
            const auto* at = static_cast<const unsigned char*>(data);
            bytes.insert(bytes.end(), at, at + size);
        }
    } collect;
    document.save(collect, "  ", pugi::format_default, pugi::encoding_utf8);
    // A member of a local is not moved by itself on return; without the move the bytes would be
    // copied.
    return std::move(collect.bytes);
}

} // namespace foreign
