#include "colour/palettejudgement.h"

#include "colour/colourdistance.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// The swatches in OKLab, as seen under the vision.
std::vector<OkLab> seen(std::span<const Swatch> swatches, const Vision& vision) {
    std::vector<OkLab> lab;
    lab.reserve(swatches.size());
    for (const Swatch& swatch : swatches)
        lab.push_back(ToOkLab(Simulate(LinearOf(swatch.colour), vision)));
    return lab;
}

} // namespace

bool PairVerdict::Distinguishable() const {
    return seenDistance >= kJustNoticeable;
}

bool PairVerdict::LostUnderVision() const {
    return distance >= kJustNoticeable && seenDistance < kJustNoticeable;
}

std::vector<PairVerdict> JudgePairs(std::span<const Swatch> swatches, const Vision& vision) {
    const std::vector<OkLab> normal = seen(swatches, Vision{});
    const std::vector<OkLab> simulated = seen(swatches, vision);
    std::vector<PairVerdict> pairs;
    for (std::size_t i = 0; i < swatches.size(); ++i)
        for (std::size_t j = i + 1; j < swatches.size(); ++j) {
            PairVerdict pair;
            pair.first = swatches[i].slot;
            pair.second = swatches[j].slot;
            pair.ratio = ContrastRatio(swatches[i].colour, swatches[j].colour);
            pair.level = LevelOf(pair.ratio);
            pair.distance = ColourDistance(normal[i], normal[j]);
            pair.seenDistance = ColourDistance(simulated[i], simulated[j]);
            pairs.push_back(pair);
        }
    return pairs;
}

double SmallestSeenDistance(std::span<const Swatch> swatches, const Vision& vision) {
    // On the stack: the sorts ask this of every palette of a collection.
    std::array<OkLab, 16> lab;
    const std::size_t count = std::min(swatches.size(), lab.size());
    const Matrix3 matrix = SimulationMatrix(vision);
    for (std::size_t i = 0; i < count; ++i)
        lab[i] = ToOkLab(Simulate(LinearOf(swatches[i].colour), matrix));
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            smallest = std::min(smallest, SquaredColourDistance(lab[i], lab[j]));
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
