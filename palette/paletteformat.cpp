#include "palette/paletteformat.h"

#include "palette/farbemischen.h"
#include "platform/inifile.h"
#include "platform/intparse.h"

namespace {

constexpr QByteArrayView kSection = "Palette";

QByteArray slotKey(const char* prefix, int slot) {
    return prefix + QByteArray::number(slot);
}

} // namespace

Palette ReadPalette(const QByteArray& path) {
    // All 32 keys from one reading of the file.
    std::array<QByteArray, 2 * PaletteSlots> names;
    std::array<QByteArrayView, 2 * PaletteSlots> keys;
    for (int slot = 1; slot <= PaletteSlots; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        names[2 * i] = slotKey("FarbeGes", slot);
        names[2 * i + 1] = slotKey("Farbe", slot);
        keys[2 * i] = names[2 * i];
        keys[2 * i + 1] = names[2 * i + 1];
    }
    const std::vector<std::optional<QByteArray>> values =
        TIniFile(path).ReadStrings(kSection, keys);
    const auto integer = [&values](std::size_t i) {
        return values[i] ? StrToIntDef(*values[i], 0) : 0;
    };
    Palette palette;
    for (std::size_t i = 0; i < PaletteSlots; ++i) {
        palette[i].inUse = integer(2 * i) != 0;
        if (palette[i].inUse)
            palette[i].colour = integer(2 * i + 1);
    }
    return palette;
}

std::array<TColor, 4> LayerColours(TColor colour) {
    // Three rings that darken toward the edge around the colour itself.
    return {FarbeMischen(colour, -25), FarbeMischen(colour, -15), FarbeMischen(colour, -5), colour};
}
