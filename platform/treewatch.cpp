/*
 * Turns the records of one inotify descriptor into signals keyed by watch number. Folders are
 * registered through adders from AdderOf, which share the descriptor; the notifier then calls
 * readEvents whenever records are ready. If inotify_init1 fails, no notifier exists, Valid is
 * false and Add refuses every folder.
 */
#include "platform/treewatch.h"

#include "platform/nativefile.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

std::atomic<int> testLimit{-1};

constexpr std::uint32_t kListEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::uint32_t kContentEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB;
constexpr std::uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

TreeWatch::TreeWatch(QObject* parent)
    : QObject(parent),
      m_events(std::make_shared<FileDescriptor>(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))) {
    if (!m_events->valid())
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_events->get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TreeWatch::readEvents);
}

// Watches still being added keep the descriptor; they end with it.
TreeWatch::~TreeWatch() = default;

bool TreeWatch::Valid() const {
    return m_events->valid();
}

void TreeWatch::LimitForTesting(int watches) {
    testLimit = watches;
}

TreeWatch::Adder TreeWatch::AdderOf() const {
    Adder adder;
    adder.m_events = m_events;
    return adder;
}

TreeWatch::Adder::Added TreeWatch::Adder::Add(const QByteArray& folder) const {
    Added added;
    if (!m_events || !m_events->valid()) {
        added.refusal = Refusal::Other;
        return added;
    }
    // Takes one from the test allowance; a negative value means no limit. The exchange fails if
    // another thread changed the count, so with 1 left one adder passes and the next reads 0 and
    // is refused.
    for (int left = testLimit.load(); left >= 0; left = testLimit.load()) {
        if (left == 0) {
            added.refusal = Refusal::Limit;
            return added;
        }
        if (testLimit.compare_exchange_weak(left, left - 1))
            break;
    }
    // A folder already watched on this descriptor yields its existing number again. IN_ONLYDIR
    // makes anything but a directory fail.
    added.watch = ::inotify_add_watch(m_events->get(), folder.constData(),
                                      kListEvents | kContentEvents | kSelfEvents | IN_ONLYDIR |
                                          IN_EXCL_UNLINK);
    // From inotify_add_watch, ENOSPC means the user's watch limit is reached, not a full disk.
    if (added.watch < 0)
        added.refusal = errno == ENOSPC || errno == ENOMEM ? Refusal::Limit : Refusal::Other;
    return added;
}

// The kernel answers a removal with IN_IGNORED, so readEvents emits FolderGone for this number
// too.
void TreeWatch::Remove(int watch) {
    if (watch >= 0 && m_events->valid())
        ::inotify_rm_watch(m_events->get(), watch);
}

void TreeWatch::readEvents() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_events->get(), buffer, sizeof buffer);
        if (got <= 0)
            return; // EAGAIN: all read
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // len includes the zero bytes that pad the name, so this lands exactly on the next
            // record.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Overflow is tested first because its record belongs to no watch (wd is -1). A
            // deleted folder sends IN_DELETE_SELF and then IN_IGNORED, so FolderGone can come
            // twice for one number. IN_MODIFY alone leaves both last flags of EntryChanged false;
            // the closing write sets the final one.
            if (event->mask & IN_Q_OVERFLOW)
                emit Overflowed();
            else if (event->mask & (kSelfEvents | IN_IGNORED))
                emit FolderGone(event->wd);
            else if (event->len > 0)
                emit EntryChanged(event->wd, QByteArray(event->name), (event->mask & IN_ISDIR) != 0,
                                  (event->mask & kListEvents) != 0,
                                  (event->mask & (IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_TO)) != 0);
        }
    }
}
