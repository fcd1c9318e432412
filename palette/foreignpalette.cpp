/*
 * Recognises palette files written by other programs and passes their bytes to the matching
 * reader. A table with one record a format joins its short mark, name endings, content probe and
 * reader, and both detection and the questions about endings walk that table. Detection turns
 * bytes and a file name into a kind, and reading by kind looks the record up again, calls its
 * reader and checks the size bounds around the call. The second half holds the helpers for format
 * readers: line and word splitting, number and hex parsing, a bounds-checked byte cursor, UTF-8
 * output and the common endings of a read.
 */
#include "palette/foreignpalette.h"

#include "palette/foreignread.h"
#include "palette/xmlfront.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The size comparison must come first: it keeps memcmp from reading past the end of a file shorter
// than the mark.
bool startsWith(PaletteBytes bytes, std::string_view mark) {
    return bytes.size() >= mark.size() && std::memcmp(bytes.data(), mark.data(), mark.size()) == 0;
}

// The text's start past a UTF-8 byte order mark and blanks.
bool textStartsWith(PaletteBytes bytes, std::string_view mark) {
    // The byte order mark can stand only at the very start, so it is tested once, before the
    // blanks. Line ends are not skipped, so a mark on the second line does not count.
    std::size_t at = startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t'))
        ++at;
    // `at` is at most the size here, so subspan is valid even for an empty or all-blank file, and
    // the comparison then fails on length.
    return startsWith(bytes.subspan(at), mark);
}

bool endsWith(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size())
        return false;
    // The length check above keeps this iterator inside the name. The letters A to Z are folded by
    // hand on both sides, so "X.GPL" matches ".gpl" whatever the locale; other bytes must be
    // equal.
    return std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                      [](char x, char y) {
                          const auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
                          };
                          return lower(x) == lower(y);
                      });
}

// The probes: whether the bytes are the format's, from their start.
bool isGimp(PaletteBytes b) {
    return textStartsWith(b, "GIMP Palette");
}
bool isJasc(PaletteBytes b) {
    return textStartsWith(b, "JASC-PAL");
}
bool isRiff(PaletteBytes b) {
    // A RIFF file carries its form type in bytes 8 to 11, after the tag and a four-byte length.
    // The size test has to precede memcmp, which reads up to byte 12.
    return startsWith(b, "RIFF") && b.size() >= 12 && std::memcmp(b.data() + 8, "PAL ", 4) == 0;
}
bool isAse(PaletteBytes b) {
    return startsWith(b, "ASEF");
}
bool isColourBook(PaletteBytes b) {
    return startsWith(b, "8BCB");
}
bool isSk1(PaletteBytes b) {
    return textStartsWith(b, "##sK1 palette");
}
bool isSkencil(PaletteBytes b) {
    return textStartsWith(b, "##Sketch RGBPalette");
}
bool isXara(PaletteBytes b) {
    return startsWith(b, "JCW\x01");
}
bool isScribus(PaletteBytes b) {
    return foreign::XmlRootName(b) == "SCRIBUSCOLORS";
}
bool isLibreOffice(PaletteBytes b) {
    // The namespace prefix is dropped before the comparison, unlike in the two other XML probes,
    // which compare the root name as it is returned.
    return foreign::LocalName(foreign::XmlRootName(b)) == "color-table";
}
bool isCorelXml(PaletteBytes b) {
    return foreign::XmlRootName(b) == "palette";
}
bool isRawTable(PaletteBytes b) {
    // 768 bytes is 256 entries of three bytes. Size is the whole test, so this probe counts only
    // together with the name's ending.
    return b.size() == 768;
}

using Probe = bool (*)(PaletteBytes);
using Reader = ForeignRead (*)(PaletteBytes);

