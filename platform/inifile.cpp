#include "platform/inifile.h"

#include "platform/exception.h"
#include "platform/intparse.h"
#include "platform/nativefile.h"
#include "platform/systemerror.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kEnd = -1;
constexpr char kUtf16Bom[] = "\xFF\xFE";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool isBlank(int unit) {
    return unit == ' ' || unit == '\t';
}
bool isLineEnd(int unit) {
    return unit == '\r' || unit == '\n';
}
int foldCase(int unit) {
    return (unit >= 'a' && unit <= 'z') ? unit - ('a' - 'A') : unit;
}

// The bytes of a file read in chunks, so that no line, however long, is held
// whole; or of a text already in memory. Positions count bytes from the start.
class ByteSource {
public:
    explicit ByteSource(NativeReadFile& file) : m_file(&file), m_data(m_chunk) { refill(); }
    explicit ByteSource(QByteArrayView bytes)
        : m_data(bytes.data()), m_len(static_cast<std::size_t>(bytes.size())) {}
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    int byte() {
        if (m_pos < m_len || refill())
            return static_cast<unsigned char>(m_data[m_pos++]);
        return kEnd;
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
            m_pos = m_len;
            if (!refill())
                return kEnd;
        }
    }
    // Takes the prefix off when the text starts with it.
    bool skipPrefix(QByteArrayView prefix) {
        const auto size = static_cast<std::size_t>(prefix.size());
        if (m_pos != 0 || m_len < size || QByteArrayView(m_data, prefix.size()) != prefix)
            return false;
        m_pos = size;
        return true;
    }
    std::size_t position() const { return m_base + m_pos; }

private:
    bool refill() {
        if (m_file == nullptr)
            return false;
        const std::ptrdiff_t got = m_file->read(m_chunk, sizeof m_chunk);
        m_base += m_len;
        m_pos = 0;
        // A read error ends the file where it happened.
        m_len = got > 0 ? static_cast<std::size_t>(got) : 0;
        return m_len > 0;
    }

    NativeReadFile* m_file = nullptr;
    const char* m_data;
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    std::size_t m_base = 0;
    char m_chunk[65536];
};

// Takes off a byte-order mark: true for UTF-16LE, whose units are two bytes;
// a UTF-8 mark is skipped and the text read as bytes.
bool takeByteOrderMark(ByteSource& bytes) {
    if (bytes.skipPrefix(kUtf16Bom))
        return true;
    bytes.skipPrefix(kUtf8Bom);
    return false;
}

// The text's units: bytes, or UTF-16LE code units, the one place where they
// are decoded. An odd last byte of a UTF-16LE text is no character.
template <bool Utf16> class UnitSource {
public:
    explicit UnitSource(ByteSource& bytes) : m_bytes(bytes) {}
    int get() {
        if constexpr (!Utf16) {
            return m_bytes.byte();
        } else {
            const std::size_t start = m_bytes.position();
            const int low = m_bytes.byte();
            const int high = low == kEnd ? kEnd : m_bytes.byte();
            if (high == kEnd) {
                m_end = start; // the text ends before an odd last byte
                return kEnd;
            }
            return low | (high << 8);
        }
    }
    // The line end that ends the line, or kEnd.
    int skipLine() {
        if constexpr (!Utf16) {
            return m_bytes.skipToLineEnd();
        } else {
            int unit = get();
            while (unit != kEnd && !isLineEnd(unit))
                unit = get();
            return unit;
        }
    }
    // Where the next unit starts, or where the text ended.
    std::size_t position() const { return m_end != kNowhere ? m_end : m_bytes.position(); }
    static constexpr std::size_t UnitSize = Utf16 ? 2 : 1;

private:
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
    ByteSource& m_bytes;
    std::size_t m_end = kNowhere;
};

