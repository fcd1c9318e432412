#pragma once

#include "platform/dirsearch.h"
#include "platform/folderentries.h"
#include "platform/readpool.h"
#include "platform/treewatch.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class MissingFolderWatch;

// Which palette files make the collection: its first folder (the main
// window's, or one above it) and further folders, each with its subfolders
// at every depth. Each folder is listed on a pool of readers (a folder
// that hangs holds up no other) and watched from then on; a change lists
// that folder again, and what it gained or lost is handed up by path (see
// collectionnames). The main window's folder's own files are that
// window's listing's and are never handed up here.
//
// A folder reached twice (a link back up, two links to one place) is
// taken once, by its device and node; folders named with a leading dot
// are left out; the walk stops below a depth and past a number of files.
class Collection : public QObject {
    Q_OBJECT
public:
    struct Bounds {
        int depth = 32;             // subfolders below a folder of the collection
        std::size_t files = 100000; // palette files handed up
    };
    explicit Collection(QObject* parent = nullptr);
    Collection(Bounds bounds, QObject* parent);
    ~Collection() override;

    // The collection's first folder and the main window's folder (the same,
    // or one within the collection): what is handed up changes without a
    // word (its owner starts afresh with Names()).
    void SetFolders(const QByteArray& first, const QByteArray& main);
    const QByteArray& First() const { return m_first; }
    // Whether the folder lies within the collection as it is walked now.
    bool Holds(const QByteArray& folder) const;
    // The main window listed its folder again: its subfolders are too.
    void MainListedAgain();
    // The further folders, in their order; each folder's names come and go
    // as Updated says.
    void SetFurtherFolders(const std::vector<QByteArray>& folders);
    const std::vector<QByteArray>& FurtherFolders() const { return m_further; }
    // Whether subfolders are taken (further folders' own files always are).
    void SetSubfolders(bool on);
    bool Subfolders() const { return m_subfolders; }
    // Every folder listed again, watches that were refused asked for again.
    void ListAgain();

    // The names handed up so far, sorted as NameList sorts.
    NameList Names() const;
    // No listing runs or waits.
    bool Settled() const;
    // What the count line says: the walk stopped at its depth or its
    // number of files; folders that could not be read; the system's
    // limit on watches reached (changes of some folders go unseen until
    // ListAgain); further folders not there now.
    bool DepthReached() const { return m_depthReached; }
    bool CountReached() const { return m_countReached; }
    bool WatchLimitReached() const { return m_watchLimit; }
    QList<QByteArray> Unreadable() const;
    bool IsMissing(const QByteArray& furtherFolder) const;

    // For tests: a step run beside before each folder is listed, which may
    // block as a folder on stalled storage does; none restores plain listing.
    static void SetListingGateForTesting(std::function<void(const QByteArray& folder)> gate);

signals:
    // Names taken away and added, one batch at a time.
    void Updated(const QList<QByteArray>& removed, const QList<QByteArray>& added);
    // Files of the collection written or changed (not those of the main
    // folder itself, which the main window follows).
    void FilesChanged(const QList<QByteArray>& names);
    // What the count line says changed.
    void StateChanged();

private:
    struct Folder;
    struct Job {
        QByteArray name; // unique per ask: the pool's key
        QByteArray path;
        std::uint64_t serial = 0;
        bool watch = false;
        TreeWatch::Adder adder;
        int deeper = 0;    // levels of subfolders that may be listed along
        bool files = true; // its files too: the main window lists its own
    };
    struct Listing {
        QByteArray name;
        QByteArray path;
        std::uint64_t serial = 0;
        FolderEntries entries;
        std::vector<QByteArray> paths; // its files' paths, sorted (beside the window's thread)
        bool missing = false;
        TreeWatch::Adder::Added watch;
        bool watched = false; // a watch was asked for
        // Subfolders listed along while the storage answered at once: one
        // ask for a local tree, not one a level.
        std::vector<Listing> along;
        bool taken = false; // listed along and taken in
    };
    static Listing list(const Job& job);
    static void listAlong(Listing& listing, const Job& job, int deeper,
                          std::chrono::steady_clock::time_point until,
                          QSet<QPair<quint64, quint64>>& seen);
    void dropAlong(const Listing& listing);

    void addRoot(const QByteArray& path, int root);
    Folder* addFolder(const QByteArray& path, int root, int depth, const QByteArray& parent);
    bool handsUp(const Folder& folder) const;
    void removeFolder(const QByteArray& path);
    void ask(Folder& folder, bool along = true);
    void askStuckAlone();
    void takeIn(std::vector<Listing>& listings);
    void apply(Folder& folder, Listing& listing);
    void entryChanged(int watch, const QByteArray& name, bool isFolder, bool listChanged,
                      bool finished);
    void folderGone(int watch);
    void markDirty(Folder& folder);
    void flush();
    void watchMissing(const QByteArray& root);
    std::uint64_t identityKey(const FolderIdentity& id) const;

    Bounds m_bounds;
    QByteArray m_first;
    QByteArray m_main;
    std::vector<QByteArray> m_further;
    bool m_subfolders = true;
    std::map<QByteArray, std::unique_ptr<Folder>> m_folders; // by path
    QHash<QPair<quint64, quint64>, QByteArray> m_identities; // which folder holds it
    QHash<int, QByteArray> m_watches;                        // watch → folder
    QSet<int> m_early; // events of watches whose listing is not in yet
    std::size_t m_count = 0;
    std::uint64_t m_serial = 0;
    int m_listing = 0;
    bool m_depthReached = false;
    bool m_countReached = false;
    bool m_watchLimit = false;
    QList<QByteArray> m_removed, m_added, m_changed; // what the next flush tells
    QTimer m_relist;                                 // coalesces changes
    QTimer m_stuck; // looks for listings that may hang with subfolders along
    std::map<QByteArray, std::unique_ptr<MissingFolderWatch>> m_missing;
    TreeWatch m_watch;
    ReadPool<Job, Listing> m_pool;
};
