// Sketch's palettes (.sketchpalette): JSON. Below "compatibleVersion" 1.4
// "colors" lists hex strings ("#rrggbb", "#rrggbbaa"); from it, objects
// with "red", "green", "blue", "alpha" (0 to 1) and perhaps "name".
// Gradients and images are not colours.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"
#include "palette/jsonfront.h"

using namespace foreign;

namespace {

// An entry of "colors" as the file gives it; which form counts is known
// only with the version, which may come after.
struct Entry {
    std::string hex;
    bool object = false;
    double channels[4] = {-1, -1, -1, 1}; // red, green, blue, alpha; -1: none
    std::string name;
};

class SketchEvents : public JsonEvents {
public:
    std::vector<Entry> entries;
    std::string version = "2.0"; // none given: the newer form
    bool hasColours = false;
    bool topIsObject = false;

    void Key(int depth, std::string_view key) override { m_key[std::min(depth, 3)] = key; }
    void String(int depth, std::string_view value) override {
        if (depth == 1 && m_key[1] == "compatibleVersion")
            version = value;
        else if (inColours(depth))
            add().hex = value;
        else if (inEntry(depth) && m_key[3] == "name")
            entries.back().name = value;
    }
    void Number(int depth, double value) override {
        if (depth == 1 && m_key[1] == "compatibleVersion")
            version = std::to_string(value);
        else if (inColours(depth))
            add(); // neither form: counted, not a colour
        else if (inEntry(depth))
            for (int k = 0; k < 4; ++k)
                if (m_key[3] == kChannels[k])
                    entries.back().channels[k] = value;
    }
    void Other(int depth) override {
        if (inColours(depth))
            add();
    }
    void Open(int depth, bool array) override {
        if (depth == 1)
            topIsObject = !array;
        if (depth == 2 && array && m_key[1] == "colors")
            hasColours = m_inColours = true;
        else if (inColours(depth - 1)) {
            add().object = !array;
            m_inEntry = !array;
        }
    }
    void Close(int depth) override {
        if (depth == 2)
            m_inColours = false;
        if (depth == 3)
            m_inEntry = false;
    }

    bool tooMany = false;

private:
    // An entry more; past the bound none is kept (a file of nothing but
    // "0," would otherwise hold fifty times its size).
    Entry& add() {
        if (entries.size() > kForeignMostColours) {
            tooMany = true;
            m_spare = {};
            return m_spare;
        }
        return entries.emplace_back();
    }
    static constexpr std::string_view kChannels[4] = {"red", "green", "blue", "alpha"};
    bool inColours(int depth) const { return m_inColours && depth == 2; }
    bool inEntry(int depth) const { return m_inColours && m_inEntry && depth == 3; }
    std::string m_key[4];
    bool m_inColours = false;
    bool m_inEntry = false;
    Entry m_spare;
};

// "1.4" and on: objects; before it, hex strings.
bool hexListed(const std::string& version) {
    const std::size_t dot = version.find('.');
    const std::optional<long long> major = Integer(std::string_view(version).substr(0, dot));
    const std::optional<long long> minor =
        dot == std::string::npos ? 0 : Integer(std::string_view(version).substr(dot + 1, 1));
    return major && minor && (*major < 1 || (*major == 1 && *minor < 4));
}

} // namespace

ForeignRead ReadSketchPalette(PaletteBytes bytes) {
    SketchEvents events;
    if (const std::string reason = ParseJson(bytes, events); !reason.empty())
        return Refused(reason);
    if (events.tooMany)
        return Refused("zu groß");
    if (!events.topIsObject || !events.hasColours)
        return Broken("keine Sketch-Palette");
    const bool hex = hexListed(events.version);
    ForeignPalette palette;
    std::size_t seen = 0;
    for (const Entry& entry : events.entries) {
        ++seen;
        std::optional<ForeignColour> colour;
        if (hex && !entry.object && !entry.hex.empty()) {
            colour = HexColour(entry.hex, false);
        } else if (entry.object && entry.channels[0] >= 0 && entry.channels[1] >= 0 &&
                   entry.channels[2] >= 0) {
            colour = ColourOf(
                Rgb8{Unit(entry.channels[0]), Unit(entry.channels[1]), Unit(entry.channels[2])},
                entry.name);
            colour->alpha = Unit(entry.channels[3]);
        }
        if (!colour) {
            palette.Note(
                [&] { return "Farbe " + std::to_string(seen) + " übersprungen: kein Farbwert"; });
            continue;
        }
        palette.colours.push_back(std::move(*colour));
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    return Finished(std::move(palette));
}
