// Arbitrary file bytes, then string and integer reads of arbitrary names:
// never crash, never read past the file, agree with the plain reading, read
// from the file or from its bytes alike.
#include "fuzz_support.h"
#include "platform/inifile.h"
#include "platform/intparse.h"
#include "reference.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = nameFrom(input.ConsumeRandomLengthString(12));
    const std::string key = nameFrom(input.ConsumeRandomLengthString(12));
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray content(rest.data(), static_cast<qsizetype>(rest.size()));
    writeScratch(content);

    const TIniFile ini(scratchFile());
    const QByteArray got = ini.ReadString(section.c_str(), key.c_str(), "\x01<default>");
    const std::optional<QByteArray> expected = reference::read(content, section, key);
    if (got != expected.value_or("\x01<default>"))
        std::abort();
    // The same bytes read beforehand give the same value.
    const QByteArrayView keyView(key.c_str());
    if (TIniFile::ReadStringsOf(content, section.c_str(), std::span(&keyView, 1)).front() !=
        expected)
        std::abort();
    const std::int32_t number = ini.ReadInteger(section.c_str(), key.c_str(), 77);
    if (number != StrToIntDef(expected.value_or(QByteArray()).toStdString(), 77))
        std::abort();
    return 0;
}
