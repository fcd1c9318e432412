#include "platform/folderwatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/inotify.h>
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

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {}

FolderWatch::~FolderWatch() {
    Stop();
}

void FolderWatch::RefuseForTesting(bool refuse) {
    refused = refuse;
}

bool FolderWatch::Watching() const {
    return m_watch != -1;
}

void FolderWatch::Stop() {
    // The descriptor stays open until the watch being added to it is there.
    if (m_adder.joinable())
        m_adder.join();
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd); // ends its watch too
    m_fd = -1;
    m_watch = -1;
}

bool FolderWatch::Watch(const QByteArray& folder) {
    Stop();
    if (refused || folder.isEmpty())
        return false;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_watch = kAdding;
    m_adder = std::thread([this, fd = m_fd, folder] {
        const int watch = ::inotify_add_watch(
            fd, folder.constData(), kEntryEvents | kFolderEvents | IN_ONLYDIR | IN_EXCL_UNLINK);
        const int refusal = errno;
        int adding = kAdding;
        m_watch.compare_exchange_strong(adding, watch); // -1 when refused
        if (watch >= 0)
            QMetaObject::invokeMethod(this, &FolderWatch::Ready, Qt::QueuedConnection);
        else if (refusal == ENOENT || refusal == ENOTDIR)
            // The folder went before its watch was there.
            QMetaObject::invokeMethod(this, &FolderWatch::AnythingChanged, Qt::QueuedConnection);
    });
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
            if (event->mask & IN_IGNORED)
                m_watch = -1; // the folder is gone, and its watch with it
            if (event->mask & (IN_Q_OVERFLOW | kFolderEvents | IN_IGNORED))
                anything = true;
            else if (event->len > 0)
                emit EntryChanged(QByteArray(event->name), (event->mask & kFinishedEvents) != 0);
        }
        if (anything)
            emit AnythingChanged();
    }
}
