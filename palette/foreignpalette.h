#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Palettes of other programs, read without Qt: each format a pure function
// from a file's bytes to the palette or the reason it cannot be read.
// Detection goes by content first, then by the name's ending.
enum class PaletteKind {
    Gimp,          // .gpl
    Jasc,          // .pal, "JASC-PAL"
    Riff,          // .pal, "RIFF" … "PAL "
    AdobeTable,    // .act
    AdobeSwatch,   // .aco
    AdobeExchange, // .ase
    PaintNet,      // .txt
    HexList,       // .hex
    ColourBook,    // .acb, "8BCB"
    LibreOffice,   // .soc (XML)
    Scribus,       // .xml, SCRIBUSCOLORS
    CorelXml,      // .xml, <palette>
    CorelBinary,   // .cpl
    Krita,         // .kpl (ZIP)
    Sk1,           // .skp
    Xara,          // .jcw
    Sketch,        // .sketchpalette (JSON)
    KdeColours,    // .colors
    Skencil,       // .spl
    WindowsTheme,  // .theme
    RawTable,      // .pal of 768 bytes
    StyleSheet,    // .css, .scss, .less
};

struct ForeignColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    std::string name; // UTF-8; empty where the format has none
    int group = -1;   // index into the palette's groups; -1 for none
    bool operator==(const ForeignColour&) const = default;
};

struct ForeignPalette {
    PaletteKind kind = PaletteKind::Gimp;
    std::string name; // the palette's own name, where the file gives one
    std::vector<ForeignColour> colours;
    std::vector<std::string> groups; // in the file's order (ASE, Krita, KDE)
    // What the reading passed over (a line with a value out of range, a
    // count that disagrees), in words: the first kMostNotes of them, and
    // how many there were in all. None when the file was whole.
    static constexpr std::size_t kMostNotes = 8;
    std::vector<std::string> notes;
    std::size_t noted = 0;
    // Counts a note; keeps its words, made only when kept.
    template <class Words> void Note(Words&& words) {
        if (notes.size() < kMostNotes)
            notes.emplace_back(std::forward<Words>(words)());
        ++noted;
    }
};

// A palette, or the reason there is none ("beschädigt: …", "unbekanntes
// Farbmodell …", "zu groß", kNoPalette).
struct ForeignRead {
    std::optional<ForeignPalette> palette;
    std::string reason;
};

// The reason of a file that is whole but holds no palette (a README among
// palettes, a style sheet without colour variables).
inline constexpr std::string_view kNoPalette = "keine Palette";

inline constexpr std::size_t kForeignMostBytes = std::size_t(8) << 20;
inline constexpr std::size_t kForeignMostColours = 65536;

using PaletteBytes = std::span<const unsigned char>;

// The endings of the files that may hold a palette of another format, in
// lower case. Those that other programs use for other things too (.txt,
// .hex, .pal, .xml, .theme, .css, .scss, .less) say "palette" only with
// the file's content read as one.
std::span<const std::string_view> ForeignPaletteEndings();
// Whether the name ends (in any letter case) in one of those endings.
bool MayBeForeignPalette(std::string_view fileName);
// Whether the name's ending alone says "palette" (.gpl, .ase, .acb, …).
bool EndingClaimsPalette(std::string_view fileName);
// A format's short mark, as a list shows it ("GPL", "ASE", …).
std::string_view KindMark(PaletteKind kind);

// The format of a file's bytes: by its content where it has a mark of its
// own, else by its name's ending; nothing for anything else (a .pal
// without either mark, any other ending).
std::optional<PaletteKind> DetectPaletteKind(PaletteBytes bytes, std::string_view fileName);
// Reads the file as that format, bounded: more than kForeignMostBytes or
// kForeignMostColours is "zu groß".
ForeignRead ReadForeignPalette(PaletteBytes bytes, std::string_view fileName);
ForeignRead ReadPaletteAs(PaletteKind kind, PaletteBytes bytes);

// One format each (palette/<format>palette.cpp).
ForeignRead ReadGimpPalette(PaletteBytes bytes);
ForeignRead ReadJascPalette(PaletteBytes bytes);
ForeignRead ReadRiffPalette(PaletteBytes bytes);
ForeignRead ReadAdobeTable(PaletteBytes bytes);
ForeignRead ReadAdobeSwatches(PaletteBytes bytes);
ForeignRead ReadAdobeExchange(PaletteBytes bytes);
ForeignRead ReadPaintNetPalette(PaletteBytes bytes);
ForeignRead ReadHexList(PaletteBytes bytes);
ForeignRead ReadColourBook(PaletteBytes bytes);
ForeignRead ReadLibreOfficePalette(PaletteBytes bytes);
ForeignRead ReadScribusColours(PaletteBytes bytes);
ForeignRead ReadCorelXmlPalette(PaletteBytes bytes);
ForeignRead ReadCorelPalette(PaletteBytes bytes);
ForeignRead ReadKritaPalette(PaletteBytes bytes);
ForeignRead ReadSk1Palette(PaletteBytes bytes);
ForeignRead ReadXaraPalette(PaletteBytes bytes);
ForeignRead ReadSketchPalette(PaletteBytes bytes);
ForeignRead ReadKdeColours(PaletteBytes bytes);
ForeignRead ReadSkencilPalette(PaletteBytes bytes);
ForeignRead ReadWindowsTheme(PaletteBytes bytes);
ForeignRead ReadRawTable(PaletteBytes bytes);
ForeignRead ReadStyleSheetColours(PaletteBytes bytes);
