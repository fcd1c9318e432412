#include "palette/foreignpalette.h"

#include "palette/foreignread.h"

#include <algorithm>
#include <cstring>

namespace {

bool startsWith(PaletteBytes bytes, std::string_view mark) {
    return bytes.size() >= mark.size() && std::memcmp(bytes.data(), mark.data(), mark.size()) == 0;
}

// The text's start past a UTF-8 byte order mark and blanks.
bool textStartsWith(PaletteBytes bytes, std::string_view mark) {
    std::size_t at = startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t'))
        ++at;
    return startsWith(bytes.subspan(at), mark);
}

bool endsWith(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                      [](char x, char y) {
                          const auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
                          };
                          return lower(x) == lower(y);
                      });
}

constexpr std::string_view kEndings[] = {".gpl", ".ase", ".aco", ".act", ".pal", ".txt", ".hex"};
constexpr std::size_t kClaiming = 4; // the first four say "palette" by themselves

} // namespace

std::span<const std::string_view> ForeignPaletteEndings() {
    return kEndings;
}

bool MayBeForeignPalette(std::string_view fileName) {
    return std::any_of(std::begin(kEndings), std::end(kEndings),
                       [&](std::string_view ending) { return endsWith(fileName, ending); });
}

bool EndingClaimsPalette(std::string_view fileName) {
    return std::any_of(std::begin(kEndings), std::begin(kEndings) + kClaiming,
                       [&](std::string_view ending) { return endsWith(fileName, ending); });
}

std::string_view KindMark(PaletteKind kind) {
    switch (kind) {
    case PaletteKind::Gimp:
        return "GPL";
    case PaletteKind::Jasc:
        return "JASC";
    case PaletteKind::Riff:
        return "RIFF";
    case PaletteKind::AdobeTable:
        return "ACT";
    case PaletteKind::AdobeSwatch:
        return "ACO";
    case PaletteKind::AdobeExchange:
        return "ASE";
    case PaletteKind::PaintNet:
        return "PDN";
    case PaletteKind::HexList:
        return "HEX";
    }
    return {};
}

std::optional<PaletteKind> DetectPaletteKind(PaletteBytes bytes, std::string_view fileName) {
    if (textStartsWith(bytes, "GIMP Palette"))
        return PaletteKind::Gimp;
    if (textStartsWith(bytes, "JASC-PAL"))
        return PaletteKind::Jasc;
    if (startsWith(bytes, "RIFF") && bytes.size() >= 12 &&
        std::memcmp(bytes.data() + 8, "PAL ", 4) == 0)
        return PaletteKind::Riff;
    if (startsWith(bytes, "ASEF"))
        return PaletteKind::AdobeExchange;
    if (endsWith(fileName, ".gpl"))
        return PaletteKind::Gimp;
    if (endsWith(fileName, ".ase"))
        return PaletteKind::AdobeExchange;
    if (endsWith(fileName, ".aco"))
        return PaletteKind::AdobeSwatch;
    if (endsWith(fileName, ".act"))
        return PaletteKind::AdobeTable;
    if (endsWith(fileName, ".txt"))
        return PaletteKind::PaintNet;
    if (endsWith(fileName, ".hex"))
        return PaletteKind::HexList;
    return std::nullopt; // a .pal without either mark is not known to be one
}

ForeignRead ReadPaletteAs(PaletteKind kind, PaletteBytes bytes) {
    if (bytes.size() > kForeignMostBytes)
        return foreign::Refused("zu groß");
    ForeignRead read;
    switch (kind) {
    case PaletteKind::Gimp:
        read = ReadGimpPalette(bytes);
        break;
    case PaletteKind::Jasc:
        read = ReadJascPalette(bytes);
        break;
    case PaletteKind::Riff:
        read = ReadRiffPalette(bytes);
        break;
    case PaletteKind::AdobeTable:
        read = ReadAdobeTable(bytes);
        break;
    case PaletteKind::AdobeSwatch:
        read = ReadAdobeSwatches(bytes);
        break;
    case PaletteKind::AdobeExchange:
        read = ReadAdobeExchange(bytes);
        break;
    case PaletteKind::PaintNet:
        read = ReadPaintNetPalette(bytes);
        break;
    case PaletteKind::HexList:
        read = ReadHexList(bytes);
        break;
    }
    if (read.palette) {
        read.palette->kind = kind;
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

ForeignRead Broken(std::string detail) {
    return {std::nullopt, "beschädigt: " + std::move(detail)};
}

ForeignRead Refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

ForeignRead Read(ForeignPalette palette) {
    return {std::move(palette), {}};
}

std::vector<std::string_view> Lines(PaletteBytes bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        const bool pair = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (pair ? 2 : 1));
    }
    return lines;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            break;
        const std::size_t end = text.find_first_of(" \t", at);
        words.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos)
            break;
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

std::uint32_t Cursor::Little32() {
    const std::uint32_t low = Little16();
    return low | std::uint32_t(Little16()) << 16;
}

float Cursor::BigFloat() {
    const std::uint32_t bits = Big32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string_view Cursor::Chars(std::size_t count) {
    const std::string_view chars(reinterpret_cast<const char*>(m_bytes.data() + m_at), count);
    m_at += count;
    return chars;
}

std::string Cursor::Utf16(std::size_t units) {
    std::string text;
    const auto put = [&text](std::uint32_t code) {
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
    };
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned unit = Big16();
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            const unsigned low = Big16();
            ++i;
            if (low >= 0xDC00 && low < 0xE000) {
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

std::string LineNote(std::size_t line, std::string_view what) {
    return "Zeile " + std::to_string(line) + " übersprungen: " + std::string(what);
}

namespace {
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
        const std::optional<unsigned> value = line.size() == digits ? Hex(line) : std::nullopt;
        if (!value) {
            // A text of other things (notes, a README) is no palette after
            // its first lines, not after all of them.
            if (palette.colours.empty() && palette.noted >= kLinesBeforeAColour)
                return Broken("keine Farbe " + std::string(what));
            palette.Note([&] { return LineNote(i + 1, "kein Farbwert " + std::string(what)); });
            continue;
        }
        palette.colours.push_back(colourOf(*value));
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    if (palette.colours.empty())
        return Broken("keine Farbe " + std::string(what));
    return Read(std::move(palette));
}

} // namespace foreign
