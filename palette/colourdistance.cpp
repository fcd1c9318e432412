/*
 * Converts sRGB colours to OkLab, where straight-line distance stands for how different two
 * colours look, and parses a typed hex colour into the QRgb that conversion takes. Channels are
 * made linear through a table filled on first use, then mixed, cube-rooted and mixed again.
 */
#include "palette/colourdistance.h"

#include <array>
#include <cmath>

namespace {

double decode(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The 256 values once: a palette's colours are decoded by the ten thousand.
double linear(int channel) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i)
            values[static_cast<std::size_t>(i)] = decode(i);
        return values;
    }();
    // The index is not checked: channel must be 0 to 255, as qRed, qGreen and qBlue give it.
    return table[static_cast<std::size_t>(channel)];
}

int hexDigit(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    const QChar lower = c.toLower();
    if (lower >= QLatin1Char('a') && lower <= QLatin1Char('f'))
        return lower.unicode() - 'a' + 10;
    return -1;
}

} // namespace

// Alpha plays no part, so colours that differ only in it are at distance 0.
OkLab ToOkLab(QRgb colour) {
    const double r = linear(qRed(colour));
    const double g = linear(qGreen(colour));
    const double b = linear(qBlue(colour));
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

double ColourDistance(const OkLab& x, const OkLab& y) {
    return std::hypot(x.l - y.l, x.a - y.a, x.b - y.b);
}

std::optional<QRgb> ParseColourQuery(QStringView text) {
    text = text.trimmed();
    // These two lengths also keep front() off an empty text and the digits within the array of
    // six.
    if (text.size() != 4 && text.size() != 7)
        return std::nullopt;
    if (text.front() != QLatin1Char('#'))
        return std::nullopt;
    int digits[6] = {};
    const qsizetype count = text.size() - 1;
    for (qsizetype i = 0; i < count; ++i)
        if ((digits[i] = hexDigit(text[i + 1])) < 0)
            return std::nullopt;
    // Times 17 repeats a hex digit: #f80 gives 15 * 17 = 255, 8 * 17 = 136 and 0, the same as
    // #ff8800.
    if (count == 3)
        return qRgb(digits[0] * 17, digits[1] * 17, digits[2] * 17);
    return qRgb(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
}