// One record a format. Detection asks the probes marked `alone` first (a
// mark of the format's own at the start, whatever the name), then goes by
// the name's ending, where a probe that is not alone must agree (the
// endings other programs use too).
struct Format {
    // Must be unique in the table, because formatOf returns the first record with the kind.
    PaletteKind kind;
    std::string_view mark;
    // May be empty. Such a format is found by its content alone, and its name never selects it.
    std::span<const std::string_view> endings;
    bool claims; // the ending alone says "palette"
    // Null where the format has no content test. A record with a null probe must have `alone`
    // false, because the first pass of detection calls the probe without checking it.
    Probe probe;
    bool alone;
    Reader read;
};

constexpr std::string_view kGpl[] = {".gpl"};
// Used by the raw table's record alone. JASC and RIFF files bear this ending too, but their marks
// find them first, and one record is enough to bring the ending into the list of all endings.
constexpr std::string_view kPal[] = {".pal"};
constexpr std::string_view kAct[] = {".act"};
constexpr std::string_view kAco[] = {".aco"};
constexpr std::string_view kAse[] = {".ase"};
constexpr std::string_view kTxt[] = {".txt"};
constexpr std::string_view kHex[] = {".hex"};
constexpr std::string_view kAcb[] = {".acb"};
constexpr std::string_view kSoc[] = {".soc"};
// Shared by two records, which the root element tells apart.
constexpr std::string_view kXml[] = {".xml"};
constexpr std::string_view kCpl[] = {".cpl"};
constexpr std::string_view kKpl[] = {".kpl"};
constexpr std::string_view kSkp[] = {".skp"};
constexpr std::string_view kJcw[] = {".jcw"};
constexpr std::string_view kSketch[] = {".sketchpalette"};
constexpr std::string_view kColors[] = {".colors"};
constexpr std::string_view kSpl[] = {".spl"};
constexpr std::string_view kTheme[] = {".theme"};
constexpr std::string_view kStyle[] = {".css", ".scss", ".less"};
constexpr std::span<const std::string_view> kNone;

// clang-format off
constexpr Format kFormats[] = {
    {PaletteKind::Gimp,          "GPL",     kGpl,    true,  isGimp,        true,  ReadGimpPalette},
    {PaletteKind::Jasc,          "JASC",    kNone,   false, isJasc,        true,  ReadJascPalette},
    {PaletteKind::Riff,          "RIFF",    kNone,   false, isRiff,        true,  ReadRiffPalette},
    {PaletteKind::AdobeExchange, "ASE",     kAse,    true,  isAse,         true,  ReadAdobeExchange},
    {PaletteKind::ColourBook,    "ACB",     kAcb,    true,  isColourBook,  true,  ReadColourBook},
    {PaletteKind::Sk1,           "SKP",     kSkp,    true,  isSk1,         true,  ReadSk1Palette},
    {PaletteKind::Skencil,       "SPL",     kSpl,    true,  isSkencil,     true,  ReadSkencilPalette},
    {PaletteKind::Xara,          "JCW",     kJcw,    true,  isXara,        true,  ReadXaraPalette},
    {PaletteKind::Scribus,       "SCRIBUS", kXml,    false, isScribus,     true,  ReadScribusColours},
    {PaletteKind::LibreOffice,   "SOC",     kSoc,    true,  isLibreOffice, true,  ReadLibreOfficePalette},
    {PaletteKind::CorelXml,      "COREL",   kXml,    false, isCorelXml,    false, ReadCorelXmlPalette},
    {PaletteKind::KdeColours,    "KDE",     kColors, true,  nullptr,       false, ReadKdeColours},
    {PaletteKind::AdobeSwatch,   "ACO",     kAco,    true,  nullptr,       false, ReadAdobeSwatches},
    {PaletteKind::AdobeTable,    "ACT",     kAct,    true,  nullptr,       false, ReadAdobeTable},
    {PaletteKind::CorelBinary,   "CPL",     kCpl,    true,  nullptr,       false, ReadCorelPalette},
    {PaletteKind::Krita,         "KPL",     kKpl,    true,  nullptr,       false, ReadKritaPalette},
    {PaletteKind::Sketch,        "SKETCH",  kSketch, true,  nullptr,       false, ReadSketchPalette},
    {PaletteKind::WindowsTheme,  "THEME",   kTheme,  false, nullptr,       false, ReadWindowsTheme},
    {PaletteKind::RawTable,      "PAL",     kPal,    false, isRawTable,    false, ReadRawTable},
    {PaletteKind::PaintNet,      "PDN",     kTxt,    false, nullptr,       false, ReadPaintNetPalette},
    {PaletteKind::HexList,       "HEX",     kHex,    false, nullptr,       false, ReadHexList},
    {PaletteKind::StyleSheet,    "CSS",     kStyle,  false, nullptr,       false, ReadStyleSheetColours},
};
// clang-format on

