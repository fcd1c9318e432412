#include "palette/palette.h"

#include "palette/farbemischen.h"
#include "platform/intparse.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace {

// The text's units by index: bytes, or the code units of a UTF-16LE text
// (an odd last byte is none).
struct ByteUnits {
    const unsigned char* data;
    std::size_t size;
    unsigned operator[](std::size_t i) const { return data[i]; }
    // The next CR or LF at or after i, or size.
    std::size_t lineEnd(std::size_t i) const {
        for (; i < size; ++i)
            if (data[i] == '\r' || data[i] == '\n')
                return i;
        return size;
    }
};

struct Utf16Units {
    const unsigned char* data;
    std::size_t size;
    unsigned operator[](std::size_t i) const {
        return data[2 * i] | (unsigned(data[2 * i + 1]) << 8);
    }
    std::size_t lineEnd(std::size_t i) const {
        for (; i < size; ++i) {
            const unsigned unit = (*this)[i];
            if (unit == '\r' || unit == '\n')
                return i;
        }
        return size;
    }
};

bool isBlank(unsigned unit) {
    return unit == ' ' || unit == '\t';
}
unsigned upper(unsigned unit) {
    return unit >= 'a' && unit <= 'z' ? unit - ('a' - 'A') : unit;
}

// Units [begin, end) spell the word, A to Z in either case.
template <class Units>
bool spells(const Units& text, std::size_t begin, std::size_t end, std::string_view word) {
    if (end - begin != static_cast<std::size_t>(word.size()))
        return false;
    for (std::size_t i = 0; i < end - begin; ++i)
        if (upper(text[begin + i]) != upper(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// Which of the 32 keys the name [begin, end) is: 2 (n - 1) for "FarbeGes"
// + n, 2 (n - 1) + 1 for "Farbe" + n; -1 for any other name. The number is
// written as the key writes it: 1 to 16, no leading zero.
template <class Units> int keyIndex(const Units& text, std::size_t begin, std::size_t end) {
    if (end - begin < 6 || !spells(text, begin, begin + 5, "Farbe"))
        return -1;
    std::size_t i = begin + 5;
    int kind = 1;
    if (end - i >= 4 && spells(text, i, i + 3, "Ges")) {
        i += 3;
        kind = 0;
    }
    const auto digit = [&text](std::size_t at) {
        const unsigned unit = text[at];
        return unit >= '0' && unit <= '9' ? static_cast<int>(unit - '0') : -1;
    };
    int slot = -1;
    if (end - i == 1)
        slot = digit(i);
    else if (end - i == 2 && text[i] == '1' && digit(i + 1) >= 0)
        slot = 10 + digit(i + 1);
    if (slot < 1 || slot > PaletteSlots)
        return -1;
    return 2 * (slot - 1) + kind;
}

// A value as a read takes it: blanks around it off, then one pair of
// quotes, then cut to the longest value a read returns; as a number.
template <class Units> std::int32_t valueAt(const Units& text, std::size_t begin, std::size_t end) {
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (end - begin >= 2 && (text[begin] == '"' || text[begin] == '\'') &&
        text[begin] == text[end - 1]) {
        ++begin;
        --end;
    }
    end = std::min(end, begin + kLongestProfileValue);
    if constexpr (std::is_same_v<Units, ByteUnits>) {
        return StrToIntDef(
            std::string_view(reinterpret_cast<const char*>(text.data) + begin, end - begin), 0);
    } else {
        // Only ASCII can be part of a number: any other unit stands as a
        // byte that no number holds.
        char bytes[kLongestProfileValue];
        for (std::size_t i = begin; i < end; ++i) {
            const unsigned unit = text[i];
            bytes[i - begin] = unit < 0x80 ? static_cast<char>(unit) : '\x80';
        }
        return StrToIntDef(std::string_view(bytes, end - begin), 0);
    }
}

// One pass over the text, line by line (lines end at CR, LF or CR LF): the
// first section named "Palette" (a header "[name]" after blanks), in it the
// first line of each key; the search ends at the section's end.
template <class Units> std::optional<Palette> scan(const Units& text) {
    std::array<std::int32_t, 2 * PaletteSlots> values{};
    std::uint32_t found = 0;
    bool inSection = false;
    bool sectionSeen = false;
    std::size_t i = 0;
    const std::size_t n = text.size;
    while (i < n && found != 0xFFFFFFFFu) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i == n)
            break;
        const unsigned first = text[i];
        if (first == '\r' || first == '\n') {
            ++i;
            continue;
        }
        const std::size_t end = text.lineEnd(i);
        if (first == '[') {
            std::size_t begin = i + 1;
            while (begin < end && isBlank(text[begin]))
                ++begin;
            std::size_t close = begin;
            while (close < end && text[close] != ']')
                ++close;
            if (close < end) { // a "[" without "]" starts no section
                std::size_t nameEnd = close;
                while (nameEnd > begin && isBlank(text[nameEnd - 1]))
                    --nameEnd;
                if (inSection)
                    break; // only the first section of that name counts
                inSection = spells(text, begin, nameEnd, kPaletteSection);
                sectionSeen = sectionSeen || inSection;
            }
        } else if (inSection && first != ';') {
            std::size_t equals = i;
            while (equals < end && text[equals] != '=')
                ++equals;
            if (equals < end) {
                std::size_t nameEnd = equals;
                while (nameEnd > i && isBlank(text[nameEnd - 1]))
                    --nameEnd;
                const int key = keyIndex(text, i, nameEnd);
                if (key >= 0 && !(found & (1u << key))) {
                    found |= 1u << key;
                    values[static_cast<std::size_t>(key)] = valueAt(text, equals + 1, end);
                }
            }
        }
        i = end;
    }
    if (!sectionSeen)
        return std::nullopt;
    Palette palette;
    for (std::size_t slot = 0; slot < PaletteSlots; ++slot) {
        palette[slot].inUse = values[2 * slot] != 0;
        if (palette[slot].inUse)
            palette[slot].colour = values[2 * slot + 1];
    }
    return palette;
}

} // namespace

std::optional<Palette> PaletteSectionOf(std::string_view content) {
    const auto* data = reinterpret_cast<const unsigned char*>(content.data());
    const auto size = static_cast<std::size_t>(content.size());
    if (content.starts_with("\xFF\xFE"))
        return scan(Utf16Units{data + 2, (size - 2) / 2});
    if (content.starts_with("\xEF\xBB\xBF"))
        return scan(ByteUnits{data + 3, size - 3});
    return scan(ByteUnits{data, size});
}

Palette PaletteOfBytes(std::string_view content) {
    return PaletteSectionOf(content).value_or(Palette{});
}

std::array<TColor, 4> LayerColours(TColor colour) {
    // Three rings that darken toward the edge around the colour itself.
    return {FarbeMischen(colour, -25), FarbeMischen(colour, -15), FarbeMischen(colour, -5), colour};
}
