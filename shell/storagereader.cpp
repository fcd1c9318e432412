/*
 * Runs storage reads on three lanes and brings their results back to the window's thread. Each
 * request gives its lane a job that reads beside that thread and returns a delivery, which hands
 * over the result. A newer request in one lane leaves the other two alone, but Resolve and
 * FolderThereInTime share m_looks, so either can replace the other there.
 */
#include "shell/storagereader.h"

#include "palette/palettefiles.h"
#include "platform/nativefile.h"
#include "platform/paths.h"
#include "widgets/application.h"

#include <QScopedValueRollback>

#include <utility>

StorageReader::StorageReader(QObject* parent)
    : QObject(parent), m_listing(this), m_palettes(this), m_looks(this) {}

bool StorageReader::ask(ReadLane& lane, ReadLane::Work work, Order order,
                        ReadLane::Patience patience) {
    // True just while Ask runs, and put back even if a step throws, so a delivery can tell whether
    // it comes within the call or later.
    const QScopedValueRollback asking(m_asking, true);
    return lane.Ask(std::move(work), order, patience);
}

ReadLane::Delivery StorageReader::step(std::function<void()> step) const {
    return [this, step = std::move(step)] {
        // Looked at when the delivery runs, not when the job builds it, since only then is it
        // known whether the asking call is still under way.
        if (m_asking)
            step(); // an error goes to the handler that asked
        else
            Application::Run(step);
    };
}

bool StorageReader::List(const QByteArray& folder, Order order,
                         std::function<void(FolderListing)> then) {
    return ask(
        m_listing,
        [this, folder, then = std::move(then)](std::atomic<std::uint64_t>& progress) {
            FolderListing listing;
            listing.folder = folder;
            // Taken first, so a change during the reading can still be told by comparing this
            // state with a later one.
            listing.state = FolderStateOf(folder);
            if (std::optional<NameList> names =
                    FindFilesIfReadable(folder, PaletteFileEndings(), &progress)) {
                PartedNames parted = PartNames(std::move(*names));
                listing.names = std::move(parted.editor);
                listing.others = std::move(parted.others);
            }
            listing.missing = !listing.names && PathIsMissing(folder);
            // The listing is moved out to then, so this step is good for one run.
            return step(
                [then, listing = std::move(listing)]() mutable { then(std::move(listing)); });
        },
        order, ReadLane::kWhileItGetsOn);
}

bool StorageReader::SortNames(
    const QByteArray& folder, const QList<QByteArray>& names,
    std::function<void(QList<QByteArray> removed, QList<QByteArray> added)> then) {
    return ask(
        m_listing,
        [this, folder, names, then = std::move(then)](std::atomic<std::uint64_t>& progress) {
            QList<QByteArray> removed;
            QList<QByteArray> added;
            for (const QByteArray& name : names) {
                (IsListedEntry(folder, name, PaletteFileEndings()) ? added : removed).append(name);
                // Each name looked at counts as progress, so a long list is not taken for storage
                // that stopped answering.
                progress.fetch_add(1, std::memory_order_relaxed);
            }
            return step([then, removed, added] { then(removed, added); });
        },
        Order::AfterRunning, ReadLane::kWhileItGetsOn);
}

bool StorageReader::Resolve(const QByteArray& path, std::function<void(const OpenTarget&)> then) {
    return ask(
        m_looks,
        [this, path, then = std::move(then)](std::atomic<std::uint64_t>&) {
            const OpenTarget target = ResolveOpenTarget(path);
            return step([then, target] { then(target); });
        },
        Order::ReplaceRunning, ReadLane::kWhileItGetsOn);
}

std::optional<bool> StorageReader::FolderThereInTime(const QByteArray& folder) {
    std::optional<bool> there;
    const bool inTime = m_looks.Ask(
        [folder, &there](std::atomic<std::uint64_t>&) -> ReadLane::Delivery {
            const bool exists = FolderExists(folder);
            return [exists, &there] { there = exists; };
        },
        Order::ReplaceRunning, ReadLane::kWhileItGetsOn);
    // The delivery writes to the local there by reference, so a late one must be dropped before
    // this method returns.
    if (!inTime)
        m_looks.Forget(); // the answer would come too late: it is dropped unseen
    return there;
}

bool StorageReader::ReadPaletteFile(const QByteArray& folder, const QByteArray& name,
                                    std::function<void(const Palette&)> then) {
    return ask(
        m_palettes,
        [this, folder, name, then = std::move(then)](std::atomic<std::uint64_t>&) {
            const Palette colours = ReadPalette(JoinPath(folder, name));
            return step([then, colours] { then(colours); });
        },
        Order::ReplaceRunning, ReadLane::kShortRead);
}
