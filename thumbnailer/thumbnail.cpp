#include "thumbnailer/thumbnail.h"

#include "palette/foreignpalette.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows' own default colours of its system elements, by index: what a
// palette's system colour shows on a desktop with the standard scheme.
constexpr std::array<Argb, 31> kSystemColours = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0,
};

constexpr Argb opaque(TColor colour) {
    return 0xFF000000u | Argb(colour & 0xFF) << 16 | Argb(colour & 0xFF00) |
           Argb(colour >> 16 & 0xFF);
}

// The grid's squares in the units of one slot's cell (80 a side): the
// outermost layer first, each nested inside the one before.
struct Square {
    double offset;
    double size;
};
constexpr Square kLayers[4] = {{2, 76}, {5, 71}, {7, 67}, {9, 63}};

// A place without a colour: a mid grey, half covering.
constexpr Argb kEmptyPlace = 0x80808080;

void fill(Picture& picture, int left, int top, int right, int bottom, Argb colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.size);
    bottom = std::min(bottom, picture.size);
    for (int y = top; y < bottom; ++y)
        std::fill_n(picture.pixels.begin() + std::ptrdiff_t(y) * picture.size + left,
                    std::max(0, right - left), colour);
}

} // namespace

TColor FixedSystemColour(TColor colour) {
    if (colour >= 0)
        return colour;
    const int index = colour & 0xFF;
    const Argb rgb = index < int(kSystemColours.size()) ? kSystemColours[std::size_t(index)] : 0;
    return TColor(rgb >> 16 & 0xFF) | TColor(rgb & 0xFF00) | TColor(rgb & 0xFF) << 16;
}

const char* RefusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::NotFound:
        return "nicht gefunden";
    case Refusal::Unreadable:
        return "nicht lesbar";
    case Refusal::NotAFile:
        return "keine gewöhnliche Datei";
    case Refusal::Empty:
        return "leer";
    case Refusal::TooLarge:
        return "zu groß";
    case Refusal::NoPalette:
        return "kein Farbschema";
    case Refusal::OtherUnreadable:
        return "keine lesbare Palette";
    case Refusal::None:
        break;
    }
    return "";
}

namespace {

// All of an open file's bytes, up to `size`; empty when a read fails.
std::string readWhole(int fd, std::size_t size) {
    std::string content(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, content.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0)
            break; // shorter now than it was
        done += std::size_t(n);
    }
    content.resize(done);
    return content;
}

} // namespace

ThumbnailRead ReadThumbnailFile(const char* path) {
    // Only a regular file up to the bound is read (a pipe never holds the
    // open; a device never reaches the read), through the one descriptor,
    // by the path's bytes.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt,
                {},
                errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? Refusal::NotFound
                                                                      : Refusal::Unreadable};
    struct stat st {};
    Refusal refusal = Refusal::None;
    if (::fstat(fd, &st) != 0)
        refusal = Refusal::Unreadable;
    else if (!S_ISREG(st.st_mode))
        refusal = Refusal::NotAFile;
    else if (st.st_size == 0)
        refusal = Refusal::Empty;
    else if (st.st_size > kLargestPalette)
        refusal = Refusal::TooLarge;
    const std::string content =
        refusal == Refusal::None ? readWhole(fd, std::size_t(st.st_size)) : std::string();
    ::close(fd);
    if (refusal != Refusal::None)
        return {std::nullopt, {}, refusal};
    if (content.empty())
        return {std::nullopt, {}, Refusal::Unreadable};
    const char* slash = std::strrchr(path, '/');
    const std::string_view name = slash ? slash + 1 : path;
    if (MayBeForeignPalette(name)) {
        const ForeignRead other = ReadForeignPalette(
            PaletteBytes(reinterpret_cast<const unsigned char*>(content.data()), content.size()),
            name);
        if (!other.palette || other.palette->colours.empty())
            return {std::nullopt, {}, Refusal::OtherUnreadable};
        std::vector<Argb> colours;
        colours.reserve(other.palette->colours.size());
        for (const ForeignColour& c : other.palette->colours)
            colours.push_back(Argb(c.alpha) << 24 | Argb(c.red) << 16 | Argb(c.green) << 8 |
                              c.blue);
        return {std::nullopt, std::move(colours), Refusal::None};
    }
    // The viewer's own reading, in one pass over the bytes read once.
    std::optional<Palette> palette = PaletteSectionOf(content);
    return {palette, {}, palette ? Refusal::None : Refusal::NoPalette};
}

