#include "colour/contrast.h"

#include "colour/srgb.h"

#include <algorithm>
#include <cmath>

double RelativeLuminance(QRgb colour) {
    const LinearRgb light = LinearOf(colour);
    return 0.2126 * light.r + 0.7152 * light.g + 0.0722 * light.b;
}

double ContrastRatio(QRgb one, QRgb other) {
    return ContrastOfLuminances(RelativeLuminance(one), RelativeLuminance(other));
}

double ContrastOfLuminances(double one, double other) {
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

ContrastLevel LevelOf(double ratio) {
    if (ratio >= 7)
        return ContrastLevel::AAA;
    if (ratio >= 4.5)
        return ContrastLevel::AA;
    if (ratio >= 3)
        return ContrastLevel::AALarge;
    return ContrastLevel::None;
}

double ShownRatio(double ratio) {
    double tenths = std::floor(ratio * 10.0 + 1e-9);
    if (LevelOf(tenths / 10.0) > LevelOf(ratio))
        tenths -= 1.0;
    return tenths / 10.0;
}
