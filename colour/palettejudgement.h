#pragma once

#include "colour/colourvision.h"
#include "colour/contrast.h"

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

// Below this CIEDE2000 difference two colours of a palette are mixed up at
// a glance: the design threshold palette checkers use for categorical
// colours (about 10; one unit is about what the eye just tells apart when
// two large patches touch, which answers another question).
constexpr double kConfusable = 10.0;

struct PairVerdict {
    int first = 0; // slot numbers, first < second
    int second = 0;
    double ratio = 1;
    ContrastLevel level = ContrastLevel::None;
    double distance = 0;     // CIEDE2000, as everyone else sees them
    double seenDistance = 0; // CIEDE2000, under the vision judged for
    bool Distinguishable() const;
    bool Confusable() const { return !Distinguishable(); }
    // Told apart normally, but not under the vision judged for.
    bool LostUnderVision() const;
};

// Every pair of the swatches, in slot order.
std::vector<PairVerdict> JudgePairs(std::span<const Swatch> swatches, const Vision& vision);
// The pairs confusable under the vision, worst (closest) first.
std::vector<PairVerdict> PairsToFix(std::span<const Swatch> swatches, const Vision& vision);

// Normal vision and the four full forms, the visions a palette is judged under.
std::span<const Vision> FullForms();

// One plan of changes for a palette: colours near the file's (the same hue,
// the OKLab lightness moved by up to 0.3 in steps of 0.02), each colour
// changed at most once, that together tell confused pairs apart under
// normal vision, the four full forms and the chosen vision, and confuse no
// pair that was told apart under any of them. Worked out greedily, the
// worst pairs first, each step judged against the colours as the plan has
// them so far; within a time budget, after which the pairs not yet tried
// get none.
struct Remedy {
    int slot = 0;    // the one to change
    QRgb colour = 0; // its new colour
    bool operator==(const Remedy&) const = default;
};
struct RemedyPlan {
    std::vector<Remedy> changes;               // in slot order
    std::vector<std::pair<int, int>> resolved; // confused pairs it tells apart, first < second
    bool complete = true;                      // every confused pair was tried
    // The plan's changes of the pair's two colours where it tells them
    // apart; none where it cannot.
    std::vector<Remedy> For(int first, int second) const;
};
RemedyPlan PlanRemedies(std::span<const Swatch> swatches, const Vision& chosen,
                        std::chrono::milliseconds budget = std::chrono::milliseconds(1000));

// A palette is judged pair by pair over its first this many colours: an
// Adobe colour table's 256 whole; past that, pairs grow with the square of
// the count (65,536 colours: two thousand million pairs).
constexpr std::size_t kMostJudged = 256;

// What the overview sorts by: the smallest difference (CIEDE2000) between
// two swatches as seen under the vision (infinite for fewer than two), over
// the first kMostJudged swatches, and how many pairs reach AA (4.5 : 1).
double SmallestSeenDistance(std::span<const Swatch> swatches, const Vision& vision);
int ReadablePairs(std::span<const Swatch> swatches);
