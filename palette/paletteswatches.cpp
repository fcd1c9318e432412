#include "palette/paletteswatches.h"

#include "platform/color.h"

std::vector<Swatch> SwatchesOf(const Palette& palette) {
    std::vector<Swatch> swatches;
    for (int slot = 1; slot <= PaletteSlots; ++slot) {
        const PaletteSlot& entry = palette[std::size_t(slot - 1)];
        if (entry.inUse)
            swatches.push_back({slot, ToQColor(entry.colour).rgb()});
    }
    return swatches;
}

LabPalette LabOf(const Palette& palette) {
    LabPalette lab;
    for (const Swatch& swatch : SwatchesOf(palette))
        lab.colours[std::size_t(lab.count++)] = ToOkLab(swatch.colour);
    return lab;
}
