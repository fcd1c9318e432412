#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

// Files named by the file system's own bytes for their path (UTF-8 on
// Linux), so that a name that is no valid text still opens.

// A file descriptor, closed when its holder goes, on every way out.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; false when the close reports an error (a write that
    // failed late).
    bool close();

private:
    int m_fd = -1;
};

// A regular file opened for reading, closed when the object goes. Anything
// else (a pipe, a device, a folder) does not open, and opening never waits.
class NativeReadFile {
public:
    explicit NativeReadFile(const QByteArray& path);
    NativeReadFile(const NativeReadFile&) = delete;
    NativeReadFile& operator=(const NativeReadFile&) = delete;

    bool isOpen() const { return m_file.valid(); }
    // Bytes read into buffer: 0 at the end of the file, -1 on a read error.
    std::ptrdiff_t read(char* buffer, std::size_t size);

private:
    FileDescriptor m_file;
};

// What an open file is, as far as the kernel knows it already: on a share
// the look-up that the open made brought it, and no request more is sent
// for it. Nothing when the descriptor cannot be asked.
struct OpenFileFacts {
    bool regular = false;
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    std::int64_t size = 0;
    std::int64_t changed = 0; // modification time, in nanoseconds
};
std::optional<OpenFileFacts> FactsOfOpenFile(int fd);

// The whole file, or nothing when it cannot be read whole.
std::optional<QByteArray> ReadWholeFile(const QByteArray& path);
// What an open regular file holds from where it stands, up to `limit`
// bytes: until its end (a read of 0, or a short answer once `expected`
// bytes are in) or a read error (what came before the error counts, as a
// reading that streams takes it). Sized for `expected` bytes, so that a
// small file comes in one request.
QByteArray ReadUpTo(int fd, qsizetype limit, qsizetype expected);

// Whether the path, its links followed, names a folder; and anything that
// is no folder. Decided on the bytes, whatever they encode.
bool FolderExists(const QByteArray& path);
bool FileExists(const QByteArray& path);

// Whether the path, its links followed, names anything; false only when
// nothing is there, at the end of a dangling link included.
bool TargetExists(const QByteArray& path);

// Replaces the file's content all at once: the data goes to a temporary file
// beside it, which then takes the file's place in one rename, with the old
// file's permissions. A symbolic link stays and its target is written (and
// created when it is missing). 0 when the file was replaced; otherwise the
// system's error number of the step that failed, with the file untouched:
// the file exists but is no regular file or may not be written, or a step
// fails (full disk, folder without write permission).
int ReplaceFileAtomically(const QByteArray& path, const QByteArray& data);

// Turns a write past the file-size limit into a failing write instead of a
// signal that ends the process, so that such a write is reported like a full
// disk.
void PrepareProcessForFileWrites();
