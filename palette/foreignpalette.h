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
    std::vector<std::string> groups; // in the file's order (ASE)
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
// Farbmodell …", "zu groß").
struct ForeignRead {
    std::optional<ForeignPalette> palette;
    std::string reason;
};

inline constexpr std::size_t kForeignMostBytes = std::size_t(8) << 20;
inline constexpr std::size_t kForeignMostColours = 65536;

using PaletteBytes = std::span<const unsigned char>;

// The endings of the files that may hold a palette of another format, in
// lower case. Those of ordinary text (.txt, .hex) and .pal, which other
// programs use for other things too, say "palette" only with the file's
// content read as one.
std::span<const std::string_view> ForeignPaletteEndings();
// Whether the name ends (in any letter case) in one of those endings.
bool MayBeForeignPalette(std::string_view fileName);
// Whether the name's ending alone says "palette" (.gpl, .ase, .aco, .act).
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
