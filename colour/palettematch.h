#pragma once

#include "colour/colourdistance.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

// How alike two palettes are. Their colours are matched one to one so that
// the sum of the OKLab distances of the pairs is least (a minimum-cost
// assignment; the slots' places do not count, as a palette's order is the
// maker's whim); a colour of the larger palette left without a partner
// costs its distance to the nearest colour of the smaller one, so that a
// palette with a few colours more of the same kind stays near and one of
// as many unlike colours does not (kUnmatchedColour where the smaller has
// none). The palettes' distance is
// that sum over the larger palette's count: what a colour costs on
// average, in OKLab's units.
// Long palettes (past about 4 million steps of the exact method, such as
// 200 colours against 500) are matched by nearest free partners instead
// (each colour in turn takes the nearest one not taken yet): a sum never
// below the least one, in memory and time that grow with the counts only.

// What a colour costs against a palette of no colours: more than a colour
// merely unlike its partner (two colours taken at random from the sRGB
// cube lie 0.30 apart on average).
inline constexpr double kUnmatchedColour = 0.5;

// Palettes count as almost the same ("fast gleich") when each colour has a
// partner that the colour search would take for the same colour (within
// kNearColour, three just-noticeable steps) and on average the colours
// moved by less than one and a half just-noticeable steps (1.5 x 0.02),
// about ΔE*ab 3.5, below which an observer who does not look for it sees
// no difference (Mokrzycki and Tatol 2011). A copy reordered, with its
// colours nudged by a just-noticeable step, is almost the same; one with a
// colour replaced, or a colour more or less (an edit made on purpose), is not.
inline constexpr double kAlmostSame = 0.03;

struct ColourPair {
    int first = -1;      // index into the first palette's colours; -1: none
    int second = -1;     // index into the second's; -1: none
    double distance = 0; // without a partner: to the other palette's nearest colour
};

struct PaletteMatch {
    double distance = 0; // the palettes' distance
    // The matched pairs by the first palette's order, then the second's
    // colours without a partner.
    std::vector<ColourPair> pairs;
};

PaletteMatch MatchPalettes(std::span<const OkLab> first, std::span<const OkLab> second);

// A palette padded to a fixed length by one colour repeated at its end (an
// Adobe colour table or a JASC palette of 32 colours written as 256): the
// padding counted once, and not at all where that colour is there before
// it. What matching and the search for almost the same palettes compare.
std::span<const OkLab> WithoutPadding(std::span<const OkLab> colours);
double PaletteDistance(std::span<const OkLab> first, std::span<const OkLab> second);
bool AlmostSame(const PaletteMatch& match);

// A palette's colours in OKLab, as the search for alike palettes takes them.
// Up to 16 colours in place; more (a palette of another program's format)
// in `many`, with a count of 0 in place.
struct LabPalette {
    std::array<OkLab, 16> colours{};
    int count = 0;
    std::vector<OkLab> many;
    std::span<const OkLab> All() const {
        return many.empty() ? std::span<const OkLab>(colours.data(), std::size_t(count))
                            : std::span<const OkLab>(many);
    }
};

// The groups of palettes that are almost the same, without chains: each
// palette of a group is almost the same as the group's first (its
// representative, before it in index order), and one near the firsts of
// two groups is in the nearer. Each group's indexes ascending, the groups by their first index.
// Palettes without colours are in none. Cheap lower bounds of the distance (the mean colour, the
// sorted lightnesses, each colour's nearest) rule out most pairs before
// any is matched.
// Palettes of the same long list of colours are found by a hash of their
// colours before any matching; long palettes past the exact matching's
// reach count as almost the same when each colour of each has one of the
// other within kNearColour and those nearest lie within kAlmostSame on
// average (a bound below the least matching: none is missed). `percent`, where given, follows the
// search (0 to 100) for whoever waits.
std::vector<std::vector<std::size_t>> AlmostSameGroups(std::span<const LabPalette> palettes,
                                                       std::atomic<int>* percent = nullptr);
