#pragma once

#include "palette/paletteformat.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// A palette's picture for the file manager: the viewer's 4 x 4 grid of
// shaded squares, square, of any size; slots not in use transparent.

// The largest palette file read: a palette of 16 slots is well under 1 KiB;
// anything this large is no palette.
constexpr qint64 kLargestPalette = 64 * 1024;

// The palette in the file, read with the viewer's own rules; nothing when the
// file is no palette (not a regular file, empty, larger than the limit, no
// "[Palette]" section). Never waits on a named pipe or a device.
std::optional<Palette> ReadThumbnailPalette(const QByteArray& path);

// The picture at that size (pixels a side). System colours, which name the
// desktop's colours, take fixed colours: there is no desktop here.
QImage PaletteThumbnail(const Palette& palette, int size);

// Writes the picture as PNG in one step (a temporary file beside it,
// renamed into place), or into the empty file a thumbnail service made for
// it; false when it could not, leaving no picture behind.
bool WritePngAtomically(const QImage& image, const QByteArray& path);
