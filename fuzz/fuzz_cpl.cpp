// Arbitrary bytes read as CorelDRAW's binary palettes (.cpl).
#include "foreign_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzForeign(data, size, {PaletteKind::CorelBinary});
    return 0;
}
