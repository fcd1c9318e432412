#pragma once

#include "palette/foreignpalette.h"

#include <string>
#include <string_view>

// JSON as the palette readers take it in: through nlohmann's parser, in
// one pass, as events (no tree of the whole file is built: a palette needs
// a few fields of it), nested no deeper than a palette ever is.
namespace foreign {

// What a reader hears of a document, in its order. `depth` counts the
// containers around the value: the top level's own fields are at 1.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual void Key(int depth, std::string_view key) = 0;
    virtual void String(int depth, std::string_view value) = 0;
    virtual void Number(int depth, double value) = 0;
    // true, false and null: to the palettes, none is a value.
    virtual void Other(int depth) = 0;
    virtual void Open(int depth, bool array) = 0; // the container's own depth
    virtual void Close(int depth) = 0;
};

// Reads the document into the events; the reason when it is not whole
// JSON or nests too deep, else empty.
std::string ParseJson(PaletteBytes bytes, JsonEvents& events);

} // namespace foreign
