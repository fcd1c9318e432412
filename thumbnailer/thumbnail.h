#pragma once

#include "palette/palette.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A palette's picture for the file manager: the viewer's 4 x 4 grid of
// shaded squares, square, of any size; a slot not in use shows its place as
// a faint grey frame (so that a sparse palette, or one without colours,
// still reads as the grid), the rest transparent. Read and drawn without
// Qt: the thumbnailer starts once for every file, and KDE's thumbnail
// plugin draws the same picture on another major version of Qt.

// The largest palette file read. An editor writes 16 slots in well under
// 1 KiB, but the viewer shows any file with a palette section, filler and
// all (a 5 MB one among them); 8 MiB is read and parsed here in some tens
// of milliseconds, so that what the viewer shows gets its picture while a
// file manager's service never waits long on a file that only looks like a
// palette. Beyond it the answer is "zu groß".
constexpr std::int64_t kLargestPalette = 8 * 1024 * 1024;

// The largest picture drawn, pixels a side (the services ask 128 to 1024).
constexpr int kLargestThumbnail = 4096;

// Why a file gets no picture.
enum class Refusal {
    None,
    NotFound,        // "nicht gefunden"
    Unreadable,      // "nicht lesbar"
    NotAFile,        // "keine gewöhnliche Datei": a pipe, a device, a folder
    Empty,           // "leer"
    TooLarge,        // "zu groß"
    NoPalette,       // "kein Farbschema": no "[Palette]" section
    OtherUnreadable, // "keine lesbare Palette": another program's, not read
};
const char* RefusalText(Refusal refusal);

// A pixel as 0xAARRGGBB, not premultiplied (Qt's QRgb, either version).
using Argb = std::uint32_t;

struct ThumbnailRead {
    std::optional<Palette> palette;
    // Another program's palette (by the file's ending): its colours, in
    // its order.
    std::vector<Argb> colours;
    Refusal refusal = Refusal::None;
    bool Drawable() const { return palette || !colours.empty(); }
};

// The palette in the file (the path's bytes), read with the viewer's own
// rules, or why not: an editor's palette, or one of any other format the
// viewer reads. Never waits on a named pipe or a device.
ThumbnailRead ReadThumbnailFile(const char* path);
// The same, the palette alone.
std::optional<Palette> ReadThumbnailPalette(const char* path);

// A system colour, which names a colour of the desktop, as Windows' standard
// scheme shows it (there is no desktop here); every other colour as it is.
TColor FixedSystemColour(TColor colour);

// Pixels, row by row.
struct Picture {
    int size = 0;
    std::vector<Argb> pixels;
    Argb at(int x, int y) const {
        return pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)];
    }
};

// The picture at that size (pixels a side).
Picture PaletteThumbnail(const Palette& palette, int size);
// Another program's palette: its colours as squares in rows, as square a
// grid as the count allows (16 a row at most; the first 256 colours), a
// gap between them, from the top left.
Picture ColoursThumbnail(const std::vector<Argb>& colours, int size);
// Whichever of the two the file gave.
Picture ThumbnailOf(const ThumbnailRead& read, int size);
