// Arbitrary file bytes read as a palette: the one-pass reading and the
// profile file's reading, from the bytes and from the file, never differ.
// The first byte may turn the rest into a UTF-16LE text with its mark, so
// that the dictionary's words reach that form too.
#include "fuzz_support.h"
#include "palette/paletteformat.h"

#include <cstdlib>

namespace {

QByteArray asUtf16(QByteArrayView text) {
    QByteArray wide("\xFF\xFE", 2);
    for (const char c : text) {
        wide.append(c);
        wide.append('\0');
    }
    return wide;
}

bool same(const Palette& a, const Palette& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].inUse != b[i].inUse || a[i].colour != b[i].colour)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char*>(data) + 1,
                              static_cast<qsizetype>(size - 1));
    const QByteArray content = data[0] == 'U' ? asUtf16(rest) : rest.toByteArray();
    const Palette expected = PaletteByProfileReading(content);
    if (!same(PaletteOf(content), expected))
        std::abort();
    writeScratch(content);
    if (!same(ReadPalette(scratchFile()), expected))
        std::abort();
    return 0;
}
