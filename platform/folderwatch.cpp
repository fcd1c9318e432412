#include "platform/folderwatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <mutex>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

bool refused = false;

// Every change of an entry that can change what the folder lists or what a
// palette holds; IN_CLOSE_WRITE and IN_MODIFY both, as a writer that keeps
// its file open still changes it.
constexpr std::uint32_t kEntryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB;
constexpr std::uint32_t kFolderEvents = IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t kFinishedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB;

} // namespace

// Shared by the watch and the thread that adds it.
struct FolderWatch::Adding {
    std::mutex mutex;
    FolderWatch* owner = nullptr; // none once stopped: the adder closes the descriptor
    int fd = -1;
    int watch = -1;
    bool added = false; // the add has returned
};

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {}

FolderWatch::~FolderWatch() {
    Stop();
}

void FolderWatch::RefuseForTesting(bool refuse) {
    refused = refuse;
}

bool FolderWatch::Watching() const {
    if (!m_adding)
        return false;
    const std::lock_guard lock(m_adding->mutex);
    return !m_adding->added || m_adding->watch >= 0;
}

void FolderWatch::Stop() {
    m_notifier.reset();
    if (m_adding) {
        const std::lock_guard lock(m_adding->mutex);
        m_adding->owner = nullptr;
        // The descriptor stays open while its watch is being added: the
        // adder closes it then.
        if (m_adding->added)
            ::close(m_fd); // ends its watch too
    }
    m_adding.reset();
    m_fd = -1;
}

bool FolderWatch::Watch(const QByteArray& folder) {
    Stop();
    if (refused || folder.isEmpty())
        return false;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_adding = std::make_shared<Adding>();
    m_adding->owner = this;
    m_adding->fd = m_fd;
    std::thread([adding = m_adding, folder] {
        const int watch =
            ::inotify_add_watch(adding->fd, folder.constData(),
                                kEntryEvents | kFolderEvents | IN_ONLYDIR | IN_EXCL_UNLINK);
        const int refusal = errno;
        const std::lock_guard lock(adding->mutex);
        adding->watch = watch;
        adding->added = true;
        if (adding->owner == nullptr) {
            ::close(adding->fd); // stopped meanwhile
            return;
        }
        if (watch >= 0)
            QMetaObject::invokeMethod(adding->owner, &FolderWatch::Ready, Qt::QueuedConnection);
        else if (refusal == ENOENT || refusal == ENOTDIR)
            // The folder went before its watch was there.
            QMetaObject::invokeMethod(adding->owner, &FolderWatch::AnythingChanged,
                                      Qt::QueuedConnection);
    }).detach();
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &FolderWatch::readEvents);
    return true;
}

void FolderWatch::readEvents() {
    // Aligned for the kernel's event records.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0)
            return; // EAGAIN: all read
        bool anything = false;
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED) {
                // The folder is gone, and its watch with it.
                const std::lock_guard lock(m_adding->mutex);
                m_adding->watch = -1;
            }
            if (event->mask & (IN_Q_OVERFLOW | kFolderEvents | IN_IGNORED))
                anything = true;
            else if (event->len > 0)
                emit EntryChanged(QByteArray(event->name), (event->mask & kFinishedEvents) != 0);
        }
        if (anything)
            emit AnythingChanged();
    }
}
