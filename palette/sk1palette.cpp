// sK1's palettes (.skp): "##sK1 palette", then a call a line:
// set_name('…'), set_columns(n), color(['RGB', [r, g, b], alpha, 'name'])
// (0 to 1; also 'CMYK' with four values, 'Gray' with one, 'SPOT' with an
// RGB and a CMYK list), palette_end(). The calls' arguments are Python
// literals: they are parsed as literals (strings, numbers, lists), never
// run.
#include "palette/foreignpalette.h"
#include "palette/foreignread.h"

#include <variant>

using namespace foreign;

namespace {

// A literal: a string, a number or a list of literals.
struct Literal {
    std::variant<std::string, double, std::vector<Literal>> value;
    const std::string* Text() const { return std::get_if<std::string>(&value); }
    const double* Value() const { return std::get_if<double>(&value); }
    const std::vector<Literal>* List() const { return std::get_if<std::vector<Literal>>(&value); }
};

constexpr int kDeepest = 8;

class LiteralParser {
public:
    explicit LiteralParser(std::string_view text) : m_text(text) {}

    std::optional<Literal> Parse(int depth = 0) {
        blanks();
        if (m_at >= m_text.size() || depth > kDeepest)
            return std::nullopt;
        const char c = m_text[m_at];
        if (c == '[')
            return list(depth);
        if (c == '\'' || c == '"')
            return string(c);
        if ((c == 'u' || c == 'b') && m_at + 1 < m_text.size() &&
            (m_text[m_at + 1] == '\'' || m_text[m_at + 1] == '"')) {
            ++m_at;
            return string(m_text[m_at]);
        }
        return number();
    }
    bool AtEnd() {
        blanks();
        return m_at == m_text.size();
    }

private:
    void blanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
    }
    std::optional<Literal> list(int depth) {
        ++m_at; // [
        std::vector<Literal> items;
        while (true) {
            blanks();
            if (m_at < m_text.size() && m_text[m_at] == ']') {
                ++m_at;
                return Literal{std::move(items)};
            }
            std::optional<Literal> item = Parse(depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
            blanks();
            if (m_at < m_text.size() && m_text[m_at] == ',')
                ++m_at;
            else if (m_at >= m_text.size() || m_text[m_at] != ']')
                return std::nullopt;
        }
    }
    std::optional<Literal> string(char quote) {
        ++m_at;
        std::string text;
        while (m_at < m_text.size() && m_text[m_at] != quote) {
            char c = m_text[m_at++];
            if (c == '\\' && m_at < m_text.size()) {
                c = m_text[m_at++];
                if (c == 'u' || c == 'x') {
                    const std::size_t digits = c == 'u' ? 4 : 2;
                    const std::optional<unsigned> code = m_at + digits <= m_text.size()
                                                             ? Hex(m_text.substr(m_at, digits))
                                                             : std::nullopt;
                    if (!code)
                        return std::nullopt;
                    m_at += digits;
                    AppendUtf8(text, *code);
                    continue;
                }
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            text += c;
        }
        if (m_at >= m_text.size())
            return std::nullopt;
        ++m_at;
        return Literal{std::move(text)};
    }
    std::optional<Literal> number() {
        const std::size_t start = m_at;
        const auto numeric = [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' ||
                   c == 'E';
        };
        while (m_at < m_text.size() && numeric(m_text[m_at]))
            ++m_at;
        const std::optional<double> value = Number(m_text.substr(start, m_at - start));
        if (!value)
            return std::nullopt;
        return Literal{*value};
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// The call's one argument ("name(argument)"), or nothing.
std::optional<Literal> argumentOf(std::string_view line, std::string_view call) {
    if (!line.starts_with(call) || !line.ends_with(')'))
        return std::nullopt;
    line = line.substr(call.size());
    line = Trimmed(line);
    if (!line.starts_with('('))
        return std::nullopt;
    LiteralParser parser(line.substr(1, line.size() - 2));
    std::optional<Literal> argument = parser.Parse();
    if (!argument || !parser.AtEnd())
        return std::nullopt;
    return argument;
}

std::optional<std::vector<double>> numbers(const Literal& literal) {
    const std::vector<Literal>* list = literal.List();
    if (!list)
        return std::nullopt;
    std::vector<double> values;
    for (const Literal& item : *list) {
        if (!item.Value())
            return std::nullopt;
        values.push_back(*item.Value());
    }
    return values;
}

// color([model, values, alpha, name]): the colour, or why not.
std::optional<ForeignColour> colourOf(const Literal& argument, std::string& why) {
    const std::vector<Literal>* parts = argument.List();
    if (!parts || parts->size() < 2 || !(*parts)[0].Text()) {
        why = "kein Farbwert";
        return std::nullopt;
    }
    const std::string& model = *(*parts)[0].Text();
    std::optional<std::vector<double>> v =
        model == "SPOT" && (*parts)[1].List() && !(*parts)[1].List()->empty()
            ? numbers((*parts)[1].List()->front())
            : numbers((*parts)[1]);
    const std::size_t need = model == "RGB" || model == "SPOT" ? 3 : model == "CMYK" ? 4 : 1;
    if (model != "RGB" && model != "SPOT" && model != "CMYK" && model != "Gray") {
        why = "unbekanntes Farbmodell " + model;
        return std::nullopt;
    }
    if (!v || v->size() < need) {
        why = "kein Farbwert";
        return std::nullopt;
    }
    const std::vector<double>& x = *v;
    const Rgb8 rgb = model == "CMYK"   ? RgbOfCmyk(x[0], x[1], x[2], x[3])
                     : model == "Gray" ? RgbOfGrey(x[0])
                                       : Rgb8{Unit(x[0]), Unit(x[1]), Unit(x[2])};
    ForeignColour colour = ColourOf(rgb);
    if (parts->size() > 2 && (*parts)[2].Value())
        colour.alpha = Unit(*(*parts)[2].Value());
    if (parts->size() > 3 && (*parts)[3].Text())
        colour.name = *(*parts)[3].Text();
    return colour;
}

} // namespace

ForeignRead ReadSk1Palette(PaletteBytes bytes) {
    const std::vector<std::string_view> lines = Lines(bytes);
    if (lines.empty() || !Trimmed(lines[0]).starts_with("##sK1 palette"))
        return Broken("keine sK1-Palette");
    ForeignPalette palette;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty() || line.starts_with('#') || line.starts_with("set_columns") ||
            line.starts_with("palette_") || line.starts_with("set_comments"))
            continue;
        if (line.starts_with("set_name")) {
            if (const std::optional<Literal> name = argumentOf(line, "set_name");
                name && name->Text())
                palette.name = *name->Text();
            continue;
        }
        std::string why = "kein Aufruf color(…)";
        const std::optional<Literal> argument = argumentOf(line, "color");
        const std::optional<ForeignColour> colour =
            argument ? colourOf(*argument, why) : std::nullopt;
        if (!colour) {
            palette.Note([&] { return LineNote(i + 1, why); });
            continue;
        }
        palette.colours.push_back(*colour);
        if (palette.colours.size() > kForeignMostColours)
            return Refused("zu groß");
    }
    return Finished(std::move(palette));
}
