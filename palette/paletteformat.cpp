#include "palette/paletteformat.h"

#include "platform/inifile.h"
#include "platform/intparse.h"
#include "platform/nativefile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <limits>

// The pass reads values as the profile reading returns them.
static_assert(kLongestProfileValue == std::size_t(TIniFile::MaxValueLength));

namespace {

constexpr QByteArrayView kSection(kPaletteSection.data(), qsizetype(kPaletteSection.size()));

QByteArray slotKey(const char* prefix, int slot) {
    return prefix + QByteArray::number(slot);
}

// The 32 keys of a palette: "FarbeGes" + n and "Farbe" + n of each slot.
struct SlotKeys {
    std::array<QByteArray, 2 * PaletteSlots> names;
    std::array<QByteArrayView, 2 * PaletteSlots> keys;
    SlotKeys() {
        for (int slot = 1; slot <= PaletteSlots; ++slot) {
            const auto i = static_cast<std::size_t>(slot - 1);
            names[2 * i] = slotKey("FarbeGes", slot);
            names[2 * i + 1] = slotKey("Farbe", slot);
            keys[2 * i] = names[2 * i];
            keys[2 * i + 1] = names[2 * i + 1];
        }
    }
};

Palette fromValues(const std::vector<std::optional<QByteArray>>& values) {
    const auto integer = [&values](std::size_t i) {
        const std::optional<QByteArray>& value = values[i];
        return value ? StrToIntDef(std::string_view(value->constData(), std::size_t(value->size())),
                                   0)
                     : 0;
    };
    Palette palette;
    for (std::size_t i = 0; i < PaletteSlots; ++i) {
        palette[i].inUse = integer(2 * i) != 0;
        if (palette[i].inUse)
            palette[i].colour = integer(2 * i + 1);
    }
    return palette;
}

// A palette is small: read whole in one request; a file beyond this is
// read by the profile reading, which streams.
constexpr qsizetype kWhole = 1 << 20;

} // namespace

Palette ReadPalette(const QByteArray& path) {
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const std::optional<OpenFileFacts> facts =
        file.valid() ? FactsOfOpenFile(file.get()) : std::nullopt;
    if (!facts || !facts->regular)
        return Palette{};
    return PaletteOfOpenFile(file.get(), facts->size, path);
}

Palette PaletteOfOpenFile(int fd, std::int64_t size, const QByteArray& path) {
    // The size is a hint (the file may be growing): one request for a small
    // file, whatever it holds by then.
    if (size > kWhole)
        return ReadPaletteByProfile(path);
    return PaletteOf(
        ReadUpTo(fd, std::numeric_limits<qsizetype>::max(), static_cast<qsizetype>(size)));
}

ForeignRead ForeignPaletteOfOpenFile(int fd, std::int64_t size, QByteArrayView fileName) {
    const qsizetype past = qsizetype(kForeignMostBytes) + 1;
    const QByteArray bytes = ReadUpTo(fd, past, std::min<qsizetype>(qsizetype(size), past));
    return ReadForeignPalette(
        PaletteBytes(reinterpret_cast<const unsigned char*>(bytes.constData()),
                     std::size_t(bytes.size())),
        std::string_view(fileName.data(), std::size_t(fileName.size())));
}

Palette ReadPaletteByProfile(const QByteArray& path) {
    // All 32 keys from one reading of the file.
    static const SlotKeys names;
    return fromValues(TIniFile(path).ReadStrings(kSection, names.keys));
}

Palette PaletteByProfileReading(QByteArrayView content) {
    static const SlotKeys names;
    return fromValues(TIniFile::ReadStringsOf(content, kSection, names.keys));
}
