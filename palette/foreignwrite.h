#pragma once

#include "palette/foreignpalette.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A palette written in another program's format, as that program writes
// it: the bytes of the whole file. The colours' names go where the format
// keeps names (ASE, ACO's second section, GIMP); alpha where it keeps
// alpha (Paint.NET), else the colours are written opaque.
// The formats' own limits: a name of ASE (and ACO's names) is cut to this
// many UTF-16 units; ACO counts its colours in 16 bits; Paint.NET reads
// 96 colours, and drops the rest of a longer file.
inline constexpr std::size_t kMostNameUnits = 65534;
inline constexpr std::size_t kAdobeSwatchesMostColours = 65535;
inline constexpr std::size_t kPaintNetMostColours = 96;

// What stands in the way of writing the palette in that format (its own
// limit), in words; nothing when it fits.
std::optional<std::string> WriteRefusal(PaletteKind kind, const ForeignPalette& palette);
// What that format's readers drop of such a file, in words; nothing when
// they take it whole.
std::optional<std::string> WriteLoss(PaletteKind kind, const ForeignPalette& palette);

std::vector<unsigned char> WriteGimpPalette(const ForeignPalette& palette);
std::vector<unsigned char> WriteAdobeExchange(const ForeignPalette& palette);
std::vector<unsigned char> WriteAdobeSwatches(const ForeignPalette& palette);
std::vector<unsigned char> WriteJascPalette(const ForeignPalette& palette);
std::vector<unsigned char> WriteHexList(const ForeignPalette& palette);
std::vector<unsigned char> WritePaintNetPalette(const ForeignPalette& palette);
// LibreOffice's colour table (.soc), as its palette folder takes it.
std::vector<unsigned char> WriteLibreOfficePalette(const ForeignPalette& palette);
// Scribus's colour set (.xml); names made unique, as Scribus needs them.
std::vector<unsigned char> WriteScribusColours(const ForeignPalette& palette);
// Krita's palette (.kpl): the archive with its type first, uncompressed.
std::vector<unsigned char> WriteKritaPalette(const ForeignPalette& palette);

// A colour as "#rrggbb".
std::string HexOf(const ForeignColour& colour);
// The colours' names, each once: an empty one as its value, one given
// before with " 2", " 3", … after it.
std::vector<std::string> UniqueNames(const ForeignPalette& palette);
