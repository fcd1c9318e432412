#pragma once

#include "platform/color.h"

#include <QByteArray>

#include <array>

// A palette file: a profile file whose section "Palette" holds, for slots 1
// to 16, "FarbeGes" + n (0: the slot is empty) and "Farbe" + n (its colour).

constexpr int PaletteSlots = 16;

struct PaletteSlot {
    bool inUse = false;
    TColor colour = 0; // read only for a slot in use
};

using Palette = std::array<PaletteSlot, PaletteSlots>;

// Reads the file slot by slot, each key from the file itself: "FarbeGes" + n,
// then "Farbe" + n only when the slot is in use. A missing key, a value that
// does not parse and a file that cannot be read all count as 0.
Palette ReadPalette(const QByteArray& path);

// What the four squares of a slot show, outermost first: the colour 25, 15
// and 5 percent of the way to black, then the colour itself.
std::array<TColor, 4> LayerColours(TColor colour);