const Format* formatOf(PaletteKind kind) {
    // A linear search is enough for a table this small. Null means that no record has the kind,
    // and both callers handle it.
    for (const Format& format : kFormats)
        if (format.kind == kind)
            return &format;
    return nullptr;
}

// False for an empty list, which is how records with kNone drop out of the search by name.
bool endsInOneOf(std::string_view name, std::span<const std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(),
                       [&](std::string_view ending) { return endsWith(name, ending); });
}

// Every ending, once.
const std::vector<std::string_view>& allEndings() {
    // Built on the first call and kept for the life of the program, so spans and references handed
    // out stay valid. The entries are views of string literals. The search before each push is
    // what keeps .xml from appearing twice.
    static const std::vector<std::string_view> endings = [] {
        std::vector<std::string_view> all;
        for (const Format& format : kFormats)
            for (const std::string_view ending : format.endings)
                if (std::find(all.begin(), all.end(), ending) == all.end())
                    all.push_back(ending);
        return all;
    }();
    return endings;
}

} // namespace

// The order is that of the format table, and the span needs no owner on the caller's side.
std::span<const std::string_view> ForeignPaletteEndings() {
    return allEndings();
}

bool MayBeForeignPalette(std::string_view fileName) {
    return endsInOneOf(fileName, allEndings());
}

// Narrower than MayBeForeignPalette: "a.gpl" passes both, while "a.txt" passes only the other one,
// because its record does not set `claims`.
bool EndingClaimsPalette(std::string_view fileName) {
    return std::any_of(std::begin(kFormats), std::end(kFormats), [&](const Format& format) {
        return format.claims && endsInOneOf(fileName, format.endings);
    });
}

// An empty view stands for a kind without a record.
std::string_view KindMark(PaletteKind kind) {
    const Format* format = formatOf(kind);
    return format ? format->mark : std::string_view();
}

// The first match wins in both passes, so the order of the table matters wherever two records
// could match. A GIMP file named "x.ase" is Gimp, because content is asked first. For "x.xml" with
// root "palette", the first pass finds nothing, the Scribus record fails its probe again in the
// second, and CorelXml then agrees.
std::optional<PaletteKind> DetectPaletteKind(PaletteBytes bytes, std::string_view fileName) {
    for (const Format& format : kFormats)
        if (format.alone && format.probe(bytes))
            return format.kind;
    // By the ending: where the format has a probe, it must agree, unless the
    // ending is the format's own (a broken .acb is told as a colour book).
    for (const Format& format : kFormats)
        if (endsInOneOf(fileName, format.endings) &&
            (!format.probe || (format.alone && format.claims) || format.probe(bytes)))
            return format.kind;
    return std::nullopt; // a .pal or .xml of another kind is not known to be one
}

// The byte bound is checked before the reader runs, so an oversized file costs no parsing. The
// kind is taken on the caller's word: no probe is asked here, and it is left to the reader to
// refuse bytes of another format.
ForeignRead ReadPaletteAs(PaletteKind kind, PaletteBytes bytes) {
    if (bytes.size() > kForeignMostBytes)
        return foreign::Refused("zu groß");
    const Format* format = formatOf(kind);
    if (!format)
        return foreign::Refused("unbekanntes Format");
    ForeignRead read = format->read(bytes);
    if (read.palette) {
        // ForeignPalette starts out as Gimp, so the kind is set here for whichever reader ran.
        read.palette->kind = kind;
        // Applies the colour bound to the result of any reader, including one that does not end in
        // Finished.
        if (read.palette->colours.size() > kForeignMostColours)
            return foreign::Refused("zu groß");
    }
    return read;
}

