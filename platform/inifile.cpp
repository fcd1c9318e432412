#include "platform/inifile.h"

#include "platform/exception.h"
#include "platform/intparse.h"
#include "platform/nativefile.h"

#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace {

constexpr int kEnd = -1;

bool isBlank(int unit) {
    return unit == ' ' || unit == '\t';
}
bool isLineEnd(int unit) {
    return unit == '\r' || unit == '\n';
}
int foldCase(int unit) {
    return (unit >= 'a' && unit <= 'z') ? unit - ('a' - 'A') : unit;
}
// Every unit compares as a non-negative number: bytes above 127 are no
// negative chars, whether they come from the file or from a name.
int unitOf(char c) {
    return static_cast<unsigned char>(c);
}
int unitOf(char16_t c) {
    return c;
}

// Reads the file in chunks, so that no line, however long, is held whole.
class ChunkReader {
public:
    explicit ChunkReader(NativeReadFile& file) : m_file(file) { refill(); }

    int byte() {
        if (m_pos < m_len)
            return static_cast<unsigned char>(m_data[m_pos++]);
        return refill() ? static_cast<unsigned char>(m_data[m_pos++]) : kEnd;
    }
    // Skips to the next CR or LF and returns it, or kEnd: long lines that
    // hold nothing wanted pass at the speed of a byte search.
    int skipToLineEnd() {
        for (;;) {
            for (std::size_t i = m_pos; i < m_len; ++i) {
                const char c = m_data[i];
                if (c == '\r' || c == '\n') {
                    m_pos = i + 1;
                    return c;
                }
            }
            if (!refill())
                return kEnd;
        }
    }
    bool startsWith(const char* prefix, std::size_t size) const {
        return m_len >= size && std::equal(prefix, prefix + size, m_data);
    }
    void skip(std::size_t count) { m_pos += count; }

private:
    bool refill() {
        const std::ptrdiff_t got = m_file.read(m_data, sizeof m_data);
        m_pos = 0;
        // A read error ends the file where it happened.
        m_len = got > 0 ? static_cast<std::size_t>(got) : 0;
        return m_len > 0;
    }

    NativeReadFile& m_file;
    char m_data[65536];
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
};

template <bool Utf16> class UnitSource {
public:
    explicit UnitSource(ChunkReader& reader) : m_reader(reader) {}
    int get() {
        const int low = m_reader.byte();
        if constexpr (!Utf16) {
            return low;
        } else {
            if (low == kEnd)
                return kEnd;
            const int high = m_reader.byte();
            return high == kEnd ? kEnd : (low | (high << 8)); // an odd last byte is no character
        }
    }
    int skipLine(int unit) {
        if (unit == kEnd || isLineEnd(unit))
            return unit;
        if constexpr (!Utf16) {
            return m_reader.skipToLineEnd();
        } else {
            while (unit != kEnd && !isLineEnd(unit))
                unit = get();
            return unit;
        }
    }

private:
    ChunkReader& m_reader;
};

// Compares a name as it streams past with the one looked up: blanks around
// it do not count, letter case of A to Z does not count.
class NameMatcher {
public:
    explicit NameMatcher(QByteArrayView wanted) : m_wanted(wanted) {}
    void add(int unit) {
        if (!isBlank(unit))
            m_trimmed = m_count + 1;
        if (m_count < m_wanted.size() && foldCase(unit) != foldCase(unitOf(m_wanted[m_count])))
            m_mismatch = true;
        ++m_count;
    }
    bool matches() const { return !m_mismatch && m_trimmed == m_wanted.size(); }

private:
    QByteArrayView m_wanted;
    qsizetype m_count = 0;
    qsizetype m_trimmed = 0;
    bool m_mismatch = false;
};

// Keeps just enough of a value to trim it, take off one pair of quotes and
// cut it to the longest value a read returns.
class ValueCollector {
public:
    void add(int unit) {
        if (m_head.size() < kHead)
            m_head.push_back(static_cast<char16_t>(unit));
        if (!isBlank(unit)) {
            m_trimmed = m_count + 1;
            m_lastUnit = unit;
        }
        ++m_count;
    }
    std::u16string result() const {
        std::size_t begin = 0;
        std::size_t end = m_trimmed;
        if (m_trimmed >= 2 && (m_head[0] == u'"' || m_head[0] == u'\'') &&
            m_head[0] == m_lastUnit) {
            begin = 1;
            end = m_trimmed - 1;
        }
        const std::size_t length =
            std::min<std::size_t>(end - begin, static_cast<std::size_t>(TIniFile::MaxValueLength));
        return m_head.substr(begin, length);
    }

private:
    static constexpr std::size_t kHead = TIniFile::MaxValueLength + 2;
    std::u16string m_head;
    std::size_t m_count = 0;
    std::size_t m_trimmed = 0;
    int m_lastUnit = 0;
};

