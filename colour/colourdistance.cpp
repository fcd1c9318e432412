#include "colour/colourdistance.h"

#include "colour/srgb.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

int hexDigit(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    const QChar lower = c.toLower();
    if (lower >= QLatin1Char('a') && lower <= QLatin1Char('f'))
        return lower.unicode() - 'a' + 10;
    return -1;
}

} // namespace

OkLab ToOkLab(QRgb colour) {
    return ToOkLab(LinearOf(colour));
}

namespace {

// The cube root of the cone responses, most of what judging a collection
// costs: a first guess from the exponent's bits, then Halley's iteration,
// which triples the correct digits each step (3 % off, then 1e-5, then
// 1e-15); libm's cbrt is twice as slow here. Responses are never negative
// (light and the matrix are), and 0 is 0.
double cubeRoot(double x) {
    if (!(x > 0))
        return x < 0 ? -cubeRoot(-x) : 0.0;
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = bits / 3 + 0x2A9F7893782DA1CEull;
    double y;
    std::memcpy(&y, &bits, sizeof y);
    for (int step = 0; step < 3; ++step) {
        const double cubed = y * y * y;
        y *= (cubed + 2 * x) / (2 * cubed + x);
    }
    return y;
}

} // namespace

OkLab ToOkLab(const LinearRgb& light) {
    const double r = light.r;
    const double g = light.g;
    const double b = light.b;
    const double l = cubeRoot(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = cubeRoot(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = cubeRoot(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

double ColourDistance(const OkLab& x, const OkLab& y) {
    // OKLab's values are small: no overflow for hypot to guard against,
    // and its care costs what ten thousand palettes notice.
    return std::sqrt(SquaredColourDistance(x, y));
}

double SquaredColourDistance(const OkLab& x, const OkLab& y) {
    const double l = x.l - y.l;
    const double a = x.a - y.a;
    const double b = x.b - y.b;
    return l * l + a * a + b * b;
}

std::optional<QRgb> ParseColourQuery(QStringView text) {
    text = text.trimmed();
    if (text.size() != 4 && text.size() != 7)
        return std::nullopt;
    if (text.front() != QLatin1Char('#'))
        return std::nullopt;
    int digits[6] = {};
    const qsizetype count = text.size() - 1;
    for (qsizetype i = 0; i < count; ++i)
        if ((digits[i] = hexDigit(text[i + 1])) < 0)
            return std::nullopt;
    if (count == 3)
        return qRgb(digits[0] * 17, digits[1] * 17, digits[2] * 17);
    return qRgb(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
}
