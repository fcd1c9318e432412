// Arbitrary bytes through the ZIP front, read as Krita's palettes (.kpl).
#include "foreign_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzForeign(data, size, {PaletteKind::Krita});
    return 0;
}
