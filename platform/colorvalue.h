#pragma once

#include <cstdint>

// A colour as the palette files store it: red in bits 0-7, green in 8-15,
// blue in 16-23. A negative value names a system colour of the desktop by
// its low byte; a non-negative value with a non-zero top byte is carried
// along unchanged. Without Qt: the file manager's thumbnail plugin builds
// this with another major version of it.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0xFF000000u | static_cast<std::uint32_t>(index & 0xFF));
}
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clWindowText = SystemColor(8);

// A negative colour becomes the desktop's current colour of the system
// element its low byte names (black for an index that names none); every
// other value comes back unchanged. The program's is the desktop's
// (platform/color.cpp); the thumbnails' a fixed scheme.
TColor ColorToRGB(TColor color);