// The first key of that name in the first section of that name.
template <class Source>
std::optional<std::u16string> findValue(Source& source, QByteArrayView section,
                                        QByteArrayView key) {
    bool inSection = false;
    int unit = source.get();
    for (;;) {
        while (isBlank(unit))
            unit = source.get();
        if (unit == kEnd)
            return std::nullopt;
        if (isLineEnd(unit)) {
            unit = source.get();
            continue;
        }
        if (unit == '[') {
            NameMatcher name(section);
            unit = source.get();
            while (isBlank(unit))
                unit = source.get();
            while (unit != kEnd && unit != ']' && !isLineEnd(unit)) {
                name.add(unit);
                unit = source.get();
            }
            if (unit == ']') {
                if (inSection)
                    return std::nullopt; // only the first section of that name counts
                inSection = name.matches();
            }
            unit = source.skipLine(unit);
            continue;
        }
        if (unit == ';' || !inSection) {
            unit = source.skipLine(unit);
            continue;
        }
        NameMatcher name(key);
        while (unit != kEnd && unit != '=' && !isLineEnd(unit)) {
            name.add(unit);
            unit = source.get();
        }
        if (unit != '=')
            continue; // a line without "=" holds no key
        if (!name.matches()) {
            unit = source.skipLine(unit);
            continue;
        }
        unit = source.get();
        while (isBlank(unit))
            unit = source.get();
        ValueCollector value;
        while (unit != kEnd && !isLineEnd(unit)) {
            value.add(unit);
            unit = source.get();
        }
        return value.result();
    }
}

QByteArray toBytes(const std::u16string& units, bool utf16) {
    if (utf16)
        return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toUtf8();
    QByteArray bytes(static_cast<qsizetype>(units.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < units.size(); ++i)
        bytes[static_cast<qsizetype>(i)] = static_cast<char>(units[i]);
    return bytes;
}

constexpr char kUtf16Bom[] = "\xFF\xFE";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

struct Line {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
};

template <class Unit> std::vector<Line> splitLines(const std::basic_string<Unit>& text) {
    std::vector<Line> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && !isLineEnd(text[j]))
            ++j;
        const std::size_t contentEnd = j;
        if (j < text.size())
            j += (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ? 2 : 1;
        lines.push_back({i, contentEnd, j});
        i = j;
    }
    return lines;
}

enum class LineKind { Other, Header, Key };

struct LineInfo {
    LineKind kind = LineKind::Other;
    bool matches = false;
    std::size_t valueBegin = 0; // just after "=" of a key line
    bool blank = true;
};

template <class Unit>
LineInfo classify(const std::basic_string<Unit>& text, const Line& line, QByteArrayView section,
                  QByteArrayView key) {
    LineInfo info;
    std::size_t i = line.begin;
    while (i < line.contentEnd && isBlank(text[i]))
        ++i;
    if (i == line.contentEnd)
        return info;
    info.blank = false;
    if (text[i] == '[') {
        NameMatcher name(section);
        std::size_t j = i + 1;
        while (j < line.contentEnd && isBlank(text[j]))
            ++j;
        while (j < line.contentEnd && text[j] != ']')
            name.add(unitOf(text[j++]));
        if (j < line.contentEnd) {
            info.kind = LineKind::Header;
            info.matches = name.matches();
        }
        return info;
    }
    if (text[i] == ';')
        return info;
    NameMatcher name(key);
    std::size_t j = i;
    while (j < line.contentEnd && text[j] != '=')
        name.add(unitOf(text[j++]));
    if (j < line.contentEnd) {
        info.kind = LineKind::Key;
        info.matches = name.matches();
        info.valueBegin = j + 1;
    }
    return info;
}

template <class Unit> std::basic_string<Unit> ascii(QByteArrayView text) {
    return std::basic_string<Unit>(text.begin(), text.end());
}

// A value that blanks or a pair of quotes would lose on reading gets
// quotes of its own, which the reading takes off again.
template <class Unit> std::basic_string<Unit> storedValue(const std::basic_string<Unit>& value) {
    const bool needsQuotes =
        !value.empty() && (isBlank(value.front()) || isBlank(value.back()) ||
                           (value.size() >= 2 && value.front() == value.back() &&
                            (value.front() == '"' || value.front() == '\'')));
    if (!needsQuotes)
        return value;
    return Unit('"') + value + Unit('"');
}

