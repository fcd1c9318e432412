#include "platform/nativefile.h"

#ifdef Q_OS_WIN
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN

NativeReadFile::NativeReadFile(const QByteArray& path) {
    const std::wstring wide = QString::fromUtf8(path).toStdWString();
    m_handle = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
}

NativeReadFile::~NativeReadFile() {
    if (m_handle >= 0)
        _close(m_handle);
}

std::ptrdiff_t NativeReadFile::read(char* buffer, std::size_t size) {
    if (m_handle < 0)
        return -1;
    return _read(m_handle, buffer, static_cast<unsigned>(size));
}

bool TargetExists(const QByteArray& path) {
    return QFileInfo::exists(QString::fromUtf8(path));
}

bool ReplaceFileAtomically(const QByteArray& path, const QByteArray& data) {
    QSaveFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void PrepareProcessForFileWrites() {}

#else

NativeReadFile::NativeReadFile(const QByteArray& path) {
    // Without O_NONBLOCK a named pipe would hold the open until a writer
    // comes; a device such as /dev/zero would never end. Only a regular
    // file is read, checked on the opened descriptor, so that a file swapped
    // for something else after the listing is caught too.
    do {
        m_handle = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (m_handle < 0 && errno == EINTR);
    if (m_handle < 0)
        return;
    struct stat st {};
    if (::fstat(m_handle, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_handle);
        m_handle = -1;
    }
}

NativeReadFile::~NativeReadFile() {
    if (m_handle >= 0)
        ::close(m_handle);
}

std::ptrdiff_t NativeReadFile::read(char* buffer, std::size_t size) {
    if (m_handle < 0)
        return -1;
    for (;;) {
        const ssize_t got = ::read(m_handle, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool TargetExists(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 || errno != ENOENT;
}

namespace {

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

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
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
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return {};
}

// A new name beside the file, created with the kernel applying the umask to
// 0666, as any newly saved file gets it.
int createTemporary(const QByteArray& folder, QByteArray& name) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const unsigned serial = ++counter;
        const qulonglong noise = static_cast<qulonglong>(::time(nullptr)) ^ (serial * 2654435761u);
        name = folder + "/.tintaroviewer-" + QByteArray::number(::getpid()) + '-' +
               QByteArray::number(serial) + '-' + QByteArray::number(noise, 36);
        int fd = -1;
        do {
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool ReplaceFileAtomically(const QByteArray& linkPath, const QByteArray& data) {
    const QByteArray path = resolveLink(linkPath);
    if (path.isEmpty())
        return false;
    struct stat old {};
    const bool exists = ::stat(path.constData(), &old) == 0;
    if (exists) {
        // A pipe, a device or a folder is no file to replace.
        if (!S_ISREG(old.st_mode))
            return false;
        // The same test as writing in place would make: a read-only file
        // stays read-only, even though the folder would allow the rename.
        const int probe = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (probe < 0)
            return false;
        ::close(probe);
    }

    QByteArray temp;
    const int fd = createTemporary(folderOf(path), temp);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, data.constData(), static_cast<std::size_t>(data.size()));
    ok = ok && (!exists || ::fchmod(fd, old.st_mode & 07777) == 0);
    if (ok && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only root can give the file back to its owner; anyone else keeps
        // the owner the rename gives, as any editor that saves this way does.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.constData(), path.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    const int dir = ::open(folderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Makes the rename itself durable; the new content is in place either way.
        [[maybe_unused]] const int synced = ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void PrepareProcessForFileWrites() {
    std::signal(SIGXFSZ, SIG_IGN);
}

#endif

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
