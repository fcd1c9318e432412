// Arbitrary bytes read as each text format: GIMP, JASC, Paint.NET, hex
// list, sK1, Skencil, KDE, Windows themes, style sheets.
#include "foreign_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzForeign(data, size,
                {PaletteKind::Gimp, PaletteKind::Jasc, PaletteKind::PaintNet, PaletteKind::HexList,
                 PaletteKind::Sk1, PaletteKind::Skencil, PaletteKind::KdeColours,
                 PaletteKind::WindowsTheme, PaletteKind::StyleSheet});
    return 0;
}
