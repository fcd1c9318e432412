#pragma once

#include "colour/palettejudgement.h"
#include "colour/palettematch.h"
#include "palette/paletteformat.h"

#include <vector>

// A palette's slots in use as the grid draws them (a system colour as the
// desktop's colour now), for what judges and compares colours.
std::vector<Swatch> SwatchesOf(const Palette& palette);
LabPalette LabOf(const Palette& palette);
