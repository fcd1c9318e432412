#pragma once

#include "colour/colourvision.h"
#include "colour/contrast.h"

#include <QRgb>

#include <span>
#include <vector>

// A palette judged pair by pair: can text in one colour be read on the
// other (WCAG 2 contrast), and can the two still be told apart as someone
// with a colour vision deficiency sees them (OKLab distance of the
// simulated colours against one just-noticeable difference).
struct Swatch {
    int slot = 0;    // 1 to 16
    QRgb colour = 0; // as the grid draws it
};

struct PairVerdict {
    int first = 0; // slot numbers, first < second
    int second = 0;
    double ratio = 1;
    ContrastLevel level = ContrastLevel::None;
    double distance = 0;     // OKLab, as everyone else sees them
    double seenDistance = 0; // OKLab, under the vision judged for
    bool Distinguishable() const;
    // Told apart normally, but not under the vision judged for.
    bool LostUnderVision() const;
};

// Every pair of the swatches, in slot order.
std::vector<PairVerdict> JudgePairs(std::span<const Swatch> swatches, const Vision& vision);

// What the overview sorts by: the smallest distance between two swatches
// as seen under the vision (infinite for fewer than two), and how many
// pairs reach AA (4.5 : 1).
double SmallestSeenDistance(std::span<const Swatch> swatches, const Vision& vision);
int ReadablePairs(std::span<const Swatch> swatches);
