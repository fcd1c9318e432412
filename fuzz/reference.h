/*
 * Looks up one key in one section of an INI-style file and gives its value as bytes, or nothing
 * when the section or the key is not there. The lookup turns the file into 16-bit units, cuts them
 * into lines and walks these with a flag that tells whether the wanted section is open. Names are
 * trimmed of blanks and compared without regard to ASCII case. Nothing is kept between calls.
 */
#pragma once

// A plain reading of a profile file held whole in memory, written apart from
// the streaming reader so that the two can be compared.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace reference {

inline bool blank(char16_t c) {
    return c == u' ' || c == u'\t';
}

inline std::u16string trim(const std::u16string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// ASCII letters match in either case, other units must be equal. Each byte of b stands for one
// unit, so the byte 0xE4 matches U+00E4 but not U+00C4.
inline bool sameName(const std::u16string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = static_cast<unsigned char>(b[i]);
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

inline std::optional<QByteArray> read(const QByteArray& file, const std::string& section,
                                      const std::string& key) {
    std::u16string text;
    bool utf16 = false;
    if (file.startsWith("\xFF\xFE")) {
        utf16 = true;
        for (qsizetype i = 2; i + 1 < file.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(file[i]) |
                                          static_cast<unsigned char>(file[i + 1]) << 8);
    } else {
        // Without the UTF-16 mark each byte becomes one unit from 0 to 255 and is narrowed again
        // at the end, so the value's bytes come back unchanged.
        for (qsizetype i = file.startsWith("\xEF\xBB\xBF") ? 3 : 0; i < file.size(); ++i)
            text += static_cast<char16_t>(static_cast<unsigned char>(file[i]));
    }
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        // CR LF gives an extra empty line here, which the walk below skips.
        if (c == u'\r' || c == u'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    bool inSection = false;
    for (const std::u16string& raw : lines) {
        const std::u16string line = trim(raw);
        if (line.empty())
            continue;
        if (line[0] == u'[') {
            const auto close = line.find(u']');
            if (close == std::u16string::npos)
                continue;
            // The next closed header ends the search, even one that repeats the wanted name.
            if (inSection)
                return std::nullopt;
            inSection = sameName(trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (line[0] == u';' || !inSection)
            continue;
        const auto equals = line.find(u'=');
        if (equals == std::u16string::npos || !sameName(trim(line.substr(0, equals)), key))
            continue;
        std::u16string value = trim(line.substr(equals + 1));
        // Two units are needed, or a lone quote would count as its own partner. Blanks inside the
        // quotes stay.
        if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') &&
            value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        // The cut comes after the quotes are gone and counts UTF-16 units, not bytes of the UTF-8
        // result.
        value = value.substr(0, 2047);
        if (utf16)
            return QString::fromStdU16String(value).toUtf8();
        QByteArray bytes;
        for (char16_t c : value)
            bytes += static_cast<char>(c);
        return bytes;
    }
    return std::nullopt;
}

} // namespace reference
