// Arbitrary bytes through the XML front, read as each XML format
// (LibreOffice, Scribus, CorelDRAW).
#include "foreign_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzForeign(data, size,
                {PaletteKind::LibreOffice, PaletteKind::Scribus, PaletteKind::CorelXml});
    return 0;
}