ForeignRead ReadForeignPalette(PaletteBytes bytes, std::string_view fileName) {
    const std::optional<PaletteKind> kind = DetectPaletteKind(bytes, fileName);
    if (!kind)
        return foreign::Refused("unbekanntes Format");
    return ReadPaletteAs(*kind, bytes);
}

namespace foreign {

// For a file of a known format whose content is damaged; the detail follows the fixed prefix.
// Refused gives its reason without one.
ForeignRead Broken(std::string detail) {
    return {std::nullopt, "beschädigt: " + std::move(detail)};
}

ForeignRead Refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

// Success is an engaged palette with an empty reason; the two failure helpers return the reverse.
ForeignRead Read(ForeignPalette palette) {
    return {std::move(palette), {}};
}

// The views point into `bytes`, which must outlive them. Empty lines are kept, so index plus one
// is the line number: "a\r\n\nb" gives "a", "" and "b". A line end at the very end of the file
// adds no empty line after it.
std::vector<std::string_view> Lines(PaletteBytes bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // By hand, not find_first_of: that looks each character up in the set.
        std::size_t end = 0;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        // npos marks a last line without an end. It makes substr take all the rest, and the loop
        // must then stop before text[end] is read.
        if (end == text.size())
            end = std::string_view::npos;
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        // CR followed by LF is one line end, so both go at once; otherwise a Windows file would
        // show an empty line after each real one.
        const bool pair = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (pair ? 2 : 1));
    }
    return lines;
}

