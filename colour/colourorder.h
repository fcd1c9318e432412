#pragma once

#include "colour/colourdistance.h"
#include "colour/palettejudgement.h"

#include <cstddef>
#include <span>
#include <vector>

// How a palette's colours are shown in order: as the file stores them, by
// hue (OKLab's hue angle from 0°, so red, yellow, green, cyan, blue,
// magenta; greys, which have none, last, dark to light), or by lightness
// (OKLab L, dark to light). Equal keys keep the file's order. What is
// copied and exported, and the numbers texts cite, stay the file's.
enum class ColourOrder { Stored, Hue, Lightness };

// The places (from 0) of the colours in the order shown; at most `first`
// of them (0: all), so that a strip of a long palette costs no full sort.
std::vector<int> OrderedPlaces(std::span<const OkLab> colours, ColourOrder order,
                               std::size_t first = 0);
// The swatches in that order.
std::vector<Swatch> OrderedSwatches(const std::vector<Swatch>& swatches, ColourOrder order);

// Below this OKLab chroma a colour reads as grey, and has no hue to order by.
inline constexpr double kGreyChroma = 0.03;
