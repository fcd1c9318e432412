#include "colour/srgbcurve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

double decode(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double DecodeSrgb(int channel) {
    // The 256 values once: palettes' colours are decoded by the ten thousand.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i)
            values[static_cast<std::size_t>(i)] = decode(i);
        return values;
    }();
    return table[static_cast<std::size_t>(std::clamp(channel, 0, 255))];
}

int EncodeSrgb(double light) {
    const double c = std::clamp(light, 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(encoded * 255));
}
