#pragma once

#include <cstdint>
#include <string_view>

// The run-time library's integer syntax: blanks (code 32 only), at most one
// sign, then a decimal numeral or a hexadecimal one after "$", "x", "X", "0x"
// or "0X", and nothing else. Decimal must fit a signed 32-bit value;
// hexadecimal takes up to eight significant digits as a two's-complement
// pattern, which a "-" negates modulo 2^32. Without Qt: the thumbnails
// read palettes with it wherever they are drawn.
bool TryStrToInt32(std::string_view text, std::int32_t& value);

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);
