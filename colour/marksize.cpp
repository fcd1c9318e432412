#include "colour/marksize.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

// The model's fit (Stone, Szafir and Setlur 2014): A and B for
// L*, a*, b*.
constexpr AxisDifference kA{10.16, 10.68, 10.70};
constexpr AxisDifference kB{1.50, 3.08, 5.74};
constexpr double kSmallestFitted = 1.0 / 3.0; // degrees

// Lines and points at the share of viewers every judgement takes: half.
const AxisDifference& differenceOf(MarkSize size) {
    static const AxisDifference lines = NoticeableDifference(DegreesOf(MarkSize::Lines));
    static const AxisDifference points = NoticeableDifference(DegreesOf(MarkSize::Points));
    return size == MarkSize::Lines ? lines : points;
}

struct Named {
    MarkSize size;
    const char* name;
    const char* key;
};
constexpr Named kNames[] = {{MarkSize::Areas, "Flächen", "Flaechen"},
                            {MarkSize::Lines, "Linien und Balken", "Linien"},
                            {MarkSize::Points, "Punkte und Text", "Punkte"}};

const Named& namedOf(MarkSize size) {
    for (const Named& named : kNames)
        if (named.size == size)
            return named;
    return kNames[0];
}

} // namespace

AxisDifference NoticeableDifference(double degrees, double share) {
    const double s = std::max(degrees, kSmallestFitted);
    return {share * (kA.l + kB.l / s), share * (kA.a + kB.a / s), share * (kA.b + kB.b / s)};
}

double DegreesOf(MarkSize size) {
    switch (size) {
    case MarkSize::Lines:
        return 0.5;
    case MarkSize::Points:
        return kSmallestFitted;
    case MarkSize::Areas:
        break;
    }
    return 0;
}

namespace {

// The largest axis difference over its noticeable difference.
double byAxes(const CieLab& x, const CieLab& y, MarkSize size) {
    const AxisDifference& step = differenceOf(size);
    return std::max(
        {std::abs(x.l - y.l) / step.l, std::abs(x.a - y.a) / step.a, std::abs(x.b - y.b) / step.b});
}

} // namespace

double Apartness(const CieLab& x, const CieLab& y, MarkSize size) {
    const double asAreas = Ciede2000(x, y) / kConfusable;
    return size == MarkSize::Areas ? asAreas : std::min(asAreas, byAxes(x, y, size));
}

bool ToldApart(const CieLab& x, const CieLab& y, MarkSize size) {
    // The three differences first: most confused pairs of small marks end there.
    return (size == MarkSize::Areas || byAxes(x, y, size) >= 1) && Ciede2000(x, y) >= kConfusable;
}

double LightnessPerStep(MarkSize) {
    // Apartness is at most CIEDE2000's, which is at least the lightness
    // difference over its largest lightness weight (S_L is 1.7471 at L* 0
    // and 100).
    return kConfusable * 1.7471;
}

const char* SizeName(MarkSize size) {
    return namedOf(size).name;
}

const char* SizeKey(MarkSize size) {
    return namedOf(size).key;
}

bool SizeOfKey(std::string_view key, MarkSize& size) {
    for (const Named& named : kNames)
        if (key.size() == std::char_traits<char>::length(named.key) &&
            strncasecmp(key.data(), named.key, key.size()) == 0) {
            size = named.size;
            return true;
        }
    return false;
}
