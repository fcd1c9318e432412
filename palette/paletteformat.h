#pragma once

#include "palette/foreignpalette.h"
#include "palette/palette.h"

#include <QByteArray>

#include <cstdint>

// Reads the file once and takes every slot's keys from that one reading, so
// that a file being written never shows old and new slots together; each key
// is found as the profile file's reading finds it. "Farbe" + n counts only
// when "FarbeGes" + n is not 0. A missing key, a value that does not parse
// and a file that cannot be read all count as 0.
Palette ReadPalette(const QByteArray& path);
// The same from a file opened for reading at its start, of about `size`
// bytes: one read for a palette of usual size.
Palette PaletteOfOpenFile(int fd, std::int64_t size, const QByteArray& path);
// A palette of another program's format from a file opened for reading at
// its start, of about `size` bytes, named `fileName` (its ending counts
// where its content has no mark): bounded, one byte past the bound read to
// tell "zu groß".
ForeignRead ForeignPaletteOfOpenFile(int fd, std::int64_t size, QByteArrayView fileName);
// The same from a palette file's bytes already read.
inline Palette PaletteOf(QByteArrayView content) {
    return PaletteOfBytes(std::string_view(content.data(), std::size_t(content.size())));
}

// The same through the profile file's reading (TIniFile), key by key: the
// measure the pass above is held to, and the reading of a file too large to
// hold whole.
Palette ReadPaletteByProfile(const QByteArray& path);
Palette PaletteByProfileReading(QByteArrayView content);
