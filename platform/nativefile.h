#pragma once

#include <QByteArray>

#include <cstddef>
#include <optional>

// Files named by the file system's own bytes for their path (UTF-8 on
// Linux), so that a name that is no valid text still opens.

// A file opened for reading, closed when the object goes.
class NativeReadFile {
public:
    explicit NativeReadFile(const QByteArray& path);
    ~NativeReadFile();
    NativeReadFile(const NativeReadFile&) = delete;
    NativeReadFile& operator=(const NativeReadFile&) = delete;

    bool isOpen() const { return m_handle >= 0; }
    // Bytes read into buffer: 0 at the end of the file, -1 on a read error.
    std::ptrdiff_t read(char* buffer, std::size_t size);

private:
    int m_handle = -1;
};

// The whole file, or nothing when it cannot be read whole.
std::optional<QByteArray> ReadWholeFile(const QByteArray& path);

// Whether anything, a dangling link included, bears this path.
bool PathExists(const QByteArray& path);

// Replaces the file's content all at once: the data goes to a temporary file
// beside it, which then takes the file's place in one rename, with the old
// file's permissions. False, with the file untouched, when the file exists
// but may not be written, or when any step fails (full disk, folder without
// write permission).
bool ReplaceFileAtomically(const QByteArray& path, const QByteArray& data);

// Turns a write past the file-size limit into a failing write instead of a
// signal that ends the process, so that such a write is reported like a full
// disk.
void PrepareProcessForFileWrites();
