// Colour variables of style sheets (.css, .scss, .less): "--name: value"
// (custom properties), "$name: value" (SCSS) and "@name: value" (LESS),
// where the value is a colour: #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(),
// rgba(), hsl() or hsla(), in the old form with commas or the new with
// blanks and "/ alpha". Anything else (lengths, references to other
// variables, rules) is passed over; a sheet without such a colour is no
// palette. Comments (/* */, and // in SCSS and LESS) are left out.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

#include <cmath>

using namespace foreign;

namespace {

// Bytes of 0x80 and above count as part of a name, so a letter that UTF-8 writes in several bytes
// does not cut the name short.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || (c & 0x80) != 0;
}

// The text without its comments, blanked in place so that positions stay.
std::string withoutComments(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '/' && out[i + 1] == '*') {
            const std::size_t end = out.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
            // Line ends are kept because the reader ends a value at one; blanking them would let a
            // value run on into the next line. A comment that is never closed is blanked to the
            // end of the text.
            for (std::size_t k = i; k < stop; ++k)
                if (out[k] != '\n')
                    out[k] = ' ';
            i = stop - 1;
        } else if (out[i] == '/' && out[i + 1] == '/' &&
                   (i == 0 || out[i - 1] == ' ' || out[i - 1] == '\t' || out[i - 1] == '\n' ||
                    out[i - 1] == ';')) {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        }
    }
    return out;
}

// A function's arguments ("10, 20%, 30" or "10 20% 30 / 0.5"): each value
// with its percent, at most four.
struct Argument {
    double value = 0;
    bool percent = false;
};
// Blanks, commas and the slash all separate alike, so the old and the new form need no telling
// apart: "10 20% 30 / 0.5" gives 10, 20 with percent, 30 and 0.5. An empty text gives an empty
// list, which the caller turns down by its length.
std::optional<std::vector<Argument>> argumentsOf(std::string_view text) {
    std::vector<Argument> arguments;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n,/", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = text.find_first_of(" \t\r\n,/", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view word = text.substr(start, end - start);
        Argument argument;
        if (word.ends_with('%')) {
            argument.percent = true;
            word.remove_suffix(1);
        } else if (word.ends_with("deg")) {
            // A hue without a unit is in degrees already, so "120deg" and "120" both give 120.
            word.remove_suffix(3);
        }
        const std::optional<double> value = Number(word);
        // One unreadable word or a fifth value rejects the whole list, not just that argument.
        if (!value || arguments.size() == 4)
            return std::nullopt;
        argument.value = *value;
        arguments.push_back(argument);
        at = end;
    }
    return arguments;
}

std::optional<ForeignColour> functionColour(std::string_view value) {
    const std::size_t open = value.find('(');
    if (open == std::string_view::npos || !value.ends_with(')'))
        return std::nullopt;
    const std::string_view function = Trimmed(value.substr(0, open));
    // The last character is ")", so "(" lies before it and the length cannot go below zero:
    // "rgb(1,2,3)" has 10 characters with "(" at 3, which leaves the 5 of "1,2,3".
    const std::optional<std::vector<Argument>> found =
        argumentsOf(value.substr(open + 1, value.size() - open - 2));
    if (!found || found->size() < 3)
        return std::nullopt;
    const std::vector<Argument>& a = *found;
    // Brings both notations to a fraction of one: 51 of 255 and 20% both give 0.2.
    const auto fraction = [](const Argument& x, double whole) {
        return x.percent ? x.value / 100.0 : x.value / whole;
    };
    ForeignColour colour;
    if (function == "rgb" || function == "rgba") {
        colour = ColourOf(
            Rgb8{Unit(fraction(a[0], 255)), Unit(fraction(a[1], 255)), Unit(fraction(a[2], 255))});
    } else if (function == "hsl" || function == "hsla") {
        if (!a[1].percent || !a[2].percent)
            return std::nullopt;
        // fmod keeps the sign of its first operand, hence the added turn and the second fmod: -30
        // becomes 330, and 360 becomes 0.
        const double hue = std::fmod(std::fmod(a[0].value, 360.0) + 360.0, 360.0);
        const double s = std::clamp(a[1].value / 100, 0.0, 1.0);
        const double l = std::clamp(a[2].value / 100, 0.0, 1.0);
        // HSL turned into HSB. With s = 1 and l = 0.25, v is 0.25 + 1 * 0.25 = 0.5 and the
        // saturation 2 * (1 - 0.25 / 0.5) = 1. Black has v = 0 and would divide by zero, so its
        // saturation is set to 0.
        const double v = l + s * std::min(l, 1 - l);
        colour = ColourOf(RgbOfHsb(hue, v == 0 ? 0 : 2 * (1 - l / v), v));
    } else {
        return std::nullopt;
    }
    if (a.size() == 4)
        colour.alpha = Unit(fraction(a[3], 1));
    return colour;
}

