// Arbitrary existing file bytes, then a write of a key: the key reads back
// as the value, and every other line is still there, in its order.
#include "fuzz_support.h"
#include "platform/inifile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

namespace {

struct Line {
    QByteArray content;
    QByteArray end;
};

// Lines in units of one byte, or of two for a UTF-16LE file.
std::vector<Line> linesOf(const QByteArray& file) {
    const bool utf16 = file.startsWith("\xFF\xFE");
    const int unit = utf16 ? 2 : 1;
    const qsizetype start = utf16 ? 2 : (file.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    const auto at = [&](qsizetype i) -> char16_t {
        return utf16 ? char16_t(static_cast<unsigned char>(file[i]) |
                                static_cast<unsigned char>(file[i + 1]) << 8)
                     : char16_t(static_cast<unsigned char>(file[i]));
    };
    std::vector<Line> lines;
    qsizetype i = start;
    const qsizetype limit = file.size() - (file.size() - start) % unit;
    while (i < limit) {
        qsizetype j = i;
        while (j < limit && at(j) != u'\r' && at(j) != u'\n')
            j += unit;
        Line line{file.mid(i, j - i), {}};
        if (j < limit) {
            const qsizetype endLength =
                (at(j) == u'\r' && j + unit < limit && at(j + unit) == u'\n') ? 2 * unit : unit;
            line.end = file.mid(j, endLength);
            j += endLength;
        }
        lines.push_back(line);
        i = j;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = nameFrom(input.ConsumeRandomLengthString(8));
    const std::string key = nameFrom(input.ConsumeRandomLengthString(8));
    const std::string rawValue = input.ConsumeRandomLengthString(64);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray before(rest.data(), static_cast<qsizetype>(rest.size()));
    const QByteArray value(rawValue.data(), static_cast<qsizetype>(rawValue.size()));

    const std::optional<QByteArray> after =
        IniUpdatedContent(before, section.c_str(), key.c_str(), value);
    if (value.contains('\r') || value.contains('\n')) {
        if (after)
            std::abort(); // a line break must be refused
        return 0;
    }
    if (!after)
        std::abort();

    // Any value reads back as its bytes, in a UTF-16LE file too.
    writeScratch(*after);
    if (TIniFile(scratchFile()).ReadString(section.c_str(), key.c_str(), "\x01") != value)
        std::abort();

    // Every old line but the key's own is there in its order: the new file
    // is the old one with at most one line replaced and lines added. Only a
    // last line without a line end may have gained one.
    const std::vector<Line> old = linesOf(before);
    const std::vector<Line> now = linesOf(*after);
    const auto same = [&](std::size_t i, std::size_t k) {
        const bool lastWithoutEnd = i + 1 == old.size() && old[i].end.isEmpty();
        return old[i].content == now[k].content && (old[i].end == now[k].end || lastWithoutEnd);
    };
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && same(prefix, prefix))
        ++prefix;
    std::size_t suffix = 0;
    while (prefix + suffix < old.size() && prefix + suffix < now.size() &&
           same(old.size() - 1 - suffix, now.size() - 1 - suffix))
        ++suffix;
    if (old.size() - prefix - suffix > 1)
        std::abort();
    return 0;
}
