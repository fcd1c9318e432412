#include "palette/paletteformat.h"

#include "palette/farbemischen.h"
#include "platform/inifile.h"

namespace {

constexpr QByteArrayView kSection = "Palette";

QByteArray slotKey(const char* prefix, int slot) {
    return prefix + QByteArray::number(slot);
}

} // namespace

Palette ReadPalette(const QByteArray& path) {
    const TIniFile ini(path);
    Palette palette;
    for (int slot = 1; slot <= PaletteSlots; ++slot) {
        PaletteSlot& entry = palette[static_cast<std::size_t>(slot - 1)];
        entry.inUse = ini.ReadInteger(kSection, slotKey("FarbeGes", slot), 0) != 0;
        if (entry.inUse)
            entry.colour = ini.ReadInteger(kSection, slotKey("Farbe", slot), 0);
    }
    return palette;
}

std::array<TColor, 4> LayerColours(TColor colour) {
    // Three rings that darken toward the edge around the colour itself.
    return {FarbeMischen(colour, -25), FarbeMischen(colour, -15), FarbeMischen(colour, -5), colour};
}
