#include "colour/colourorder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// What orders: greys after colours by hue; lightness alone otherwise.
struct Key {
    int group = 0;
    double value = 0;
    bool operator<(const Key& other) const {
        return group != other.group ? group < other.group : value < other.value;
    }
};

Key keyOf(const OkLab& colour, ColourOrder order) {
    if (order == ColourOrder::Lightness)
        return {0, colour.l};
    if (std::hypot(colour.a, colour.b) < kGreyChroma)
        return {1, colour.l};
    double angle = std::atan2(colour.b, colour.a) * 180 / std::numbers::pi;
    if (angle < 0)
        angle += 360;
    return {0, angle};
}

} // namespace

std::vector<int> OrderedPlaces(std::span<const OkLab> colours, ColourOrder order,
                               std::size_t first) {
    std::vector<int> places(colours.size());
    std::iota(places.begin(), places.end(), 0);
    const std::size_t shown = first == 0 ? places.size() : std::min(first, places.size());
    if (order == ColourOrder::Stored) {
        places.resize(shown);
        return places;
    }
    std::vector<Key> keys(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        keys[i] = keyOf(colours[i], order);
    const auto before = [&keys](int x, int y) {
        const Key& a = keys[std::size_t(x)];
        const Key& b = keys[std::size_t(y)];
        return a < b || (!(b < a) && x < y); // equal keys: the file's order
    };
    std::partial_sort(places.begin(), places.begin() + std::ptrdiff_t(shown), places.end(), before);
    places.resize(shown);
    return places;
}

std::vector<Swatch> OrderedSwatches(const std::vector<Swatch>& swatches, ColourOrder order) {
    if (order == ColourOrder::Stored)
        return swatches;
    std::vector<OkLab> lab;
    lab.reserve(swatches.size());
    for (const Swatch& swatch : swatches)
        lab.push_back(ToOkLab(swatch.colour));
    std::vector<Swatch> ordered;
    ordered.reserve(swatches.size());
    for (const int place : OrderedPlaces(lab, order))
        ordered.push_back(swatches[std::size_t(place)]);
    return ordered;
}
