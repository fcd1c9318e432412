// Arbitrary text: the parser agrees with a straightforward reading of the
// syntax rules.
#include "platform/intparse.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::int64_t> referenceParse(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return std::nullopt;
    std::string rest = text.substr(i);
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }
    int base = 10;
    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.rfind(prefix, 0) == 0) {
            base = 16;
            rest.erase(0, std::char_traits<char>::length(prefix));
            break;
        }
    }
    if (rest.empty())
        return std::nullopt;
    const std::string digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (rest.find_first_not_of(digits) != std::string::npos)
        return std::nullopt;
    const std::size_t firstSignificant = rest.find_first_not_of('0');
    const std::string significant =
        firstSignificant == std::string::npos ? "0" : rest.substr(firstSignificant);
    if (base == 16) {
        if (significant.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = static_cast<std::uint32_t>(std::stoul(significant, nullptr, 16));
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }
    if (significant.size() > 10)
        return std::nullopt;
    const std::int64_t magnitude = std::stoll(significant);
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int32_t value = 0;
    const bool parsed = TryStrToInt32(text, value);
    const std::optional<std::int64_t> expected = referenceParse(text);
    if (parsed != expected.has_value() || (parsed && value != *expected))
        std::abort();
    return 0;
}
