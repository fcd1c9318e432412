// Arbitrary bytes through the JSON front, read as Sketch's palettes.
#include "foreign_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzForeign(data, size, {PaletteKind::Sketch});
    return 0;
}
