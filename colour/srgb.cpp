#include "colour/srgb.h"

#include <algorithm>
#include <array>
#include <cmath>

LinearRgb LinearOf(QRgb colour) {
    return {DecodeSrgb(qRed(colour)), DecodeSrgb(qGreen(colour)), DecodeSrgb(qBlue(colour))};
}

QRgb RgbOf(const LinearRgb& light) {
    return qRgb(EncodeSrgb(light.r), EncodeSrgb(light.g), EncodeSrgb(light.b));
}
