#include "colour/palettejudgement.h"

#include "colour/colourdistance.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// A palette's swatches (16 at most) in OKLab, as seen under the vision (its
// matrix worked out once); on the stack, as the sorts ask this of every palette
// of a collection.
struct Seen {
    std::array<OkLab, 16> lab;
    std::size_t count = 0;
};

Seen seen(std::span<const Swatch> swatches, const Vision& vision) {
    Seen result;
    result.count = std::min(swatches.size(), result.lab.size());
    const Matrix3 matrix = SimulationMatrix(vision);
    for (std::size_t i = 0; i < result.count; ++i)
        result.lab[i] = ToOkLab(Simulate(LinearOf(swatches[i].colour), matrix));
    return result;
}

} // namespace

bool PairVerdict::Distinguishable() const {
    return seenDistance >= kJustNoticeable;
}

bool PairVerdict::LostUnderVision() const {
    return distance >= kJustNoticeable && seenDistance < kJustNoticeable;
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
            pair.distance = ColourDistance(normal.lab[i], normal.lab[j]);
            pair.seenDistance = ColourDistance(simulated.lab[i], simulated.lab[j]);
            pairs.push_back(pair);
        }
    return pairs;
}

double SmallestSeenDistance(std::span<const Swatch> swatches, const Vision& vision) {
    const Seen seenAs = seen(swatches, vision);
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < seenAs.count; ++i)
        for (std::size_t j = i + 1; j < seenAs.count; ++j)
            smallest = std::min(smallest, SquaredColourDistance(seenAs.lab[i], seenAs.lab[j]));
    return std::sqrt(smallest);
}

int ReadablePairs(std::span<const Swatch> swatches) {
    std::array<double, 16> luminance{};
    const std::size_t count = std::min<std::size_t>(swatches.size(), luminance.size());
    for (std::size_t i = 0; i < count; ++i)
        luminance[i] = RelativeLuminance(swatches[i].colour);
    int readable = 0;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            readable +=
                LevelOf(ContrastOfLuminances(luminance[i], luminance[j])) >= ContrastLevel::AA ? 1
                                                                                               : 0;
    return readable;
}
