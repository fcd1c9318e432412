#include "thumbnailer/thumbnail.h"

#include "platform/color.h"
#include "platform/nativefile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Windows' own default colours of its system elements, by index: what a
// palette's system colour shows on a desktop with the standard scheme.
constexpr std::array<QRgb, 31> kSystemColours = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x0078D7, 0xF0F0F0,
};

QRgb opaque(TColor colour) {
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The grid's squares in the units of one slot's cell (80 a side): the
// outermost layer first, each nested inside the one before.
struct Square {
    double offset;
    double size;
};
constexpr Square kLayers[4] = {{2, 76}, {5, 71}, {7, 67}, {9, 63}};

// A place without a colour: a mid grey, half covering.
constexpr QRgb kEmptyPlace = 0x80808080;

void fill(Picture& picture, int left, int top, int right, int bottom, QRgb colour) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.size);
    bottom = std::min(bottom, picture.size);
    for (int y = top; y < bottom; ++y)
        std::fill_n(picture.pixels.begin() + std::ptrdiff_t(y) * picture.size + left,
                    std::max(0, right - left), colour);
}

std::uint32_t crc32(const QByteArray& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ std::uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void bigEndian(QByteArray& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

void chunk(QByteArray& png, const char* type, const QByteArray& data) {
    bigEndian(png, std::uint32_t(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png += typed;
    bigEndian(png, crc32(typed));
}

} // namespace

TColor FixedSystemColour(TColor colour) {
    if (colour >= 0)
        return colour;
    const int index = colour & 0xFF;
    const QRgb rgb = index < int(kSystemColours.size()) ? kSystemColours[std::size_t(index)] : 0;
    return qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16;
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
    case Refusal::None:
        break;
    }
    return "";
}

namespace {

// Whether the bytes hold the section that makes a palette, as the viewer
// reads them (letter case ignored; a UTF-16LE file by its units).
bool holdsPaletteSection(const QByteArray& content) {
    if (content.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(content.constData() + 2),
                                  (content.size() - 2) / 2)
            .contains(QLatin1String("[Palette]"), Qt::CaseInsensitive);
    // '[' is rare in a palette: found by memchr, the name compared there.
    const char* at = content.constData();
    const char* end = at + content.size();
    while ((at = static_cast<const char*>(std::memchr(at, '[', std::size_t(end - at))))) {
        if (end - at >= 9 && QLatin1StringView(at + 1, 8).compare(QLatin1StringView("Palette]"),
                                                                   Qt::CaseInsensitive) == 0)
            return true;
        ++at;
    }
    return false;
}

} // namespace

ThumbnailRead ReadThumbnailFile(const QByteArray& path) {
    // Only a regular file up to the bound is read (a pipe never holds the
    // open; a device never reaches the read), through the one descriptor,
    // by the path's bytes.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, errno == ENOENT || errno == ENOTDIR || errno == ELOOP
                                  ? Refusal::NotFound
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
    const QByteArray content = refusal == Refusal::None
                                   ? ReadUpTo(fd, qsizetype(st.st_size), qsizetype(st.st_size))
                                   : QByteArray();
    ::close(fd);
    if (refusal != Refusal::None)
        return {std::nullopt, refusal};
    if (content.isEmpty())
        return {std::nullopt, Refusal::Unreadable};
    if (!holdsPaletteSection(content))
        return {std::nullopt, Refusal::NoPalette};
    return {PaletteOf(content), Refusal::None}; // the bytes already read: one open, one read
}

std::optional<Palette> ReadThumbnailPalette(const QByteArray& path) {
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
            fill(picture, x0, y0, x1, y1, qRgb(0, 0, 0)); // the outline, as the grid's squares have
            fill(picture, x0 + outline, y0 + outline, x1 - outline, y1 - outline,
                 opaque(layers[std::size_t(layer)]));
        }
    }
    return picture;
}

QByteArray PngBytes(const Picture& picture) {
    QByteArray rows(qsizetype(picture.size) * (qsizetype(picture.size) * 4 + 1), '\0');
    char* out = rows.data();
    for (int y = 0; y < picture.size; ++y) {
        *out++ = 0; // no filter
        for (int x = 0; x < picture.size; ++x) {
            const QRgb p = picture.at(x, y);
            *out++ = char(qRed(p));
            *out++ = char(qGreen(p));
            *out++ = char(qBlue(p));
            *out++ = char(qAlpha(p));
        }
    }
    QByteArray header;
    bigEndian(header, std::uint32_t(picture.size));
    bigEndian(header, std::uint32_t(picture.size));
    header +=
        QByteArray("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    chunk(png, "IHDR", header);
    // A zlib stream (after Qt's length); the fastest level, as the picture is
    // mostly flat colour and made once for the cache.
    chunk(png, "IDAT", qCompress(rows, 1).mid(4));
    chunk(png, "IEND", {});
    return png;
}

bool WriteFileAtomically(const QByteArray& png, const QByteArray& path) {
    // A thumbnail service (tumbler) makes the output file itself, empty, and
    // reads it through its own descriptor: that file is written in place, so
    // that the service reads the picture. Any other output comes whole by a
    // rename of a temporary file.
    struct stat st {};
    const bool placeholder =
        ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
    QByteArray temporary = path + ".XXXXXX";
    const int fd = placeholder ? ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC)
                               : ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool written = placeholder || ::fchmod(fd, 0644) == 0;
    for (qsizetype done = 0; written && done < png.size();) {
        const ssize_t n = ::write(fd, png.constData() + done, std::size_t(png.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += n > 0 ? n : 0;
    }
    written = ::close(fd) == 0 && written;
    if (placeholder) {
        if (!written) [[maybe_unused]]
            const int cleared = ::truncate(path.constData(), 0); // no half picture
        return written;
    }
    if (!written || ::rename(temporary.constData(), path.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}
