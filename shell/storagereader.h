#pragma once

#include "palette/paletteformat.h"
#include "platform/dirsearch.h"
#include "platform/readlane.h"
#include "shell/commandline.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

// A folder as one reading found it.
struct FolderListing {
    QByteArray folder;
    std::optional<NameList> names; // the editor's palettes; none: the folder could not be read
    NameList others;               // files that may hold palettes of other formats
    bool missing = false;          // nothing is there under its path
    FolderState state;             // taken before the reading
};

// What the window reads from the folder's storage, read beside its thread:
// listings, single entries and palettes. Each takes what it found in a
// step of the window's: within the call when the storage answers in time
// (the call says true), later otherwise. A step of the window's that comes
// later runs as any handler does, an error shown in the window.
class StorageReader : public QObject {
    Q_OBJECT
public:
    using Order = ReadLane::Order;

    explicit StorageReader(QObject* parent = nullptr);

    // The folder's palette files, of the editor and others. A newer listing asked for by the user
    // replaces one under way; one asked for by the follower comes after it.
    bool List(const QByteArray& folder, Order order, std::function<void(FolderListing)> then);
    // Which of these names the folder lists now and which not (of any
    // palette format), after any listing under way.
    bool SortNames(const QByteArray& folder, const QList<QByteArray>& names,
                   std::function<void(QList<QByteArray> removed, QList<QByteArray> added)> then);
    // A listing or a look at names runs or waits.
    bool ListingBusy() const { return m_listing.Busy(); }

    // What a path given on the command line or dropped names (a palette, a
    // folder, or why neither); a newer look replaces one under way.
    bool Resolve(const QByteArray& path, std::function<void(const OpenTarget&)> then);
    // Whether the folder is there, when its storage tells within a
    // listing's patience; nothing when it does not (a share that stopped
    // answering), and no later answer either.
    std::optional<bool> FolderThereInTime(const QByteArray& folder);

    // One palette; a newer read replaces one under way.
    bool ReadPaletteFile(const QByteArray& folder, const QByteArray& name,
                         std::function<void(const Palette&)> then);
    // No palette read asked for so far shows any more.
    void ForgetPalettes() { m_palettes.Forget(); }

private:
    bool ask(ReadLane& lane, ReadLane::Work work, Order order, ReadLane::Patience patience);
    ReadLane::Delivery step(std::function<void()> step) const;

    ReadLane m_listing;
    ReadLane m_palettes;
    ReadLane m_looks;      // at single paths: a target to open, a folder to start the chooser in
    bool m_asking = false; // within an ask: its step runs as part of the caller's
};
