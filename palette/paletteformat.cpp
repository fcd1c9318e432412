#include "palette/paletteformat.h"

#include "palette/farbemischen.h"
#include "platform/inifile.h"
#include "platform/intparse.h"

namespace {

constexpr QByteArrayView kSection = "Palette";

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

} // namespace

Palette ReadPalette(const QByteArray& path) {
    // All 32 keys from one reading of the file.
    static const SlotKeys names;
    return fromValues(TIniFile(path).ReadStrings(kSection, names.keys));
}

Palette PaletteOf(QByteArrayView content) {
    static const SlotKeys names;
    return fromValues(TIniFile::ReadStringsOf(content, kSection, names.keys));
}

std::array<TColor, 4> LayerColours(TColor colour) {
    // Three rings that darken toward the edge around the colour itself.
    return {FarbeMischen(colour, -25), FarbeMischen(colour, -15), FarbeMischen(colour, -5), colour};
}
