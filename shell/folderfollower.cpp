#include "shell/folderfollower.h"

#include "palette/palettefiles.h"

#include <algorithm>
#include <utility>

namespace {

// The coarsest time stamps of a file system that a folder may lie on (FAT
// keeps two seconds): a change this close to a reading may leave the
// folder's stamp as it was.
constexpr std::int64_t kCoarsestStamp = 2'000'000'000;

} // namespace

FolderFollower::FolderFollower(QObject* parent) : QObject(parent) {
    for (QTimer* timer : {&m_applyTimer, &m_rereadTimer, &m_quietTimer})
        timer->setSingleShot(true);
    connect(&m_applyTimer, &QTimer::timeout, this, &FolderFollower::apply);
    connect(&m_rereadTimer, &QTimer::timeout, this, &FolderFollower::ShownFileChanged);
    connect(&m_quietTimer, &QTimer::timeout, this, &FolderFollower::ShownFileChanged);
    connect(&m_watch, &FolderWatch::EntryChanged, this, &FolderFollower::entryChanged);
    connect(&m_watch, &FolderWatch::Ready, this, &FolderFollower::watchReady);
    connect(&m_watch, &FolderWatch::AnythingChanged, this, &FolderFollower::anythingChanged);
    connect(&m_missing, &MissingFolderWatch::Appeared, this, [this] {
        m_readAll = true;
        scheduleApply();
    });
}

void FolderFollower::Listing(const QByteArray& folder) {
    if (folder != m_folder)
        m_missing.Stop();
    m_folder = folder;
    m_listed.reset();
    m_readAll = false;
    m_changedNames.clear();
    m_applyTimer.stop();
    m_lastApply.start();
}

void FolderFollower::Listed(const QByteArray& folder, const FolderState& state) {
    if (folder != m_folder)
        return; // another folder was asked for since
    m_listed = state;
    watchIfAllowed();
}

void FolderFollower::AllowWatching() {
    m_allowed = true;
    watchIfAllowed();
}

void FolderFollower::watchIfAllowed() {
    if (!m_allowed || !m_listed)
        return; // not read yet
    if (!m_listed->identity) {
        m_watch.Stop();
        m_missing.Watch(m_folder); // nothing there: wait for it to come (back)
        return;
    }
    m_missing.Stop();
    if (m_watch.Watching() && m_watchedFolder == m_folder &&
        m_watchedIdentity == m_listed->identity)
        return;
    m_watchedFolder = m_folder;
    m_watchedIdentity = m_listed->identity;
    m_watch.Watch(m_folder);
}

void FolderFollower::watchReady() {
    // What changed between the reading and the watch cannot be told by the
    // watch: the folder's stamp tells, unless the change fell within the
    // stamp's granularity of the reading. Looked at beside the window's
    // thread, as the folder may lie on slow storage.
    if (m_listed) {
        const FolderState listed = *m_listed;
        const QByteArray folder = m_folder;
        m_stampLane.Ask(
            [this, folder, listed](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
                const std::int64_t stamp = FolderChangeStamp(folder);
                return [this, folder, listed, stamp] {
                    if (folder != m_folder)
                        return;
                    if (stamp != listed.stamp || stamp >= listed.at - kCoarsestStamp) {
                        m_readAll = true;
                        scheduleApply();
                    }
                };
            },
            ReadLane::Order::ReplaceRunning);
    }
    // The shown file may be in the middle of a save that began before the
    // watch: read again after the quiet time, as a change that may go on.
    shownChanged(false);
}

void FolderFollower::anythingChanged() {
    // Changes lost, or the folder itself moved or gone: the reading that
    // follows watches whatever folder is then under the path.
    m_readAll = true;
    scheduleApply();
    shownChanged(true);
}

void FolderFollower::entryChanged(const QByteArray& name, bool finished) {
    if (IsPaletteFileName(name)) {
        m_changedNames.insert(name);
        scheduleApply();
    }
    if (!m_shownName.isEmpty() && name == m_shownName)
        shownChanged(finished);
}

void FolderFollower::shownChanged(bool finished) {
    if (m_shownName.isEmpty())
        return; // nothing shown, nothing to read again
    // A finished change is read at once (a save comes as several events
    // close together: one read after them); one that may go on, after a
    // quiet time, so that a file half written is never shown when the rest
    // follows.
    if (finished) {
        m_quietTimer.stop();
        if (!m_rereadTimer.isActive())
            m_rereadTimer.start(20);
    } else {
        m_rereadTimer.stop();
        m_quietTimer.start(kQuiet);
    }
}

void FolderFollower::scheduleApply() {
    // A burst of changes (an archive unpacked) is taken in once per interval.
    if (m_applyTimer.isActive())
        return;
    const qint64 since = m_lastApply.isValid() ? m_lastApply.elapsed() : kInterval;
    m_applyTimer.start(static_cast<int>(std::max<qint64>(0, kInterval - since)));
}

void FolderFollower::apply() {
    m_lastApply.start();
    if (m_readAll || m_changedNames.size() > kOneByOne) {
        m_readAll = false;
        m_changedNames.clear();
        emit ReadFolderAgain();
        return;
    }
    QList<QByteArray> names = std::exchange(m_changedNames, {}).values();
    std::sort(names.begin(), names.end());
    if (!names.isEmpty())
        emit NamesChanged(names);
}
