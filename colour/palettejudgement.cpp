#include "colour/palettejudgement.h"

#include "colour/ciede2000.h"
#include "colour/colourdistance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// A palette's swatches in CIELAB, as seen under the vision (its matrix
// worked out once).
struct Seen {
    std::vector<CieLab> lab;
    std::size_t count = 0;
};

Seen seen(std::span<const Swatch> swatches, const Vision& vision) {
    Seen result;
    result.count = swatches.size();
    result.lab.resize(result.count);
    const Matrix3 matrix = SimulationMatrix(vision);
    for (std::size_t i = 0; i < result.count; ++i)
        result.lab[i] = ToCieLab(Simulate(LinearOf(swatches[i].colour), matrix));
    return result;
}

constexpr std::array<Vision, 5> kFullForms{{{Deficiency::None, 1},
                                            {Deficiency::Protan, 1},
                                            {Deficiency::Deutan, 1},
                                            {Deficiency::Tritan, 1},
                                            {Deficiency::Achromat, 1}}};

bool inGamut(const LinearRgb& light) {
    constexpr double kSlack = 1e-9;
    return light.r >= -kSlack && light.r <= 1 + kSlack && light.g >= -kSlack &&
           light.g <= 1 + kSlack && light.b >= -kSlack && light.b <= 1 + kSlack;
}

// The colour of that lightness and hue with the most chroma up to the
// given one that sRGB can show.
QRgb atLightness(double lightness, double a, double b) {
    if (inGamut(LinearOfOkLab({lightness, a, b})))
        return RgbOf(LinearOfOkLab({lightness, a, b}));
    double inside = 0;
    double outside = 1;
    for (int step = 0; step < 24; ++step) {
        const double middle = (inside + outside) / 2;
        (inGamut(LinearOfOkLab({lightness, a * middle, b * middle})) ? inside : outside) = middle;
    }
    return RgbOf(LinearOfOkLab({lightness, a * inside, b * inside}));
}

} // namespace

bool PairVerdict::Distinguishable() const {
    return seenDistance >= kConfusable;
}

bool PairVerdict::LostUnderVision() const {
    return distance >= kConfusable && seenDistance < kConfusable;
}

std::vector<PairVerdict> JudgePairs(std::span<const Swatch> swatches, const Vision& vision) {
    const Seen normal = seen(swatches, Vision{});
    const Seen simulated = seen(swatches, vision);
    std::vector<PairVerdict> pairs;
    for (std::size_t i = 0; i < normal.count; ++i)
        for (std::size_t j = i + 1; j < normal.count; ++j) {
            PairVerdict pair;
            pair.first = swatches[i].slot;
            pair.second = swatches[j].slot;
            pair.ratio = ContrastRatio(swatches[i].colour, swatches[j].colour);
            pair.level = LevelOf(pair.ratio);
            pair.distance = Ciede2000(normal.lab[i], normal.lab[j]);
            pair.seenDistance = Ciede2000(simulated.lab[i], simulated.lab[j]);
            pairs.push_back(pair);
        }
    return pairs;
}

std::vector<PairVerdict> PairsToFix(std::span<const Swatch> swatches, const Vision& vision) {
    std::vector<PairVerdict> pairs = JudgePairs(swatches, vision);
    std::erase_if(pairs, [](const PairVerdict& pair) { return pair.Distinguishable(); });
    std::stable_sort(pairs.begin(), pairs.end(), [](const PairVerdict& x, const PairVerdict& y) {
        return x.seenDistance < y.seenDistance;
    });
    return pairs;
}

std::span<const Vision> FullForms() {
    return kFullForms;
}

