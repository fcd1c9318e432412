#pragma once

#include <QRgb>

// Contrast of text on a background as WCAG 2 measures it: the relative
// luminance of each (sRGB decoded with the 0.04045 cut-off, weighted 0.2126,
// 0.7152, 0.0722), the ratio (lighter + 0.05) / (darker + 0.05), from 1 : 1
// (the same) to 21 : 1 (black on white).
double RelativeLuminance(QRgb colour);
double ContrastRatio(QRgb one, QRgb other);
// The same from two relative luminances worked out before.
double ContrastOfLuminances(double one, double other);

// The levels WCAG 2 names for text: AAA from 7 : 1, AA from 4.5 : 1, AA for
// large text from 3 : 1, none below. Compared on the unrounded ratio.
enum class ContrastLevel { None, AALarge, AA, AAA };
ContrastLevel LevelOf(double ratio);

// The ratio as a figure shows it, to one decimal: cut, never rounded up
// (4.48 : 1 shows as 4.4), so that no figure reaches a level the pair does
// not. A ratio a hair below a tenth by the float's error counts as that
// tenth (black on white is 21, not 20.9), unless that would cross a level.
double ShownRatio(double ratio);
