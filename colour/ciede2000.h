#pragma once

#include "colour/srgb.h"

#include <QRgb>

// CIELAB (CIE 1976 L*a*b*) and the CIEDE2000 colour difference (CIE
// 142-2001; as Sharma, Wu and Dalal 2005 give it, with their test data):
// the difference palette and accessibility tools judge "can these two be
// told apart at a glance" by. Lightness runs from 0 to 100; one unit of
// ΔE00 is about what the eye just tells apart side by side.
struct CieLab {
    double l = 0;
    double a = 0;
    double b = 0;
};

// An sRGB colour in CIELAB, white being sRGB's own (D65), as sRGB colours
// are compared on a screen.
CieLab ToCieLab(QRgb colour);
CieLab ToCieLab(const LinearRgb& light);

// The CIEDE2000 difference with the parametric factors kL = kC = kH = 1.
double Ciede2000(const CieLab& x, const CieLab& y);
