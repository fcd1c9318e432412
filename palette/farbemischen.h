#pragma once

#include "platform/colorvalue.h"

#include <cstdint>

// Moves each channel of the resolved colour the given percentage of the way
// toward white (percent > 0) or black (percent <= 0), capped at 100 %. The
// top byte of the resolved colour is carried over.
TColor FarbeMischen(TColor colour, std::int32_t percent);