template <class Unit>
std::basic_string<Unit> updateText(std::basic_string<Unit> text, QByteArrayView section,
                                   QByteArrayView key, const std::basic_string<Unit>& value) {
    using String = std::basic_string<Unit>;
    const String lineEnd = ascii<Unit>("\r\n");
    const String stored = storedValue(value);
    const String keyLine = ascii<Unit>(key) + Unit('=') + stored;
    const auto lines = splitLines(text);

    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto info = classify(text, lines[i], section, key);
        if (info.kind == LineKind::Header && info.matches) {
            header = i;
            break;
        }
    }
    if (header == lines.size()) {
        if (!text.empty() && !isLineEnd(text.back()))
            text += lineEnd;
        text += Unit('[') + ascii<Unit>(section) + Unit(']') + lineEnd + keyLine + lineEnd;
        return text;
    }

    std::size_t lastFilled = header;
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        const auto info = classify(text, lines[i], section, key);
        if (info.kind == LineKind::Header)
            break;
        if (info.kind == LineKind::Key && info.matches) {
            // The key keeps its place and its spelling; only the value changes.
            text.replace(info.valueBegin, lines[i].contentEnd - info.valueBegin, stored);
            return text;
        }
        if (!info.blank)
            lastFilled = i;
    }
    const Line& after = lines[lastFilled];
    String insertion = keyLine + lineEnd;
    if (after.contentEnd == after.end)
        insertion = lineEnd + insertion; // the file's last line had no line end
    text.insert(after.end, insertion);
    return text;
}

} // namespace

QByteArray TIniFile::ReadString(QByteArrayView section, QByteArrayView key,
                                const QByteArray& fallback) const {
    NativeReadFile file(m_fileName);
    if (!file.isOpen())
        return fallback;
    ChunkReader reader(file);
    std::optional<std::u16string> value;
    bool utf16 = false;
    if (reader.startsWith(kUtf16Bom, 2)) {
        reader.skip(2);
        utf16 = true;
        UnitSource<true> source(reader);
        value = findValue(source, section, key);
    } else {
        if (reader.startsWith(kUtf8Bom, 3))
            reader.skip(3);
        UnitSource<false> source(reader);
        value = findValue(source, section, key);
    }
    return value ? toBytes(*value, utf16) : fallback;
}

std::int32_t TIniFile::ReadInteger(QByteArrayView section, QByteArrayView key,
                                   std::int32_t fallback) const {
    return StrToIntDef(ReadString(section, key, QByteArray()), fallback);
}

std::optional<QByteArray> IniUpdatedContent(const QByteArray& content, QByteArrayView section,
                                            QByteArrayView key, const QByteArray& value) {
    if (value.contains('\r') || value.contains('\n'))
        return std::nullopt;
    if (content.startsWith(kUtf16Bom)) {
        const QByteArray body = content.mid(2);
        std::u16string units(static_cast<std::size_t>(body.size() / 2), u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(body[2 * i]) |
                                             static_cast<unsigned char>(body[2 * i + 1]) << 8);
        const QString wide = QString::fromUtf8(value);
        const std::u16string updated = updateText(
            units, section, key, std::u16string(wide.utf16(), wide.utf16() + wide.size()));
        QByteArray result(kUtf16Bom, 2);
        result.reserve(2 + static_cast<qsizetype>(updated.size()) * 2 + 1);
        for (char16_t unit : updated) {
            result.append(static_cast<char>(unit & 0xFF));
            result.append(static_cast<char>(unit >> 8));
        }
        if (body.size() % 2 != 0)
            result.append(body.back()); // an odd last byte is no character; it stays
        return result;
    }
    const qsizetype bom = content.startsWith(kUtf8Bom) ? 3 : 0;
    const std::string updated =
        updateText(content.sliced(bom).toStdString(), section, key, value.toStdString());
    return content.left(bom) + QByteArray::fromStdString(updated);
}

void TIniFile::WriteString(QByteArrayView section, QByteArrayView key, const QByteArray& value) {
    const auto fail = [this] {
        return EIniFileException(QStringLiteral("In %1 kann nicht geschrieben werden")
                                     .arg(QFile::decodeName(m_fileName)));
    };
    QByteArray content;
    if (TargetExists(m_fileName)) {
        // A file that cannot be read whole is not written: what it holds
        // would be lost.
        std::optional<QByteArray> old = ReadWholeFile(m_fileName);
        if (!old)
            throw fail();
        content = std::move(*old);
    }
    const std::optional<QByteArray> updated = IniUpdatedContent(content, section, key, value);
    if (!updated || !ReplaceFileAtomically(m_fileName, *updated))
        throw fail();
}
