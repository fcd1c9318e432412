#pragma once

#include "platform/colorvalue.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// A palette file: a profile file whose section "Palette" holds, for slots 1
// to 16, "FarbeGes" + n (0: the slot is empty) and "Farbe" + n (its colour).
// This part needs no Qt: the file manager's thumbnail plugin reads and
// draws palettes with it on another major version of Qt.

constexpr int PaletteSlots = 16;

struct PaletteSlot {
    bool inUse = false;
    TColor colour = 0; // read only for a slot in use
    bool operator==(const PaletteSlot&) const = default;
};

using Palette = std::array<PaletteSlot, PaletteSlots>;

// The section that holds the slots.
constexpr std::string_view kPaletteSection = "Palette";

// The longest value the profile file's reading returns; a longer one is cut.
constexpr std::size_t kLongestProfileValue = 2047;

// A palette file's bytes, read in one pass as the profile file's reading
// finds each key, no copy of a value: a UTF-16LE text by its units, a UTF-8
// mark skipped. A missing key or a value that does not parse counts as 0;
// "Farbe" + n counts only when "FarbeGes" + n is not 0.
Palette PaletteOfBytes(std::string_view content);
// The same, or nothing when the bytes hold no section "Palette" at all.
std::optional<Palette> PaletteSectionOf(std::string_view content);

// What the four squares of a slot show, outermost first: the colour 25, 15
// and 5 percent of the way to black, then the colour itself.
std::array<TColor, 4> LayerColours(TColor colour);
