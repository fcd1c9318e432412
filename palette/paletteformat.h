#pragma once

#include "platform/color.h"

#include <QByteArray>

#include <array>
#include <cstdint>

// A palette file: a profile file whose section "Palette" holds, for slots 1
// to 16, "FarbeGes" + n (0: the slot is empty) and "Farbe" + n (its colour).

constexpr int PaletteSlots = 16;

struct PaletteSlot {
    bool inUse = false;
    TColor colour = 0; // read only for a slot in use
    bool operator==(const PaletteSlot&) const = default;
};

using Palette = std::array<PaletteSlot, PaletteSlots>;

// Reads the file once and takes every slot's keys from that one reading, so
// that a file being written never shows old and new slots together; each key
// is found as the profile file's reading finds it. "Farbe" + n counts only
// when "FarbeGes" + n is not 0. A missing key, a value that does not parse
// and a file that cannot be read all count as 0.
Palette ReadPalette(const QByteArray& path);
// The same from a file opened for reading at its start, of about `size`
// bytes: one read for a palette of usual size.
Palette PaletteOfOpenFile(int fd, std::int64_t size, const QByteArray& path);
// The same from a palette file's bytes already read: one pass over the
// bytes, no copy of a value.
Palette PaletteOf(QByteArrayView content);

// The same through the profile file's reading (TIniFile), key by key: the
// measure the pass above is held to, and the reading of a file too large to
// hold whole.
Palette ReadPaletteByProfile(const QByteArray& path);
Palette PaletteByProfileReading(QByteArrayView content);

// What the four squares of a slot show, outermost first: the colour 25, 15
// and 5 percent of the way to black, then the colour itself.
std::array<TColor, 4> LayerColours(TColor colour);
