#pragma once

#include <QByteArray>

// An advisory lock on a file of its own (made where missing, mode 0600),
// held for the object's life: processes that take it at the same path take
// turns. Nothing is held where the file cannot be made or locked (a
// read-only folder): the work goes on alone, as without the lock.
class ExclusiveFileLock {
public:
    explicit ExclusiveFileLock(const QByteArray& path);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
