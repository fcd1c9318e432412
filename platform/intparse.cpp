/*
 * Parses in one left-to-right pass: blanks, sign and prefix advance a shared index, then the
 * hexadecimal or decimal loop must consume all the rest, and the output is written only on
 * success.
 */
#include "platform/intparse.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool TryStrToInt32(std::string_view text, std::int32_t& value) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Rejects text without digits, such as "", "-" or "$".
    if (i >= n)
        return false;

    if (hex) {
        std::uint32_t pattern = 0;
        int significant = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return false;
            // Leading zeros do not count, so "$0000000FF" has two significant digits; a ninth one
            // would overflow the pattern.
            if (significant > 0 || d != 0)
                ++significant;
            if (significant > 8)
                return false;
            pattern = pattern * 16 + static_cast<std::uint32_t>(d);
        }
        // Unsigned negation wraps: "-$1" becomes 0xFFFFFFFF, stored as -1.
        if (negative)
            pattern = 0u - pattern;
        value = static_cast<std::int32_t>(pattern);
        return true;
    }

    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > 2147483648ull) // stop early: any more digits only grow it
            return false;
    }
    // The loop lets 2147483648 through because it is valid after a minus; without one it is too
    // large.
    if (!negative && magnitude > 2147483647ull)
        return false;
    const auto bits = static_cast<std::uint32_t>(magnitude);
    // Negating as unsigned avoids signed overflow for -2147483648.
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return true;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
    std::int32_t value = 0;
    return TryStrToInt32(text, value) ? value : fallback;
}
