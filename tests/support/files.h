#pragma once

// Helpers shared by the tests that need no widget: fixture files and
// folders, deadlines for steps that could hang, scoped restorers.

#include "platform/readlane.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <ftw.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

// Storage that stops answering, for work beside the window's thread: work
// waits at the gate until it is opened. Copies share one gate, which lives
// as long as any work still waits at it (also past the test's end).
class Gate {
public:
    void Wait() const {
        std::unique_lock lock(m_state->mutex);
        ++m_state->waiting;
        m_state->changed.notify_all();
        m_state->changed.wait(lock, [this] { return m_state->open; });
        --m_state->waiting;
    }
    void Open() const {
        const std::lock_guard lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }
    int Waiting() const {
        const std::lock_guard lock(m_state->mutex);
        return m_state->waiting;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int waiting = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Ends the whole test program with a failure when the step in its scope
// runs past the limit: a step that hangs fails the run instead of stalling it.
class Deadline {
public:
    Deadline(const char* step, std::chrono::milliseconds limit) : m_step(step) {
        m_watch = std::thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                std::fprintf(stderr, "FAIL!  : deadline passed: %s\n", m_step);
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }
    ~Deadline() {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_watch.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    const char* m_step;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch;
};

// A temporary folder that also goes when it holds names that are no valid
// UTF-8: QTemporaryDir removes by text and would leave those behind.
class ScratchDir : public QTemporaryDir {
public:
    using QTemporaryDir::QTemporaryDir;
    ~ScratchDir() {
        if (!isValid() || !autoRemove())
            return;
        const auto removeOne = [](const char* path, const struct stat*, int, FTW*) {
            ::remove(path); // whatever stays, QTemporaryDir's own removal reports
            return 0;
        };
        ::nftw(QFile::encodeName(path()).constData(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // A name in the folder, as the file system's bytes.
    QByteArray bytePath(const QByteArray& name) const {
        return QFile::encodeName(path()) + '/' + name;
    }
};

// Things that bear a palette's name but are no regular file to read.
enum class Special { Pipe, LinkToDevZero, LinkToFolder, DanglingLink, Socket };

inline bool makeSpecial(const QString& path, Special kind) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Special::Pipe:
        return ::mkfifo(name.constData(), 0644) == 0;
    case Special::LinkToDevZero:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case Special::LinkToFolder:
        return ::symlink("/tmp", name.constData()) == 0;
    case Special::DanglingLink:
        return ::symlink("/nonexistent/palette.qvp", name.constData()) == 0;
    case Special::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return false;
        std::copy(name.begin(), name.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound =
            fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    }
    return false;
}

// The rows of a table over the special kinds: name, kind, listed or not.
inline void addSpecialRows() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("listed");
    // clang-format off
    QTest::newRow("named pipe")          << int(Special::Pipe)          << false;
    QTest::newRow("link to /dev/zero")   << int(Special::LinkToDevZero) << false;
    QTest::newRow("link to a folder")    << int(Special::LinkToFolder)  << false;
    QTest::newRow("dangling link")       << int(Special::DanglingLink)  << true;
    QTest::newRow("socket")              << int(Special::Socket)        << false;
    // clang-format on
}

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

// Writes a file named by bytes that need not be valid text.
inline void writeFileBytes(const QByteArray& path, const QByteArray& content, mode_t mode = 0644) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    QVERIFY2(fd >= 0, path.constData());
    const ssize_t written = ::write(fd, content.constData(), static_cast<size_t>(content.size()));
    ::close(fd);
    QCOMPARE(written, ssize_t(content.size()));
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// A literal's bytes, NUL bytes included.
template <std::size_t N> QByteArray raw(const char (&literal)[N]) {
    return QByteArray(literal, N - 1);
}

inline QByteArray bytes(const QString& path) {
    return QFile::encodeName(path);
}

// A palette of the given slots: slot number -> colour text.
inline QByteArray paletteText(const QList<QPair<int, QByteArray>>& entries) {
    QByteArray text = "[Palette]\r\n";
    for (const auto& [slot, colour] : entries)
        text += "FarbeGes" + QByteArray::number(slot) + "=1\r\nFarbe" + QByteArray::number(slot) +
                "=" + colour + "\r\n";
    return text;
}

// A colour as the palette files write it: $00BBGGRR, in decimal.
inline QByteArray colourValue(int red, int green, int blue) {
    return QByteArray::number(red | green << 8 | blue << 16);
}

// A UTF-16LE file's bytes, with its byte-order mark, for a text.
inline QByteArray utf16File(const QString& text) {
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Gives a path its mode for a scope and the old one back at its end, also
// when a check in between fails.
class ModeScope {
public:
    ModeScope(const QString& path, mode_t mode) : m_path(QFile::encodeName(path)) {
        struct stat st {};
        m_valid = ::stat(m_path.constData(), &st) == 0;
        m_old = st.st_mode & 07777;
        if (m_valid)
            m_valid = ::chmod(m_path.constData(), mode) == 0;
    }
    ~ModeScope() {
        if (m_valid)
            ::chmod(m_path.constData(), m_old);
    }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;
    bool valid() const { return m_valid; }

private:
    QByteArray m_path;
    mode_t m_old = 0;
    bool m_valid = false;
};

// Threads of this process now.
inline int threadsOfProcess() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// Root may write anything: file permissions are checked as an unprivileged
// user, for a scope, for the file system calls of this thread and of the
// work it hands to read lanes (each piece of work takes the identity of its
// time as it starts on the lane's standing thread).
struct UnprivilegedFiles {
    UnprivilegedFiles() {
        become(65534, 65534);
        ReadLane::SetGateForTesting([] { become(65534, 65534); });
    }
    ~UnprivilegedFiles() {
        become(::geteuid(), ::getegid());
        ReadLane::SetGateForTesting([] { become(::geteuid(), ::getegid()); });
    }
    static void become(uid_t user, gid_t group) {
        ::setfsuid(user);
        ::setfsgid(group);
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;
};

// What the process writes to standard error within a scope.
class StderrCapture {
public:
    explicit StderrCapture(const QString& file) : m_file(file) {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(QFile::encodeName(file).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }
    QByteArray text() {
        restore();
        return readFile(m_file);
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_file;
    int m_saved = -1;
};

} // namespace testsupport
