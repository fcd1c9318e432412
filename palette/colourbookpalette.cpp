// Adobe's colour books (.acb), big-endian: "8BCB", the version (1), the
// vendor's id, four strings (a 32-bit count of UTF-16BE units): title,
// prefix, postfix and description; then the count of colours, the page's
// size and offset, and the book's colour model (0 RGB, 2 CMYK, 7 Lab).
// Each colour: its name (a string), a 6-byte code and 3 bytes (RGB, Lab)
// or 4 (CMYK, stored inverted: 255 is no ink). Lab: L = v / 255 * 100,
// a and b = v - 128, under D50. A colour of no name pads a page: none.
// Names may be localisation keys ("$$$/…=Text"): their text is shown. The
// shown name is prefix, name and postfix. Another program's colour books
// of that ending are XML: not this format.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

using namespace foreign;

namespace {

std::optional<std::string> bookString(Cursor& at) {
    if (!at.Has(4))
        return std::nullopt;
    const std::uint32_t units = at.Big32();
    if (!at.Has(std::size_t(units) * 2))
        return std::nullopt;
    return at.Utf16(units);
}

} // namespace

ForeignRead ReadColourBook(PaletteBytes bytes) {
    Cursor at(bytes);
    if (at.Chars(4) != "8BCB") {
        const std::string_view start(reinterpret_cast<const char*>(bytes.data()),
                                     std::min<std::size_t>(bytes.size(), 64));
        if (start.find('<') != std::string_view::npos)
            return Refused("kein Farbbuch: XML einer anderen Anwendung");
        return Broken("kein Farbbuch");
    }
    if (!at.Has(4))
        return Broken("abgeschnitten");
    if (const unsigned version = at.Big16(); version != 1)
        return Broken("unbekannte Version " + std::to_string(version));
    at.Skip(2); // the vendor's id
    std::string strings[4];
    for (std::string& text : strings) {
        std::optional<std::string> read = bookString(at);
        if (!read)
            return Broken("abgeschnitten");
        text = Localised(std::move(*read));
    }
    if (!at.Has(8))
        return Broken("abgeschnitten");
    const unsigned count = at.Big16();
    at.Skip(4); // the page's size and offset
    const unsigned model = at.Big16();
    const std::size_t components = model == 2 ? 4 : 3;
    if (model != 0 && model != 2 && model != 7)
        return Refused("unbekanntes Farbmodell " + std::to_string(model));
    ForeignPalette palette;
    palette.name = strings[0];
    for (unsigned i = 0; i < count; ++i) {
        std::optional<std::string> name = bookString(at);
        if (!name || !at.Has(6 + components))
            return Broken("abgeschnitten");
        at.Skip(6); // the colour's code
        const unsigned v[4] = {at.Byte(), at.Byte(), at.Byte(), components == 4 ? at.Byte() : 0u};
        if (name->empty())
            continue; // a page's padding
        const Rgb8 rgb =
            model == 0   ? Rgb8{int(v[0]), int(v[1]), int(v[2])}
            : model == 2 ? RgbOfCmyk((255 - v[0]) / 255.0, (255 - v[1]) / 255.0,
                                     (255 - v[2]) / 255.0, (255 - v[3]) / 255.0)
                         : RgbOfLabD50(v[0] / 255.0 * 100.0, int(v[1]) - 128.0, int(v[2]) - 128.0);
        palette.colours.push_back(
            ColourOf(rgb, strings[1] + Localised(std::move(*name)) + strings[2]));
    }
    if (at.Short())
        return Broken("abgeschnitten");
    return Finished(std::move(palette));
}
