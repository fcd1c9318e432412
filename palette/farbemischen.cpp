#include "palette/farbemischen.h"

TColor FarbeMischen(TColor colour, std::int32_t percent) {
    const TColor rgb = ColorToRGB(colour);
    std::int32_t target = 0;
    std::int64_t p = -static_cast<std::int64_t>(percent); // percent may be INT32_MIN
    if (percent > 0) {
        target = 255;
        p = percent;
    }
    if (p > 100)
        p = 100;
    const auto delta = [&](int shift) {
        const std::int32_t c = (rgb >> shift) & 0xFF;
        return static_cast<std::int32_t>((target - c) * p / 100); // truncates toward zero
    };
    const std::int32_t blue = delta(16);
    const std::int32_t green = delta(8);
    const std::int32_t red = delta(0);
    // No channel leaves 0..255, so nothing carries into the next byte.
    const auto sum = static_cast<std::uint32_t>((blue * 256 + green) * 256 + red) +
                     static_cast<std::uint32_t>(rgb);
    return static_cast<TColor>(sum);
}
