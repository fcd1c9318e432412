#pragma once

#include "colour/colourvision.h"
#include "colour/contrast.h"
#include "colour/marksize.h"

#include <QRgb>

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// A palette judged pair by pair: can text in one colour be read on the
// other (WCAG 2 contrast), and can the two still be told apart at a glance
// as someone with a colour vision deficiency sees them (the CIEDE2000
// difference of the simulated colours).
struct Swatch {
    int slot = 0;    // from 1: a slot of the grid, or a colour's place in a longer palette
    QRgb colour = 0; // as the grid draws it
    bool operator==(const Swatch&) const = default;
};

struct PairVerdict {
    int first = 0; // slot numbers, first < second
    int second = 0;
    double ratio = 1;
    ContrastLevel level = ContrastLevel::None;
    double distance = 0;     // CIEDE2000, as everyone else sees them
    double seenDistance = 0; // CIEDE2000, under the vision judged for
    // How far apart for the size judged for, in steps of what tells two
    // apart (Apartness): as everyone else sees them, under the vision.
    double apart = 0;
    double seenApart = 0;
    bool Distinguishable() const;
    bool Confusable() const { return !Distinguishable(); }
    // Told apart normally, but not under the vision judged for.
    bool LostUnderVision() const;
};

// Every pair of the swatches, in slot order, judged for marks of that size.
std::vector<PairVerdict> JudgePairs(std::span<const Swatch> swatches, const Vision& vision,
                                    MarkSize size = MarkSize::Areas);
// The pairs confusable under the vision at that size, worst (closest) first.
std::vector<PairVerdict> PairsToFix(std::span<const Swatch> swatches, const Vision& vision,
                                    MarkSize size = MarkSize::Areas);

// Normal vision and the four full forms, the visions a palette is judged under.
std::span<const Vision> FullForms();

// One plan of changes for a palette: colours near the file's (the same hue,
// the OKLab lightness moved by up to 0.3 in steps of 0.02), each colour
// changed at most once, that together tell confused pairs apart at the
// size judged for under normal vision, the four full forms and the chosen
// vision, and confuse no pair that was told apart under any of them. In a
// palette longer than kMostPlannedForEveryForm, where no colour does that
// for a pair (a long palette holds more colours than a full form can tell
// apart), one that does it under normal vision and the chosen one,
// confusing no pair told apart under those two. Worked out
// greedily, the worst pairs first, each step judged against the colours as
// the plan has them so far; within a time budget, after which the pairs
// not yet tried get none.
constexpr std::size_t kMostPlannedForEveryForm = 32;
struct Remedy {
    int slot = 0;    // the one to change
    QRgb colour = 0; // its new colour
    bool operator==(const Remedy&) const = default;
};
struct RemedyPlan {
    std::vector<Remedy> changes;               // in slot order
    std::vector<std::pair<int, int>> resolved; // confused pairs it tells apart, first < second
    // Confused pairs it tells apart under normal vision and the chosen one,
    // not under every full form.
    std::vector<std::pair<int, int>> resolvedAsChosen;
    bool complete = true; // every confused pair was tried
    // The confused pairs the budget left untried, first < second.
    std::vector<std::pair<int, int>> untried;
    bool Tried(int first, int second) const;
    // The plan's changes of the pair's two colours where it tells them
    // apart under every vision judged; none where it cannot.
    std::vector<Remedy> For(int first, int second) const;
    // The same where it tells them apart under normal vision and the chosen one.
    std::vector<Remedy> AsChosenFor(int first, int second) const;
};
RemedyPlan PlanRemedies(std::span<const Swatch> swatches, const Vision& chosen, MarkSize size,
                        std::chrono::milliseconds budget = std::chrono::milliseconds(1000));
inline RemedyPlan PlanRemedies(std::span<const Swatch> swatches, const Vision& chosen,
                               std::chrono::milliseconds budget = std::chrono::milliseconds(1000)) {
    return PlanRemedies(swatches, chosen, MarkSize::Areas, budget);
}

// A palette is judged pair by pair over its first this many colours: an
// Adobe colour table's 256 whole; past that, pairs grow with the square of
// the count (65,536 colours: two thousand million pairs).
constexpr std::size_t kMostJudged = 256;

// What the overview sorts by: the smallest difference (CIEDE2000) between
// two swatches as seen under the vision (infinite for fewer than two), over
// the first kMostJudged swatches, and how many pairs reach AA (4.5 : 1).
double SmallestSeenDistance(std::span<const Swatch> swatches, const Vision& vision);
// The same in steps of what tells two apart at that size (Apartness).
double SmallestSeenApartness(std::span<const Swatch> swatches, const Vision& vision, MarkSize size);
int ReadablePairs(std::span<const Swatch> swatches);
