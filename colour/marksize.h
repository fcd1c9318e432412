#pragma once

#include "colour/ciede2000.h"

#include <array>
#include <string_view>

// Below this CIEDE2000 difference two colours of a palette are mixed up at
// a glance as patches: the design threshold palette checkers use for
// categorical colours (about 10; one unit is about what the eye just tells
// apart when two large patches touch, which answers another question).
constexpr double kConfusable = 10.0;

// How large the marks are that a palette's colours are used for. Small
// marks must differ more to be told apart: a colour that stands out as a
// patch blends with its neighbour as a thin line or a dot.
enum class MarkSize {
    Areas,  // patches, bars of a map: CIEDE2000 of at least kConfusable
    Lines,  // lines and bars of a chart: 0.5° of visual angle
    Points, // dots of a scatter plot, text: 1/3° of visual angle
};

// The engineering model of colour difference by size (Stone, Szafir and
// Setlur, "An Engineering Model for Color Difference as a Function of
// Size", Color and Imaging Conference 2014): the difference on each CIELAB
// axis that a share p of viewers notice between marks of s degrees is
// p·(A + B/s), A = (10.16, 10.68, 10.70), B = (1.50, 3.08, 5.74) for L*,
// a* and b*. Fitted between 1/3° and 6°: a smaller mark is taken as 1/3°.
struct AxisDifference {
    double l = 0;
    double a = 0;
    double b = 0;
};
AxisDifference NoticeableDifference(double degrees, double share = 0.5);

// The angle a size's marks are judged at: 0.5° lines, 1/3° points (areas
// are judged by CIEDE2000 instead).
double DegreesOf(MarkSize size);

// How far apart two colours are for marks of that size, in steps of what
// tells them apart: at least 1, told apart. Areas: CIEDE2000 over its
// threshold. Lines and points must differ as much as areas and, besides,
// on one axis by more than its noticeable difference at that size (the
// model alone gives the difference half of all viewers notice, a lower bar
// than the threshold for areas: alone, it would judge a small mark more
// leniently than a large one).
double Apartness(const CieLab& x, const CieLab& y, MarkSize size);
bool ToldApart(const CieLab& x, const CieLab& y, MarkSize size); // Apartness >= 1, sooner
// No pair is less apart than its lightness difference over this: a bound
// that spares the whole formula where lightness alone tells two apart.
double LightnessPerStep(MarkSize size);

// The size's name in the window ("Flächen", "Linien und Balken", "Punkte
// und Text") and in the settings file ("Flaechen", "Linien", "Punkte").
const char* SizeName(MarkSize size);
const char* SizeKey(MarkSize size);
bool SizeOfKey(std::string_view key, MarkSize& size); // any letter case
inline constexpr std::array<MarkSize, 3> kMarkSizes{MarkSize::Areas, MarkSize::Lines,
                                                    MarkSize::Points};