std::optional<Palette> ReadThumbnailPalette(const char* path) {
    return ReadThumbnailFile(path).palette;
}

Picture PaletteThumbnail(const Palette& palette, int size) {
    Picture picture;
    picture.size = size;
    picture.pixels.assign(std::size_t(size) * std::size_t(size), 0); // transparent
    const double cell = size / 4.0;
    const double unit = cell / 80.0;
    const int outline = std::max(1, int(std::lround(unit)));
    for (int slot = 0; slot < PaletteSlots; ++slot) {
        const PaletteSlot& entry = palette[std::size_t(slot)];
        const double left = (slot % 4) * cell;
        const double top = (slot / 4) * cell;
        if (!entry.inUse) {
            // The grid's place, as a faint frame where its outermost square
            // would stand: on a light or a dark file manager alike.
            const double x = left + kLayers[0].offset * unit;
            const double y = top + kLayers[0].offset * unit;
            const double side = kLayers[0].size * unit;
            const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
            const int x1 = int(std::ceil(x + side)), y1 = int(std::ceil(y + side));
            fill(picture, x0, y0, x1, y0 + outline, kEmptyPlace);
            fill(picture, x0, y1 - outline, x1, y1, kEmptyPlace);
            fill(picture, x0, y0 + outline, x0 + outline, y1 - outline, kEmptyPlace);
            fill(picture, x1 - outline, y0 + outline, x1, y1 - outline, kEmptyPlace);
            continue;
        }
        const std::array<TColor, 4> layers = LayerColours(FixedSystemColour(entry.colour));
        for (int layer = 0; layer < 4; ++layer) {
            // The square's pixels: every pixel it touches.
            const double x = left + kLayers[layer].offset * unit;
            const double y = top + kLayers[layer].offset * unit;
            const double side = kLayers[layer].size * unit;
            const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
            const int x1 = int(std::ceil(x + side)), y1 = int(std::ceil(y + side));
            fill(picture, x0, y0, x1, y1, 0xFF000000u); // the outline, as the grid's squares have
            fill(picture, x0 + outline, y0 + outline, x1 - outline, y1 - outline,
                 opaque(layers[std::size_t(layer)]));
        }
    }
    return picture;
}

Picture ColoursThumbnail(const std::vector<Argb>& colours, int size) {
    Picture picture;
    picture.size = size;
    picture.pixels.assign(std::size_t(size) * std::size_t(size), 0); // transparent
    const std::size_t count = std::min<std::size_t>(colours.size(), 256);
    if (count == 0)
        return picture;
    const int columns = std::min(16, int(std::ceil(std::sqrt(double(count)) - 1e-9)));
    const double cell = double(size) / columns;
    const int gap = cell >= 4 ? std::max(1, int(std::lround(cell / 16))) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int column = int(i) % columns;
        const int row = int(i) / columns;
        const int x0 = int(std::lround(column * cell)), y0 = int(std::lround(row * cell));
        const int x1 = int(std::lround((column + 1) * cell)),
                  y1 = int(std::lround((row + 1) * cell));
        fill(picture, x0 + gap, y0 + gap, x1 - gap, y1 - gap, colours[i]);
    }
    return picture;
}

Picture ThumbnailOf(const ThumbnailRead& read, int size) {
    return read.palette ? PaletteThumbnail(*read.palette, size)
                        : ColoursThumbnail(read.colours, size);
}
