#pragma once

#include "platform/dirsearch.h"
#include "platform/folderwatch.h"
#include "platform/missingfolderwatch.h"
#include "platform/readlane.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <cstdint>
#include <optional>

// Follows the listed folder on disk and says what its changes mean: which
// palette names to look at again, when to read the whole folder again, and
// when the shown palette's file is complete after a change. It only
// signals; the window decides what to show.
class FolderFollower : public QObject {
    Q_OBJECT
public:
    explicit FolderFollower(QObject* parent = nullptr);

    // The folder is about to be read: changes from here on are news.
    void Listing(const QByteArray& folder);
    // It was read, in this state (taken before the reading): watches it,
    // anew whenever it is another folder than the one watched, also under
    // the same path (moved away and made again, as sync tools do); a folder
    // that was missing is watched for until it is there again, and read
    // then. Nothing here touches the folder's storage on the calling thread.
    void Listed(const QByteArray& folder, const FolderState& state);
    // Until the start allows it a listed folder is not watched (adding the
    // watch walks the folder in the kernel); from then on it is.
    void AllowWatching();
    // The shown palette's file name in the folder; empty for none.
    void SetShownName(const QByteArray& name) { m_shownName = name; }
    bool Watching() const { return m_watch.Watching(); }
    // The listed folder is missing, and watched for until it is there.
    bool AwaitingFolder() const { return m_missing.Watching(); }

    // A burst of names is taken in at most once in this time.
    static constexpr int kInterval = 200;
    // A file that is written while kept open counts as complete after this
    // much quiet; longer than the pause of a writer between two writes.
    static constexpr int kQuiet = 250;
    // More changed names than this are taken in by reading the folder.
    static constexpr qsizetype kOneByOne = 256;

signals:
    // Anything may have changed: the folder is to be read again.
    void ReadFolderAgain();
    // These palette names changed: each is to be looked at as it is now.
    void NamesChanged(const QList<QByteArray>& names);
    // The shown palette's file is complete after a change.
    void ShownFileChanged();

private:
    void watchIfAllowed();
    void entryChanged(const QByteArray& name, bool finished);
    void watchReady();
    void anythingChanged();
    void scheduleApply();
    void apply();
    void shownChanged(bool finished);

    FolderWatch m_watch;
    MissingFolderWatch m_missing; // the listed folder, while it is missing
    ReadLane m_stampLane;         // the folder's stamp when the watch arrives
    QTimer m_applyTimer;
    QTimer m_rereadTimer; // a finished change of the shown file
    QTimer m_quietTimer;  // a change that may still go on
    QElapsedTimer m_lastApply;
    QByteArray m_folder;
    QByteArray m_watchedFolder;
    std::optional<FolderIdentity> m_watchedIdentity;
    std::optional<FolderState> m_listed; // the folder as it was read
    QSet<QByteArray> m_changedNames;
    QByteArray m_shownName;
    bool m_readAll = false;
    bool m_allowed = false;
};