// Compares a name as it streams past with the one looked up: blanks around
// it do not count, letter case of A to Z does not count, and every unit
// compares as a non-negative number, bytes above 127 included.
class NameMatcher {
public:
    explicit NameMatcher(QByteArrayView wanted) : m_wanted(wanted) {}
    void add(int unit) {
        if (!isBlank(unit)) {
            m_trimmed = m_count + 1;
            if (m_trimmed > m_wanted.size())
                m_mismatch = true;
        }
        if (m_count < m_wanted.size() &&
            foldCase(unit) != foldCase(static_cast<unsigned char>(m_wanted[m_count])))
            m_mismatch = true;
        ++m_count;
    }
    bool matches() const { return !m_mismatch && m_trimmed == m_wanted.size(); }
    // No unit that may follow can make the name match any more.
    bool lost() const { return m_mismatch; }

private:
    QByteArrayView m_wanted;
    qsizetype m_count = 0;
    qsizetype m_trimmed = 0;
    bool m_mismatch = false;
};

// Compares a key name as it streams past with the names looked up, by one
// look-up of the whole name: a section of thousands of keys read for
// thousands of names stays linear. Blanks around the name and letter case
// of A to Z do not count; every unit compares as a non-negative number.
class KeyMatcher {
public:
    explicit KeyMatcher(std::span<const QByteArrayView> wanted) {
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            std::u16string name;
            for (const char byte : wanted[i])
                name.push_back(static_cast<char16_t>(foldCase(static_cast<unsigned char>(byte))));
            m_longest = std::max(m_longest, name.size());
            m_names[std::move(name)].push_back(i);
        }
    }
    void start() {
        m_name.clear(); // keeps its room: no allocation per line
        m_count = 0;
        m_trimmed = 0;
    }
    void add(int unit) {
        if (!isBlank(unit))
            m_trimmed = m_count + 1;
        if (m_count < m_longest)
            m_name.push_back(static_cast<char16_t>(foldCase(unit)));
        ++m_count;
    }
    // No unit that may follow can make the name match any more.
    bool lost() const { return m_trimmed > m_longest; }
    // The names looked up that the key matches, in the order asked; the
    // first of them, or -1.
    const std::vector<std::size_t>& matching() {
        static const std::vector<std::size_t> none;
        if (lost())
            return none;
        m_name.resize(m_trimmed);
        const auto found = m_names.find(m_name);
        return found != m_names.end() ? found->second : none;
    }
    int matched() {
        const std::vector<std::size_t>& names = matching();
        return names.empty() ? -1 : static_cast<int>(names.front());
    }

private:
    std::unordered_map<std::u16string, std::vector<std::size_t>> m_names;
    std::size_t m_longest = 0;
    std::u16string m_name;
    std::size_t m_count = 0;
    std::size_t m_trimmed = 0;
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

// One line of a profile file, as reading and writing both see it. Offsets
// count bytes from the start of the file.
struct Line {
    enum class Kind {
        Blank,   // nothing but blanks
        Comment, // starts with ";"
        Header,  // "[name]": a section starts
        Key,     // "name=value" whose name is a key looked for
        Other,   // anything else, keys of other names included
    };
    Kind kind = Kind::Blank;
    bool matches = false;       // a header that names the section looked for
    int key = -1;               // which key looked for a key line names
    std::size_t valueBegin = 0; // a key's value starts after its "="
    std::size_t contentEnd = 0; // where the line end starts
    std::size_t end = 0;        // after the line end: CR, LF or CR LF
    bool hasLineEnd() const { return contentEnd != end; }
};