std::optional<Remedy> SuggestRemedy(std::span<const Swatch> swatches, int first, int second) {
    const std::size_t count = swatches.size();
    const auto indexOf = [&](int slot) {
        for (std::size_t i = 0; i < count; ++i)
            if (swatches[i].slot == slot)
                return i;
        return count;
    };
    const std::size_t one = indexOf(first);
    const std::size_t other = indexOf(second);
    if (one == count || other == count || one == other)
        return std::nullopt;
    std::array<Seen, kFullForms.size()> before;
    std::array<Matrix3, kFullForms.size()> matrices;
    for (std::size_t f = 0; f < kFullForms.size(); ++f) {
        before[f] = seen(swatches, kFullForms[f]);
        matrices[f] = SimulationMatrix(kFullForms[f]);
    }
    // Would this colour in place of swatch k resolve the pair and confuse
    // k with nothing it was not confused with already?
    const auto resolves = [&](std::size_t k, std::size_t partner, QRgb colour) {
        for (std::size_t f = 0; f < kFullForms.size(); ++f) {
            const CieLab lab = ToCieLab(Simulate(LinearOf(colour), matrices[f]));
            for (std::size_t m = 0; m < count; ++m) {
                if (m == k || Ciede2000(lab, before[f].lab[m]) >= kConfusable)
                    continue;
                if (m == partner || Ciede2000(before[f].lab[k], before[f].lab[m]) >= kConfusable)
                    return false;
            }
        }
        return true;
    };
    constexpr double kStep = 0.02;
    constexpr int kSteps = 15; // up to 0.3
    for (int step = 1; step <= kSteps; ++step)
        for (const auto& [k, partner] : {std::pair(one, other), std::pair(other, one)}) {
            const OkLab lab = ToOkLab(swatches[k].colour);
            for (const double sign : {1.0, -1.0}) {
                const double lightness = lab.l + sign * kStep * step;
                if (lightness < 0 || lightness > 1)
                    continue;
                const QRgb colour = atLightness(lightness, lab.a, lab.b);
                if (qRgb(qRed(colour), qGreen(colour), qBlue(colour)) !=
                        qRgb(qRed(swatches[k].colour), qGreen(swatches[k].colour),
                             qBlue(swatches[k].colour)) &&
                    resolves(k, partner, colour))
                    return Remedy{swatches[k].slot, colour};
            }
        }
    return std::nullopt;
}

double SmallestSeenDistance(std::span<const Swatch> swatches, const Vision& vision) {
    const Seen seenAs = seen(swatches.first(std::min(swatches.size(), kMostJudged)), vision);
    if (seenAs.count < 2)
        return std::numeric_limits<double>::infinity();
    // No two colours are closer than their lightness difference over the
    // largest lightness weight (S_L, 1.747 at L 0 and 100; the rest of the
    // difference is never negative). In order of lightness, neighbours
    // first for a small bound early, most pairs never need the whole formula.
    constexpr double kLargestLightnessWeight = 1.7471;
    std::vector<std::size_t> order(seenAs.count);
    for (std::size_t i = 0; i < seenAs.count; ++i)
        order[i] = i;
    std::sort(order.begin(), order.begin() + std::ptrdiff_t(seenAs.count),
              [&](std::size_t x, std::size_t y) { return seenAs.lab[x].l < seenAs.lab[y].l; });
    const auto at = [&](std::size_t k) -> const CieLab& { return seenAs.lab[order[k]]; };
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k + 1 < seenAs.count; ++k)
        smallest = std::min(smallest, Ciede2000(at(k), at(k + 1)));
    for (std::size_t i = 0; i < seenAs.count; ++i)
        for (std::size_t j = i + 2; j < seenAs.count; ++j) {
            if (at(j).l - at(i).l >= kLargestLightnessWeight * smallest)
                break;
            smallest = std::min(smallest, Ciede2000(at(i), at(j)));
        }
    return smallest;
}

int ReadablePairs(std::span<const Swatch> swatches) {
    // The ratio grows with the lighter colour's luminance: in order of
    // luminance, each colour reaches AA with every colour from some lighter
    // one on, found by halving (a palette of thousands of colours counts in
    // a blink, not pair by pair).
    if (swatches.size() <= 16) { // the editor's palettes: pair by pair, on the stack
        std::array<double, 16> small{};
        for (std::size_t i = 0; i < swatches.size(); ++i)
            small[i] = RelativeLuminance(swatches[i].colour);
        int readable = 0;
        for (std::size_t i = 0; i < swatches.size(); ++i)
            for (std::size_t j = i + 1; j < swatches.size(); ++j)
                readable += LevelOf(ContrastOfLuminances(small[i], small[j])) >= ContrastLevel::AA;
        return readable;
    }
    std::vector<double> luminance(swatches.size());
    for (std::size_t i = 0; i < swatches.size(); ++i)
        luminance[i] = RelativeLuminance(swatches[i].colour);
    std::sort(luminance.begin(), luminance.end());
    long long readable = 0;
    for (auto darker = luminance.begin(); darker != luminance.end(); ++darker) {
        const auto first = std::partition_point(darker + 1, luminance.end(), [&](double lighter) {
            return LevelOf(ContrastOfLuminances(*darker, lighter)) < ContrastLevel::AA;
        });
        readable += luminance.end() - first;
    }
    return int(std::min<long long>(readable, std::numeric_limits<int>::max()));
}
