#include "platform/nativefile.h"

#include "platform/paths.h"

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool FileDescriptor::close() {
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || ::close(fd) == 0;
}

namespace {

FileDescriptor openFile(const QByteArray& path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return FileDescriptor(fd);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// The file that a chain of symbolic links ends at, so that the links
// survive the rename; a dangling link names the file to create. Empty for a
// loop or a chain too long to follow.
QByteArray resolveLink(QByteArray path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(static_cast<qsizetype>(st.st_size > 0 ? st.st_size : 4096) + 1,
                          Qt::Uninitialized);
        const ssize_t length =
            ::readlink(path.constData(), target.data(), static_cast<std::size_t>(target.size()));
        if (length <= 0 || length >= target.size())
            return {};
        target.truncate(length);
        path = target.startsWith('/') ? target : FolderOf(path) + '/' + target;
    }
    return {};
}

// A new name beside the file, created with the kernel applying the umask to
// 0666, as any newly saved file gets it.
FileDescriptor createTemporary(const QByteArray& folder, QByteArray& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // O_EXCL makes the name ours; one left by an earlier run is skipped.
        name = folder + "/.tintaroviewer-" + QByteArray::number(::getpid()) + '-' +
               QByteArray::number(++counter);
        FileDescriptor file = openFile(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (file.valid() || errno != EEXIST)
            return file;
    }
    return FileDescriptor();
}

} // namespace

NativeReadFile::NativeReadFile(const QByteArray& path) {
    // Without O_NONBLOCK a named pipe would hold the open until a writer
    // comes; a device such as /dev/zero would never end. Only a regular
    // file is read, checked on the opened descriptor, so that a file swapped
    // for something else after the listing is caught too.
    FileDescriptor file = openFile(path, O_RDONLY | O_NONBLOCK);
    struct stat st {};
    if (file.valid() && ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode))
        m_file = std::move(file);
}

std::ptrdiff_t NativeReadFile::read(char* buffer, std::size_t size) {
    if (!m_file.valid())
        return -1;
    for (;;) {
        const ssize_t got = ::read(m_file.get(), buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool FolderExists(const QByteArray& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const QByteArray& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool TargetExists(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 || errno != ENOENT;
}

int ReplaceFileAtomically(const QByteArray& linkPath, const QByteArray& data) {
    const QByteArray path = resolveLink(linkPath);
    if (path.isEmpty())
        return ELOOP;
    struct stat old {};
    const bool exists = ::stat(path.constData(), &old) == 0;
    if (exists) {
        // A pipe, a device or a folder is no file to replace.
        if (!S_ISREG(old.st_mode))
            return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        // The same test as writing in place would make: a read-only file
        // stays read-only, even though the folder would allow the rename.
        if (!openFile(path, O_WRONLY | O_NONBLOCK).valid())
            return errno;
    }

    QByteArray temp;
    FileDescriptor file = createTemporary(FolderOf(path), temp);
    if (!file.valid())
        return errno;
    auto removeTemp = qScopeGuard([&temp] { ::unlink(temp.constData()); });
    const int fd = file.get();
    int error = 0; // the first step that fails says why
    const auto step = [&error](bool ok) {
        if (!ok && error == 0)
            error = errno != 0 ? errno : EIO;
        return ok;
    };
    errno = 0;
    bool ok = step(writeAll(fd, data.constData(), static_cast<std::size_t>(data.size())));
    ok = ok && step(!exists || ::fchmod(fd, old.st_mode & 07777) == 0);
    if (ok && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only root can give the file back to its owner; anyone else keeps
        // the owner the rename gives, as any editor that saves this way does.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
    }
    ok = ok && step(::fsync(fd) == 0);
    ok = step(file.close()) && ok;
    ok = ok && step(::rename(temp.constData(), path.constData()) == 0);
    if (!ok)
        return error;
    removeTemp.dismiss();
    if (const FileDescriptor dir = openFile(FolderOf(path), O_RDONLY | O_DIRECTORY); dir.valid()) {
        // Makes the rename itself durable; the new content is in place either way.
        [[maybe_unused]] const int synced = ::fsync(dir.get());
    }
    return 0;
}

void PrepareProcessForFileWrites() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<OpenFileFacts> FactsOfOpenFile(int fd) {
    OpenFileFacts facts;
    struct statx sx {};
    constexpr unsigned kWanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_INO;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kWanted, &sx) == 0) {
        facts.regular = S_ISREG(sx.stx_mode);
        facts.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
        facts.node = sx.stx_ino;
        facts.size = static_cast<std::int64_t>(sx.stx_size);
        facts.changed = std::int64_t(sx.stx_mtime.tv_sec) * 1'000'000'000 + sx.stx_mtime.tv_nsec;
        return facts;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    facts.regular = S_ISREG(st.st_mode);
    facts.device = st.st_dev;
    facts.node = st.st_ino;
    facts.size = st.st_size;
    facts.changed = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return facts;
}

QByteArray ReadUpTo(int fd, qsizetype limit, qsizetype expected) {
    // One byte more than expected: the end is seen in the same request.
    QByteArray content(std::min(limit, expected + 1), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < limit) {
        if (got == content.size())
            content.resize(std::min(limit, content.size() * 2));
        const qsizetype asked = content.size() - got;
        const ssize_t n = ::read(fd, content.data() + got, std::size_t(asked));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
        // A short answer is the end only once the size the status gave is
        // in: some shares and FUSE folders (direct_io) answer a few bytes a
        // read. Below that size, only a read of 0 ends the file.
        if (n < asked && got >= expected)
            break;
    }
    content.truncate(got);
    return content;
}

std::optional<QByteArray> ReadWholeFile(const QByteArray& path) {
    NativeReadFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    QByteArray content;
    char buffer[65536];
    for (;;) {
        const std::ptrdiff_t got = file.read(buffer, sizeof buffer);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return content;
        content.append(buffer, static_cast<qsizetype>(got));
    }
}