namespace {
bool blank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

// Strips spaces and tabs at both ends. The result is a view of the same text, and it is empty when
// the text is all blanks.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The words are views into `text`, not copies; ChannelsAndName relies on that to find where the
// third word ends. Runs of blanks count as one gap, so no empty word is returned.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && blank(text[at]))
            ++at;
        if (at == text.size())
            break;
        std::size_t end = at;
        while (end < text.size() && !blank(text[end]))
            ++end;
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<long long> Integer(std::string_view word) {
    bool negative = false;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    // Nine digits at most, counted after the sign and with leading zeros included, so the value
    // stays below 1,000,000,000 and the loop cannot overflow. A sign alone is refused as empty.
    if (word.empty() || word.size() > 9)
        return std::nullopt;
    long long value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Eight digits fill 32 bits exactly, hence the length limit: the shifts lose nothing. Both letter
// cases are accepted, a prefix such as "#" is not.
std::optional<unsigned> Hex(std::string_view digits) {
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

unsigned Cursor::Big16() {
    // The first byte is read in a statement of its own, because C++ does not fix the order in
    // which the operands of | are evaluated. The other multi-byte reads do the same.
    const unsigned high = Byte();
    return high << 8 | Byte();
}

std::uint32_t Cursor::Big32() {
    const std::uint32_t high = Big16();
    return high << 16 | Big16();
}

unsigned Cursor::Little16() {
    const unsigned low = Byte();
    return low | Byte() << 8;
}

// The low half comes first: bytes 78 56 34 12 give 0x5678, then 0x1234, together 0x12345678.
std::uint32_t Cursor::Little32() {
    const std::uint32_t low = Little16();
    return low | std::uint32_t(Little16()) << 16;
}

float Cursor::BigFloat() {
    const std::uint32_t bits = Big32();
    float value;
    // Copies the bit pattern rather than converting the number, and avoids the aliasing trouble of
    // a pointer cast. Bits 0x3F800000 become 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// All or nothing: if fewer than `count` bytes are left, Skip moves to the end and marks the cursor
// Short, and the result is empty rather than a partial field. The view borrows the cursor's bytes.
std::string_view Cursor::Chars(std::size_t count) {
    if (count > Left()) {
        Skip(count);
        return {};
    }
    const std::string_view chars(reinterpret_cast<const char*>(m_bytes.data() + m_at), count);
    m_at += count;
    return chars;
}

std::string Cursor::Utf16(std::size_t units) {
    return Units(units, true);
}

std::string Cursor::Utf16Little(std::size_t units) {
    return Units(units, false);
}

// The whole field of `count` bytes is consumed even when a NUL ends the text early, so the cursor
// stands at the next field afterwards.
std::string Cursor::Latin1(std::size_t count) {
    std::string text;
    bool ended = false;
    for (const char c : Chars(count)) {
        ended = ended || c == 0;
        if (ended)
            continue;
        AppendUtf8(text, static_cast<unsigned char>(c)); // Latin-1 is Unicode's first 256
    }
    return text;
}

// Picks the shortest of the four UTF-8 lengths. Code 0xE9 takes two bytes: 0xC0 | 3 is 0xC3, and
// 0x80 | 0x29 is 0xA9. Replacing bad codes comes first, so the last branch never sees more than
// 0x10FFFF.
void AppendUtf8(std::string& text, std::uint32_t code) {
    if ((code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)
        code = 0xFFFD; // a surrogate alone, or no character at all
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | code >> 6);
        text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += char(0xE0 | code >> 12);
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xF0 | code >> 18);
        text += char(0x80 | (code >> 12 & 0x3F));
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
}

// Shared by both byte orders. It takes exactly `units` code units from the cursor, a surrogate
// pair counting as two. A zero unit met on its own is dropped rather than ending the text, so a
// terminator counted in the length does not show up in the name.
std::string Cursor::Units(std::size_t units, bool big) {
    std::string text;
    const auto put = [&text](std::uint32_t code) { AppendUtf8(text, code); };
    const auto next = [&] { return big ? Big16() : Little16(); };
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned unit = next();
        // The second half is read only if it still belongs to this field; a high surrogate in the
        // last place falls through to U+FFFD below, and the next field stays untouched.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            const unsigned low = next();
            ++i;
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                put(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            } else {
                put(0xFFFD);
                put(low >= 0xD800 && low < 0xE000 ? 0xFFFD : low);
            }
        } else if (unit >= 0xD800 && unit < 0xE000) {
            put(0xFFFD);
        } else if (unit != 0) {
            put(unit);
        }
    }
    return text;
}

std::optional<double> Number(std::string_view word) {
    // from_chars takes a leading minus but no plus, so the plus is removed here.
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end must be the word's end, which refuses "1x" and "0,5". from_chars also reads "inf"
    // and "nan", and the finite test turns those away.
    if (error != std::errc() || end != word.data() + word.size() || word.empty() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Clamping comes before rounding, so the result always fits the byte. 0.5 gives 127.5, which
// lround takes to 128.
std::uint8_t Unit(double value) {
    return std::uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// The channels are narrowed without a clamp, so they must already lie in 0 to 255.
ForeignColour ColourOf(const Rgb8& rgb, std::string name) {
    ForeignColour colour;
    colour.red = std::uint8_t(rgb[0]);
    colour.green = std::uint8_t(rgb[1]);
    colour.blue = std::uint8_t(rgb[2]);
    colour.name = std::move(name);
    return colour;
}

// Only the lengths 3, 6 and 8 are colours; four digits, as in CSS with a short alpha, give
// nothing. Without eight digits alpha keeps its default of 255.
std::optional<ForeignColour> HexColour(std::string_view text, bool hashed) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    else if (hashed)
        return std::nullopt;
    const std::optional<unsigned> value =
        text.size() == 3 || text.size() == 6 || text.size() == 8 ? Hex(text) : std::nullopt;
    if (!value)
        return std::nullopt;
    ForeignColour colour;
    if (text.size() == 3) {
        // Times 17 doubles a hex digit: 0xF becomes 0xFF and 0x8 becomes 0x88, so "#f80" reads as
        // 255, 136, 0.
        colour.red = std::uint8_t((*value >> 8) * 17);
        colour.green = std::uint8_t((*value >> 4 & 0xF) * 17);
        colour.blue = std::uint8_t((*value & 0xF) * 17);
        return colour;
    }
    // With eight digits the alpha is the lowest byte and is shifted out here: 11223344 leaves
    // 0x112233, and 0x44 becomes the alpha. The casts below keep just the low byte of each shift.
    const unsigned rgb = text.size() == 8 ? *value >> 8 : *value;
    colour.red = std::uint8_t(rgb >> 16);
    colour.green = std::uint8_t(rgb >> 8);
    colour.blue = std::uint8_t(rgb);
    if (text.size() == 8)
        colour.alpha = std::uint8_t(*value);
    return colour;
}

std::string Localised(std::string text) {
    // Text without the key's prefix is returned whole, even if it contains an equals sign. With
    // the prefix, the first equals sign ends the key, and later ones belong to the name.
    if (!text.starts_with("$$$/"))
        return text;
    const std::size_t equals = text.find('=');
    return equals == std::string::npos ? text : text.substr(equals + 1);
}

// Exactly kForeignMostColours is still accepted. Notes gathered on the way travel with the
// palette; if no colour was found they are lost with it.
ForeignRead Finished(ForeignPalette palette) {
    if (palette.colours.size() > kForeignMostColours)
        return Refused("zu groß");
    if (palette.colours.empty())
        return Refused(std::string(kNoPalette));
    return Read(std::move(palette));
}

// Gives nothing rather than clamping when a channel is out of range, so the caller can note the
// line. The name may be empty.
std::optional<ForeignColour> ChannelsAndName(std::string_view line, bool fractions) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() < 3)
        return std::nullopt;
    Rgb8 rgb{};
    for (std::size_t k = 0; k < 3; ++k) {
        if (fractions) {
            const std::optional<double> value = Number(words[k]);
            if (!value || *value < 0 || *value > 1)
                return std::nullopt;
            rgb[k] = Unit(*value);
        } else {
            const std::optional<long long> value = Integer(words[k]);
            if (!value || *value < 0 || *value > 255)
                return std::nullopt;
            rgb[k] = int(*value);
        }
    }
    // The words are views into `line`, so this difference is an offset in it. In "255 0 0 Rot" the
    // third word starts at 6 and is one long; the rest from 7 on, trimmed, is "Rot". Cutting here
    // instead of joining words keeps the blanks inside a name as written.
    const std::size_t after = std::size_t(words[2].data() + words[2].size() - line.data());
    return ColourOf(rgb, std::string(Trimmed(line.substr(after))));
}

// `line` is counted from one, as an editor shows it; callers with an index add the one themselves.
std::string LineNote(std::size_t line, std::string_view what) {
    return "Zeile " + std::to_string(line) + " übersprungen: " + std::string(what);
}

namespace {
// How many unreadable lines may be noted before the first colour; the next unreadable one ends the
// read.
constexpr std::size_t kLinesBeforeAColour = 32;
} // namespace

ForeignRead ColoursByLine(PaletteBytes bytes, std::size_t digits, char prefix, char comment,
                          std::string_view what, ForeignColour (*colourOf)(unsigned value)) {
    ForeignPalette palette;
    const std::vector<std::string_view> lines = Lines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = Trimmed(lines[i]);
        if (line.empty() || (comment != 0 && line.front() == comment))
            continue;
        if (prefix != 0 && line.front() == prefix)
            line.remove_prefix(1);
        // The length is compared after trimming and after at most one prefix character is removed.
        // `digits` may not exceed eight, the most Hex accepts.
        const std::optional<unsigned> value = line.size() == digits ? Hex(line) : std::nullopt;
        if (!value) {
            // A text of other things (notes, a README) is no palette after
            // its first lines, not after all of them.
            if (palette.colours.empty() && palette.noted >= kLinesBeforeAColour)
                return Refused(std::string(kNoPalette));
            palette.Note([&] { return LineNote(i + 1, "kein Farbwert " + std::string(what)); });
            continue;
        }
        palette.colours.push_back(colourOf(*value));
        // Checked after each colour, so a long list stops at the first one over the bound instead
        // of being collected to its end.
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    return Finished(std::move(palette));
}

} // namespace foreign
