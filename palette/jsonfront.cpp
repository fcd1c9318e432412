#include "palette/jsonfront.h"

namespace foreign {

namespace {

// Palettes nest some four levels; far more is no palette, and is not held.
constexpr int kDeepest = 64;

struct TooDeep {};

} // namespace

JsonRead ParseJson(PaletteBytes bytes) {
    const auto guard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kDeepest)
            throw TooDeep{};
        return true;
    };
    try {
        nlohmann::json value =
            nlohmann::json::parse(bytes.begin(), bytes.end(), guard, /*allow_exceptions=*/false);
        if (value.is_discarded())
            return {std::nullopt, "beschädigt: kein lesbares JSON"};
        return {std::move(value), {}};
    } catch (const TooDeep&) {
        return {std::nullopt, "beschädigt: zu tief verschachtelt"};
    }
}

} // namespace foreign
