#pragma once

#include "palette/paletteformat.h"

#include <QByteArray>
#include <QRgb>

#include <optional>
#include <vector>

// A palette's picture for the file manager: the viewer's 4 x 4 grid of
// shaded squares, square, of any size; slots not in use transparent. Drawn
// and written without Qt Gui: the program starts once for every file, and
// loading the toolkit's graphics would be most of its time.

// The largest palette file read: a palette of 16 slots is well under 1 KiB;
// anything this large is no palette.
constexpr qint64 kLargestPalette = 64 * 1024;

// The palette in the file, read with the viewer's own rules; nothing when the
// file is no palette (not a regular file, empty, larger than the limit, no
// "[Palette]" section). Never waits on a named pipe or a device.
std::optional<Palette> ReadThumbnailPalette(const QByteArray& path);

// A system colour, which names a colour of the desktop, as Windows' standard
// scheme shows it (there is no desktop here); every other colour as it is.
TColor FixedSystemColour(TColor colour);

// Pixels, row by row, as non-premultiplied ARGB.
struct Picture {
    int size = 0;
    std::vector<QRgb> pixels;
    QRgb at(int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)];
    }
};

// The picture at that size (pixels a side).
Picture PaletteThumbnail(const Palette& palette, int size);

// The picture as a PNG file's bytes.
QByteArray PngBytes(const Picture& picture);

// Writes the bytes in one step (a temporary file beside it, renamed into
// place), or into the empty file a thumbnail service made for it; false
// when it could not, leaving no picture behind.
bool WriteFileAtomically(const QByteArray& bytes, const QByteArray& path);
