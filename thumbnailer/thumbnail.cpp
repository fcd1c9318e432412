#include "thumbnailer/thumbnail.h"

#include "platform/color.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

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

// A system colour as its fixed colour, in the files' byte order; every
// other colour as it is.
TColor fixedColour(TColor colour) {
    if (colour >= 0)
        return colour;
    const int index = colour & 0xFF;
    const QRgb rgb = index < int(kSystemColours.size()) ? kSystemColours[std::size_t(index)] : 0;
    return FromQColor(QColor(rgb));
}

QColor shown(TColor colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The grid's squares in the units of one slot's cell (80 a side): the
// outermost layer first, each nested inside the one before.
struct Square {
    double offset;
    double size;
};
constexpr Square kLayers[4] = {{2, 76}, {5, 71}, {7, 67}, {9, 63}};

} // namespace

std::optional<Palette> ReadThumbnailPalette(const QByteArray& path) {
    // Only a regular file of a palette's size is read (a pipe never holds
    // the open; a device never reaches the read).
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    QByteArray head(16, '\0');
    const ssize_t got = regular ? ::read(fd, head.data(), head.size()) : -1;
    ::close(fd);
    if (!regular || st.st_size == 0 || st.st_size > kLargestPalette || got <= 0)
        return std::nullopt;
    // The section that makes a palette, as the viewer reads it.
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.read(kLargestPalette + 1);
    QString text =
        content.startsWith("\xFF\xFE")
            ? QString::fromUtf16(reinterpret_cast<const char16_t*>(content.constData() + 2),
                                 (content.size() - 2) / 2)
            : QString::fromUtf8(content);
    if (!text.contains(QLatin1String("[Palette]"), Qt::CaseInsensitive))
        return std::nullopt;
    return ReadPalette(path);
}

QImage PaletteThumbnail(const Palette& palette, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double cell = size / 4.0;
    const double unit = cell / 80.0;
    const double outline = std::max(1.0, std::round(unit));
    for (int slot = 0; slot < PaletteSlots; ++slot) {
        const PaletteSlot& entry = palette[std::size_t(slot)];
        if (!entry.inUse)
            continue; // transparent, as the grid shows no square there
        const double left = (slot % 4) * cell;
        const double top = (slot / 4) * cell;
        const std::array<TColor, 4> layers = LayerColours(fixedColour(entry.colour));
        for (int layer = 0; layer < 4; ++layer) {
            const QRectF square(left + kLayers[layer].offset * unit,
                                top + kLayers[layer].offset * unit, kLayers[layer].size * unit,
                                kLayers[layer].size * unit);
            const QRect pixels = square.toAlignedRect();
            painter.fillRect(pixels, Qt::black); // the outline, as the grid's squares have
            painter.fillRect(
                pixels.adjusted(int(outline), int(outline), -int(outline), -int(outline)),
                shown(layers[std::size_t(layer)]));
        }
    }
    return image;
}

bool WritePngAtomically(const QImage& image, const QByteArray& path) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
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
