#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QSocketNotifier;

// Tells when the entries of one folder change: created, deleted, renamed in,
// out or over, written, or their attributes changed. The kernel's change
// notification does the watching; nothing is polled, so a still folder costs
// nothing. Paths and names are the file system's bytes.
class FolderWatch : public QObject {
    Q_OBJECT
public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;

    // Watches this folder instead of the one before. Adding the watch walks
    // the folder's entries in the kernel (milliseconds for a folder of many
    // thousand files), so it is done beside the window's thread; a refusal
    // found there (no such folder, the kernel's limits on watches reached)
    // ends the watch. False when the system refuses at once.
    bool Watch(const QByteArray& folder);
    void Stop();
    // False also once the folder itself is gone.
    bool Watching() const;

    // Makes every later Watch fail, as a system out of watches does; for tests.
    static void RefuseForTesting(bool refuse);

    // Receivers of the signals below must not call Watch or Stop directly:
    // the notifier that emits them would go while it emits.
signals:
    // The watch is in place: what changed before it was cannot be told by it.
    void Ready();
    // An entry of the folder changed; its name, without the folder. Finished
    // when the change is complete as far as the kernel tells (written and
    // closed, moved in, its attributes set); otherwise a writer may still be
    // at it (written but open, made, deleted or moved away, as a save by
    // rename-to-backup begins).
    void EntryChanged(const QByteArray& name, bool finished);
    // Changes were lost (the kernel's queue overflowed), or the folder itself
    // was removed or moved, also before its watch was in place: anything may
    // have changed.
    void AnythingChanged();

private:
    void readEvents();

    struct Adding;

    int m_fd = -1;
    // The watch being added beside the window's thread: it walks the path,
    // which may hang on storage that does not answer. Never waited for: a
    // stop leaves it to close the descriptor itself when it is done.
    std::shared_ptr<Adding> m_adding;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
