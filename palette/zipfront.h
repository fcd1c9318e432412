#pragma once

#include "palette/foreignpalette.h"

#include <string>
#include <string_view>
#include <vector>

// ZIP archives as the palette readers and writers take them: through
// libzip, in memory. Each entry taken is unpacked up to kForeignMostBytes
// and all of them together too, whatever sizes the archive claims: a small
// archive that unpacks past the bound is "zu groß" after that many bytes.
namespace foreign {

struct ZipEntry {
    std::string name;
    std::vector<unsigned char> bytes;
    bool stored = false; // written uncompressed (a mimetype entry)
};

struct ZipRead {
    bool whole = false;            // false: see reason
    std::string first;             // the first entry's name
    std::vector<ZipEntry> entries; // those asked for that are there, in that order
    std::string reason;
};
// The entries of those names, where they are.
ZipRead ReadZip(PaletteBytes bytes, std::initializer_list<std::string_view> wanted);

// An archive of the entries, in their order.
std::vector<unsigned char> WriteZip(const std::vector<ZipEntry>& entries);

} // namespace foreign
