#include "platform/missingfolderwatch.h"

#include "platform/nativefile.h"

#include <QSocketNotifier>

#include <atomic>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

std::atomic<bool> refused{false};

// Anything that could put the awaited name into the ancestor, or take the
// ancestor away.
constexpr std::uint32_t kEvents =
    IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The path without its last name: "/a/b" for "/a/b/c", "/" for "/a", "."
// for a bare name. Trailing slashes do not count.
QByteArray parentOf(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.left(slash);
}

QByteArray lastNameOf(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

// What one look beside found: the folder there, or where to wait for it.
struct MissingFolderWatch::Look {
    bool there = false;
    QByteArray next;
    std::shared_ptr<FileDescriptor> events; // invalid where no watch could be had
};

MissingFolderWatch::MissingFolderWatch(QObject* parent) : QObject(parent), m_lane(this) {
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &MissingFolderWatch::look);
}

MissingFolderWatch::~MissingFolderWatch() = default;

void MissingFolderWatch::RefuseForTesting(bool refuse) {
    refused = refuse;
}

void MissingFolderWatch::Watch(const QByteArray& folder) {
    if (folder == m_folder)
        return; // already waited for
    Stop();
    m_folder = folder;
    look();
}

void MissingFolderWatch::Stop() {
    m_folder.clear();
    m_lane.Forget();
    unarm();
}

void MissingFolderWatch::unarm() {
    m_poll.stop();
    m_notifier.reset();
    m_events.reset();
    m_next.clear();
}

void MissingFolderWatch::look() {
    const QByteArray folder = m_folder;
    m_lane.Ask(
        [this, folder](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
            Look found;
            // The watch first, then the look: a folder made in between is
            // seen by the one or the other.
            QByteArray child = folder;
            QByteArray ancestor = parentOf(folder);
            while (!FolderExists(ancestor) && ancestor != "/" && ancestor != ".") {
                child = ancestor;
                ancestor = parentOf(ancestor);
            }
            found.next = lastNameOf(child);
            found.events =
                std::make_shared<FileDescriptor>(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
            if (found.events->valid() &&
                (refused ||
                 ::inotify_add_watch(found.events->get(), ancestor.constData(), kEvents) < 0))
                found.events = std::make_shared<FileDescriptor>();
            found.there = FolderExists(folder);
            return [this, found] { take(found); };
        },
        ReadLane::Order::ReplaceRunning, ReadLane::kShortRead);
}

void MissingFolderWatch::take(const Look& look) {
    unarm();
    if (look.there) {
        m_folder.clear();
        emit Appeared();
        return;
    }
    if (!look.events->valid()) {
        m_poll.start(kPoll); // no watch to be had: look again later
        return;
    }
    m_events = look.events;
    m_next = look.next;
    m_notifier = std::make_unique<QSocketNotifier>(m_events->get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &MissingFolderWatch::readEvents);
}

void MissingFolderWatch::readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    bool again = false;
    for (;;) {
        const ssize_t got = ::read(m_events->get(), buffer, sizeof buffer);
        if (got <= 0)
            break; // EAGAIN: all read
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                again = true; // the ancestor went: look for the nearest again
            else if (event->len > 0 &&
                     QByteArrayView(event->name, qstrnlen(event->name, event->len)) == m_next)
                again = true; // the awaited name came: the folder, or a step down
        }
    }
    if (again) {
        // Looked at after this signal: the notifier that emits it goes then.
        m_notifier->setEnabled(false);
        QMetaObject::invokeMethod(this, &MissingFolderWatch::look, Qt::QueuedConnection);
    }
}