// What follows a flag is dropped along with it, so that "#fff !default" is judged as "#fff" and a
// function's value ends with its bracket again, as functionColour demands.
std::optional<ForeignColour> cssColour(std::string_view value) {
    for (const std::string_view flag : {"!default", "!important", "!global"})
        if (const std::size_t at = value.find(flag); at != std::string_view::npos)
            value = Trimmed(value.substr(0, at));
    if (value.size() == 5 && value.front() == '#') { // #rgba
        // The first four characters form a plain "#rgb"; the fifth is the alpha digit by itself.
        const std::optional<ForeignColour> rgb = HexColour(value.substr(0, 4));
        const std::optional<unsigned> alpha = Hex(value.substr(4));
        if (!rgb || !alpha)
            return std::nullopt;
        ForeignColour colour = *rgb;
        // Doubles the digit as the short form means it: 8 gives 136 (0x88), f gives 255.
        colour.alpha = std::uint8_t(*alpha * 17);
        return colour;
    }
    if (value.starts_with('#'))
        return HexColour(value);
    return functionColour(value);
}

} // namespace

ForeignRead ReadStyleSheetColours(PaletteBytes bytes) {
    const std::string text = withoutComments(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    ForeignPalette palette;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool custom = text.compare(i, 2, "--") == 0;
        if (!custom && text[i] != '$' && text[i] != '@')
            continue;
        // Also keeps the scan from starting afresh inside a name it has just turned down, since
        // those cases move on by one character only. A class such as "block--wide" is passed over
        // here too.
        if (i > 0 && isNameChar(text[i - 1]))
            continue; // within a word
        std::size_t end = i + (custom ? 2 : 1);
        while (end < text.size() && isNameChar(text[end]))
            ++end;
        if (end == i + (custom ? 2 : 1))
            continue;
        // Only a name followed by a colon is a declaration; a use such as "var(--accent)" meets
        // the bracket instead and is skipped.
        const std::size_t colon = text.find_first_not_of(" \t", end);
        if (colon == std::string::npos || text[colon] != ':')
            continue;
        const std::size_t stop = text.find_first_of(";}\n", colon + 1);
        const std::string_view value = Trimmed(std::string_view(text).substr(
            colon + 1, stop == std::string::npos ? std::string::npos : stop - colon - 1));
        std::optional<ForeignColour> colour = cssColour(value);
        const std::size_t start = i;
        // The scan goes on behind the value whether or not it was a colour, so names inside a
        // value are not taken for declarations. The name's start is saved first because i moves
        // here.
        i = stop == std::string::npos ? text.size() : stop;
        if (!colour)
            continue;
        colour->name = text.substr(start, end - start); // as the sheet names it: "--accent"
        palette.colours.push_back(std::move(*colour));
        // Tested after the push: exactly kForeignMostColours are accepted, one more refuses the
        // whole sheet.
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    return Finished(std::move(palette));
}
