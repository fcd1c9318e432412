/*
 * Encodes a picture as PNG in memory and puts finished bytes on disk; the string handed over is
 * all that links the two steps. An empty string means that packing failed, and the writer turns it
 * into false before it touches the path. A write that fails later leaves either no temporary file
 * or an emptied placeholder.
 */
#include "thumbnailer/png.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

void bigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

void chunk(std::string& png, const char* type, std::string_view data) {
    bigEndian(png, std::uint32_t(data.size()));
    // The CRC covers type and data but not the length. An offset is kept, as appending may move
    // the string's storage.
    const std::size_t typed = png.size();
    png.append(type, 4);
    png.append(data);
    const auto* bytes = reinterpret_cast<const Bytef*>(png.data() + typed);
    bigEndian(png, std::uint32_t(::crc32(0, bytes, uInt(png.size() - typed))));
}

} // namespace

std::string PngBytes(const Picture& picture) {
    const std::size_t side = std::size_t(picture.size);
    // One filter byte a row and four bytes a pixel: side 256 takes 256 * 1025 = 262400 bytes.
    std::string rows(side * (side * 4 + 1), '\0');
    char* out = rows.data();
    for (int y = 0; y < picture.size; ++y) {
        *out++ = 0; // no filter
        for (int x = 0; x < picture.size; ++x) {
            const Argb p = picture.at(x, y);
            *out++ = char(p >> 16 & 0xFF);
            *out++ = char(p >> 8 & 0xFF);
            *out++ = char(p & 0xFF);
            *out++ = char(p >> 24);
        }
    }
    std::string header;
    bigEndian(header, std::uint32_t(picture.size));
    bigEndian(header, std::uint32_t(picture.size));
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1A\n", 8);
    chunk(png, "IHDR", header);
    uLongf packedSize = ::compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    if (::compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                    reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()), 1) != Z_OK)
        return {};
    packed.resize(packedSize);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

bool WriteFileAtomically(std::string_view png, const char* path) {
    if (png.empty())
        return false;
    // A thumbnail service (tumbler) makes the output file itself, empty, and
    // reads it through its own descriptor: that file is written in place, so
    // that the service reads the picture. Any other output comes whole by a
    // rename of a temporary file.
    struct stat st {};
    // lstat does not follow links, so a link to an empty file is replaced, not written through.
    const bool placeholder = ::lstat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd =
        placeholder ? ::open(path, O_WRONLY | O_TRUNC | O_CLOEXEC) : ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file readable by its owner only.
    bool written = placeholder || ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; written && done < png.size();) {
        const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A short write is no failure: the loop goes on from `done`.
        written = n > 0;
        done += n > 0 ? std::size_t(n) : 0;
    }
    // close stands first so that it runs even after a failed write.
    written = ::close(fd) == 0 && written;
    if (placeholder) {
        if (!written) [[maybe_unused]]
            const int cleared = ::truncate(path, 0); // no half picture
        return written;
    }
    if (!written || ::rename(temporary.c_str(), path) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