// Reads a text line by line; lines end at CR, LF or CR LF. Offsets are kept
// only where a write needs them; a read goes without.
template <class Source, bool Offsets> class LineScanner {
public:
    explicit LineScanner(Source& source) : m_source(source) { advance(); }
    bool atEnd() const { return m_unit == kEnd; }
    std::size_t position() const { return m_pos; }

    // The next line. Keys are looked for only when wanted (inside the
    // section); their value goes to value when one is given.
    Line next(QByteArrayView section, KeyMatcher& keys, bool keysWanted,
              ValueCollector* value = nullptr) {
        Line line;
        skipBlanks();
        if (m_unit == kEnd || isLineEnd(m_unit)) {
            line.kind = Line::Kind::Blank;
        } else if (m_unit == '[') {
            NameMatcher name(section);
            advance();
            skipBlanks();
            while (m_unit != kEnd && m_unit != ']' && !isLineEnd(m_unit)) {
                name.add(m_unit);
                advance();
            }
            // A "[" without "]" starts no section.
            line.kind = m_unit == ']' ? Line::Kind::Header : Line::Kind::Other;
            line.matches = name.matches();
            skipRest();
        } else if (m_unit == ';') {
            line.kind = Line::Kind::Comment;
            skipRest();
        } else if (!keysWanted) {
            line.kind = Line::Kind::Other;
            skipRest();
        } else {
            keys.start();
            while (m_unit != kEnd && m_unit != '=' && !isLineEnd(m_unit) && !keys.lost()) {
                keys.add(m_unit);
                advance();
            }
            if (m_unit == '=' && (line.key = keys.matched()) >= 0) {
                line.kind = Line::Kind::Key;
                advance();
                line.valueBegin = m_pos;
                if (value != nullptr) {
                    skipBlanks();
                    while (m_unit != kEnd && !isLineEnd(m_unit)) {
                        value->add(m_unit);
                        advance();
                    }
                    // The value is all a read wants: nothing past it is read.
                    line.contentEnd = line.end = m_pos;
                    return line;
                }
            } else {
                line.kind = Line::Kind::Other;
            }
            skipRest();
        }
        line.contentEnd = m_pos;
        if (m_unit == '\r') {
            advance();
            if (m_unit == '\n')
                advance();
        } else if (m_unit == '\n') {
            advance();
        }
        line.end = m_pos;
        return line;
    }

private:
    void advance() {
        if constexpr (Offsets)
            m_pos = m_source.position();
        m_unit = m_source.get();
    }
    void skipBlanks() {
        while (isBlank(m_unit))
            advance();
    }
    // To the line's end, which becomes the current unit.
    void skipRest() {
        if (m_unit == kEnd || isLineEnd(m_unit))
            return;
        m_unit = m_source.skipLine();
        if constexpr (Offsets)
            m_pos = m_source.position() - (m_unit == kEnd ? 0 : Source::UnitSize);
    }

    Source& m_source;
    int m_unit = kEnd;
    std::size_t m_pos = 0; // where the current unit starts
};

// For each key, the first key of that name in the first section of that
// name; one pass, ending once every key is found.
template <bool Utf16>
std::vector<std::optional<std::u16string>> findValues(ByteSource& bytes, QByteArrayView section,
                                                      std::span<const QByteArrayView> keys) {
    UnitSource<Utf16> units(bytes);
    LineScanner<UnitSource<Utf16>, false> scanner(units);
    KeyMatcher matcher(keys);
    std::vector<std::optional<std::u16string>> values(keys.size());
    std::size_t missing = keys.size();
    bool inSection = false;
    while (!scanner.atEnd() && missing > 0) {
        ValueCollector value; // filled by a key line
        const Line line = scanner.next(section, matcher, inSection, &value);
        if (line.kind == Line::Kind::Header) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = line.matches;
        } else if (line.kind == Line::Kind::Key) {
            // Every key looked up under this name, each once: the first wins.
            for (const std::size_t i : matcher.matching()) {
                if (!values[i]) {
                    values[i] = value.result();
                    --missing;
                }
            }
        }
    }
    return values;
}

// A byte that is no part of valid UTF-8 travels through a UTF-16LE file as
// the lone code unit 0xDC00 + byte, which no valid text holds, and comes back
// as that byte: a folder name in Latin-1 survives a save and a read.
constexpr char16_t kEscapeBase = 0xDC00;

void appendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

