#pragma once

#include "palette/foreignpalette.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// JSON as the palette readers take it in: through nlohmann's parser, in
// one pass, nested no deeper than a palette ever is.
namespace foreign {

struct JsonRead {
    std::optional<nlohmann::json> value; // none with a reason
    std::string reason;
};
JsonRead ParseJson(PaletteBytes bytes);

} // namespace foreign
