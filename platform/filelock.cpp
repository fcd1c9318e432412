/*
 * Opens the file, then blocks in flock until its turn; m_fd is set only on success, which tells
 * the destructor whether to close.
 */
#include "platform/filelock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ExclusiveFileLock::ExclusiveFileLock(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    int result;
    // A signal can interrupt the wait with EINTR; it is then taken up again.
    do
        result = ::flock(fd, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

ExclusiveFileLock::~ExclusiveFileLock() {
    if (m_fd >= 0)
        ::close(m_fd); // closing lets go of the lock
}
