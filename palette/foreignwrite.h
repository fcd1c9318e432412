#pragma once

#include "palette/foreignpalette.h"

#include <string>
#include <string_view>
#include <vector>

// A palette written in another program's format, as that program writes
// it: the bytes of the whole file. The colours' names go where the format
// keeps names (ASE, ACO's second section, GIMP); alpha where it keeps
// alpha (Paint.NET), else the colours are written opaque.
std::vector<unsigned char> WriteGimpPalette(const ForeignPalette& palette);
std::vector<unsigned char> WriteAdobeExchange(const ForeignPalette& palette);
std::vector<unsigned char> WriteAdobeSwatches(const ForeignPalette& palette);
std::vector<unsigned char> WriteJascPalette(const ForeignPalette& palette);
std::vector<unsigned char> WriteHexList(const ForeignPalette& palette);
std::vector<unsigned char> WritePaintNetPalette(const ForeignPalette& palette);
