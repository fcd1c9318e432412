// Arbitrary bytes read as Adobe colour books (.acb).
#include "foreign_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzForeign(data, size, {PaletteKind::ColourBook});
    return 0;
}
