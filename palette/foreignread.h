#pragma once

#include "palette/foreignpalette.h"

#include "colour/colourmodels.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// What the readers of other programs' palettes share: lines of text,
// numbers in them, big- and little-endian fields, UTF-16BE names.
namespace foreign {

// A failed read with its reason.
ForeignRead Broken(std::string detail);
ForeignRead Refused(std::string reason);
ForeignRead Read(ForeignPalette palette);

// The text's lines without their ends (LF, CRLF or CR), a UTF-8 byte
// order mark dropped.
std::vector<std::string_view> Lines(PaletteBytes bytes);
std::string_view Trimmed(std::string_view text);
// Whitespace-separated words.
std::vector<std::string_view> Words(std::string_view text);
// A whole decimal integer (a sign allowed), nothing for anything else.
std::optional<long long> Integer(std::string_view word);
std::optional<unsigned> Hex(std::string_view digits);

// Reads fields from bytes without running past their end: a read past it
// gives zeros and leaves the cursor Short(), so a reader that checked too
// little still ends in "abgeschnitten", never in another file's memory.
class Cursor {
public:
    explicit Cursor(PaletteBytes bytes) : m_bytes(bytes) {}
    bool Has(std::size_t count) const { return m_bytes.size() - m_at >= count; }
    std::size_t Left() const { return m_bytes.size() - m_at; }
    std::size_t At() const { return m_at; }
    bool Short() const { return m_short; }
    void Skip(std::size_t count) {
        m_short = m_short || count > Left();
        m_at += std::min(count, Left());
    }
    unsigned Byte() {
        if (m_at >= m_bytes.size()) {
            m_short = true;
            return 0;
        }
        return m_bytes[m_at++];
    }
    unsigned Big16();
    std::uint32_t Big32();
    unsigned Little16();
    std::uint32_t Little32();
    float BigFloat();
    std::string_view Chars(std::size_t count);
    // UTF-16BE code units as UTF-8 (a lone surrogate as U+FFFD).
    std::string Utf16(std::size_t units);
    // UTF-16LE code units as UTF-8, as Utf16.
    std::string Utf16Little(std::size_t units);
    // Latin-1 (Windows' western code page's letters) as UTF-8, up to the
    // first NUL.
    std::string Latin1(std::size_t count);

private:
    std::string Units(std::size_t units, bool big);
    PaletteBytes m_bytes;
    std::size_t m_at = 0;
    bool m_short = false;
};

// A character appended as UTF-8 (a lone surrogate, or a code past
// Unicode's last, as U+FFFD).
void AppendUtf8(std::string& text, std::uint32_t code);

// A decimal number as programs write it ("0.5", "-1e-3", "1"), nothing
// for anything else; never by the reader's locale.
std::optional<double> Number(std::string_view word);
// A channel of 0 to 1 as 0 to 255, rounded, clamped.
std::uint8_t Unit(double value);
ForeignColour ColourOf(const Rgb8& rgb, std::string name = {});
// "#rgb", "#rrggbb" or "#rrggbbaa" (the hash optional when `hashed` is
// false).
std::optional<ForeignColour> HexColour(std::string_view text, bool hashed = true);
// A name with Adobe's localisation key ("$$$/book/title=Text") shown as
// its text; a key without one as it stands.
std::string Localised(std::string text);
// The shared end of every reader of a list of colours: none at all is "no
// palette", more than the bound "zu groß".
ForeignRead Finished(ForeignPalette palette);

std::string LineNote(std::size_t line, std::string_view what);

// The lines after a head as GIMP writes them (KolourPaint too): "Name:"
// and "Columns:" lines, "#" comments, and a colour a line, ChannelsAndName
// of 0 to 255.
ForeignRead GimpStyleLines(const std::vector<std::string_view>& lines);

// A line of three channels and a name ("255 0 0 Rot", "1 0.5 0<TAB>Rot"):
// the channels whole numbers of 0 to 255, or (`fractions`) numbers of 0
// to 1; the rest of the line, trimmed, the name. Nothing where the first
// three words are not such channels.
std::optional<ForeignColour> ChannelsAndName(std::string_view line, bool fractions);

// A text of a colour a line, as hexadecimal digits (`digits` of them,
// after an optional `prefix` character): each line's value decoded by
// `colourOf`, lines starting with `comment` and blank ones passed over,
// any other line noted as not `what`. No colour at all: broken.
ForeignRead ColoursByLine(PaletteBytes bytes, std::size_t digits, char prefix, char comment,
                          std::string_view what, ForeignColour (*colourOf)(unsigned value));

} // namespace foreign
