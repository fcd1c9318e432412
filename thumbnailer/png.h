#pragma once

#include "thumbnailer/thumbnail.h"

#include <string>
#include <string_view>

// The picture as a PNG file's bytes (8-bit RGBA, zlib at its fastest level:
// mostly flat colour, made once for the cache).
std::string PngBytes(const Picture& picture);

// Writes the bytes in one step (a temporary file beside it, renamed into
// place), or into the empty file a thumbnail service made for it; false
// when it could not, leaving no picture behind.
bool WriteFileAtomically(std::string_view bytes, const char* path);
