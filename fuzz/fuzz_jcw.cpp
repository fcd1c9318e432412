// Arbitrary bytes read as Xara's palettes (.jcw).
#include "foreign_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzForeign(data, size, {PaletteKind::Xara});
    return 0;
}