QByteArray toBytes(const std::u16string& units, bool utf16) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(units.size()));
    if (!utf16) {
        for (const char16_t unit : units)
            bytes += static_cast<char>(unit);
        return bytes;
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            appendUtf8(bytes,
                       0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (unit >= 0xD800 && unit < 0xE000) {
            appendUtf8(bytes, 0xFFFD); // a lone surrogate of someone else's
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

// The length of the valid UTF-8 sequence at the start of bytes, 0 when the
// first byte starts none; its code point goes to code.
int utf8Sequence(QByteArrayView bytes, char32_t& code) {
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    code = lead;
    if (lead < 0x80)
        return 1;
    int length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (at(i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code < 0xE000;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

// UTF-8 to UTF-16LE bytes; each byte that is no valid UTF-8 escaped.
QByteArray toUtf16Le(const QByteArray& utf8) {
    QByteArray wide;
    wide.reserve(utf8.size() * 2);
    const auto unit = [&wide](char16_t u) {
        wide.append(static_cast<char>(u & 0xFF));
        wide.append(static_cast<char>(u >> 8));
    };
    for (qsizetype i = 0; i < utf8.size();) {
        char32_t code = 0;
        const int length = utf8Sequence(QByteArrayView(utf8).sliced(i), code);
        if (length == 0) {
            unit(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(utf8[i])));
            ++i;
        } else if (code >= 0x10000) {
            unit(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            unit(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            i += length;
        } else {
            unit(static_cast<char16_t>(code)); // a byte-order mark inside stays too
            i += length;
        }
    }
    return wide;
}

// Text in the file's own units. Names go unit for byte, as reading compares
// them; a value's UTF-8 becomes UTF-16 in a UTF-16LE file.
class Encoder {
public:
    explicit Encoder(bool utf16) : m_utf16(utf16) {}
    QByteArray name(QByteArrayView bytes) const {
        if (!m_utf16)
            return bytes.toByteArray();
        QByteArray wide;
        wide.reserve(bytes.size() * 2);
        for (char c : bytes) {
            wide.append(c);
            wide.append('\0');
        }
        return wide;
    }
    QByteArray value(const QByteArray& utf8) const { return m_utf16 ? toUtf16Le(utf8) : utf8; }

private:
    bool m_utf16;
};

// A value that blanks or a pair of quotes would lose on reading gets quotes
// of its own, which the reading takes off again.
QByteArray storedValue(const QByteArray& value) {
    const bool needsQuotes =
        !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()) ||
                             (value.size() >= 2 && value.front() == value.back() &&
                              (value.front() == '"' || value.front() == '\'')));
    return needsQuotes ? '"' + value + '"' : value;
}

template <bool Utf16>
QByteArray updateText(QByteArray content, ByteSource& bytes, QByteArrayView section,
                      QByteArrayView key, const QByteArray& value) {
    const Encoder encode(Utf16);
    const QByteArray lineEnd = encode.name("\r\n");
    const QByteArray stored = encode.value(storedValue(value));
    const QByteArray keyLine = encode.name(key) + encode.name("=") + stored + lineEnd;

    UnitSource<Utf16> units(bytes);
    LineScanner<UnitSource<Utf16>, true> scanner(units);
    KeyMatcher keys(std::span<const QByteArrayView>(&key, 1));
    bool inSection = false;
    std::optional<Line> lastFilled; // the header or the section's last line with something on it
    std::optional<Line> last;
    while (!scanner.atEnd()) {
        const Line line = scanner.next(section, keys, inSection);
        last = line;
        if (line.kind == Line::Kind::Header) {
            if (inSection)
                break;
            inSection = line.matches;
        } else if (inSection && line.kind == Line::Kind::Key) {
            // The key keeps its place and its spelling; only the value changes.
            content.replace(static_cast<qsizetype>(line.valueBegin),
                            static_cast<qsizetype>(line.contentEnd - line.valueBegin), stored);
            return content;
        }
        if (inSection && line.kind != Line::Kind::Blank)
            lastFilled = line;
    }
    if (!lastFilled) {
        // A new section at the end, after the last whole unit.
        QByteArray addition;
        if (last && !last->hasLineEnd())
            addition = lineEnd;
        addition += encode.name("[") + encode.name(section) + encode.name("]") + lineEnd + keyLine;
        content.insert(static_cast<qsizetype>(scanner.position()), addition);
        return content;
    }
    // A new key after the section's last line with something on it.
    QByteArray addition = keyLine;
    if (!lastFilled->hasLineEnd())
        addition.prepend(lineEnd); // the file's last line had no line end
    content.insert(static_cast<qsizetype>(lastFilled->end), addition);
    return content;
}

} // namespace

QByteArray TIniFile::ReadString(QByteArrayView section, QByteArrayView key,
                                const QByteArray& fallback) const {
    const std::vector<std::optional<QByteArray>> values = ReadStrings(section, std::span(&key, 1));
    return values.front().value_or(fallback);
}

namespace {

std::vector<std::optional<QByteArray>> valuesOf(ByteSource& bytes, QByteArrayView section,
                                                std::span<const QByteArrayView> keys) {
    std::vector<std::optional<QByteArray>> result(keys.size());
    const bool utf16 = takeByteOrderMark(bytes);
    const auto values =
        utf16 ? findValues<true>(bytes, section, keys) : findValues<false>(bytes, section, keys);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i])
            result[i] = toBytes(*values[i], utf16);
    return result;
}

} // namespace

std::vector<std::optional<QByteArray>>
TIniFile::ReadStrings(QByteArrayView section, std::span<const QByteArrayView> keys) const {
    NativeReadFile file(m_fileName);
    if (!file.isOpen())
        return std::vector<std::optional<QByteArray>>(keys.size());
    ByteSource bytes(file);
    return valuesOf(bytes, section, keys);
}

std::vector<std::optional<QByteArray>>
TIniFile::ReadStringsOf(QByteArrayView content, QByteArrayView section,
                        std::span<const QByteArrayView> keys) {
    ByteSource bytes(content);
    return valuesOf(bytes, section, keys);
}

std::int32_t TIniFile::ReadInteger(QByteArrayView section, QByteArrayView key,
                                   std::int32_t fallback) const {
    const QByteArray value = ReadString(section, key, QByteArray());
    return StrToIntDef(std::string_view(value.constData(), std::size_t(value.size())), fallback);
}

std::optional<QByteArray> IniUpdatedContent(const QByteArray& content, QByteArrayView section,
                                            QByteArrayView key, const QByteArray& value) {
    if (value.contains('\r') || value.contains('\n'))
        return std::nullopt;
    // The scan reads the old content; the update splices a copy of it.
    ByteSource bytes{QByteArrayView(content)};
    return takeByteOrderMark(bytes) ? updateText<true>(content, bytes, section, key, value)
                                    : updateText<false>(content, bytes, section, key, value);
}

void TIniFile::WriteString(QByteArrayView section, QByteArrayView key, const QByteArray& value) {
    const auto fail = [this](const QString& reason) {
        return EIniFileException(QStringLiteral("In %1 kann nicht geschrieben werden")
                                     .arg(QFile::decodeName(m_fileName)),
                                 reason);
    };
    QByteArray content;
    if (TargetExists(m_fileName)) {
        // A file that cannot be read whole is not written: what it holds
        // would be lost.
        if (FolderExists(m_fileName))
            throw fail(SystemErrorText(EISDIR));
        errno = 0;
        std::optional<QByteArray> old = ReadWholeFile(m_fileName);
        if (!old)
            throw fail(errno != 0 ? SystemErrorText(errno)
                                  : QStringLiteral("Keine gewöhnliche Datei"));
        content = std::move(*old);
    }
    const std::optional<QByteArray> updated = IniUpdatedContent(content, section, key, value);
    if (!updated)
        throw fail(QStringLiteral("Der Wert enthält einen Zeilenumbruch"));
    if (const int error = ReplaceFileAtomically(m_fileName, *updated); error != 0)
        throw fail(SystemErrorText(error));
}
