/*
 * Keeps a map of folders by path, lists them on a pool of readers and signals which files came,
 * went or changed. Work goes round in a loop: ask() sends a Job, list() reads the folder on the
 * pool, takeIn() matches the answer to its folder by serial, apply() compares it with what was
 * known, and flush() emits the difference. Watch events enter through entryChanged() and
 * folderGone(), which mark folders dirty; the m_relist timer then asks for those again. Only
 * list() and listAlong() work beside the window's thread, and they touch nothing but their Job and
 * Listing; the maps and counters have no lock and belong to the object's own thread.
 */
#include "collection/collection.h"

#include "collection/collectionnames.h"
#include "palette/palettefiles.h"
#include "platform/missingfolderwatch.h"
#include "platform/paths.h"

#include <algorithm>
#include <chrono>
#include <iterator>

// One folder of the collection as last listed.
struct Collection::Folder {
    // Also the folder's key in m_folders, so it must not change while the entry is there.
    QByteArray path;
    int root = 0; // 0: the first folder's tree; from 1: further folders
    int depth = 0;
    QByteArray parent;                // empty for a folder of the collection itself
    std::vector<QByteArray> children; // subfolders taken, by path
    std::vector<QByteArray> names;    // its files by path, sorted
    std::optional<FolderIdentity> identity;
    bool unreadable = false;
    bool twice = false; // reached before by another path: taken there
    // Below 0 the folder has no watch, and its next ask requests one.
    int watch = -1;
    std::uint64_t serial = 0; // of the ask whose answer counts
    bool asking = false;
    bool along = false; // its subfolders may be listed in the same ask
    // Compared with kStuck to find an ask that may hang.
    std::chrono::steady_clock::time_point askedAt;
    bool dirty = false; // changed since its listing began: listed again
};

namespace {

// The coalescing of changes: an editor's save is several events.
constexpr int kQuiet = 100;
// A listing this quick came from storage that answers at once (a local
// disk, the cache); subfolders are listed along for this long at most.
constexpr std::chrono::milliseconds kAtOnce{2};
// Counted from the start of the asked folder's own listing, not anew for each subfolder or level.
constexpr std::chrono::milliseconds kAlongBudget{20};
// A listing with subfolders along that takes longer may hang in one of
// them: the folder is asked again alone, so that the others come.
constexpr std::chrono::milliseconds kStuck{250};

// An empty function means no gate. listEntries() calls it, so subfolders listed along pass it one
// by one too.
std::function<void(const QByteArray&)>& listingGate() {
    static std::function<void(const QByteArray&)> gate;
    return gate;
}

// With files false the filter refuses every name: subfolders and the folder's identity still come
// back, but no files.
FolderEntries listEntries(const QByteArray& folder, bool files = true) {
    if (const auto& gate = listingGate())
        gate(folder);
    return ListFolderEntries(
        folder, files ? std::function<bool(QByteArrayView)>(&IsPaletteFileName)
                      : [](QByteArrayView) { return false; });
}

// The order by bytes is a precondition elsewhere: apply() runs set operations over these paths and
// entryChanged() a binary search. Sorting by any other rule would break both.
std::vector<QByteArray> sortedPaths(const QByteArray& folder,
                                    const std::vector<QByteArray>& files) {
    std::vector<QByteArray> paths;
    paths.reserve(files.size());
    for (const QByteArray& file : files)
        paths.push_back(JoinPath(folder, file));
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Device and node together, since a node number is unique only within its device.
QPair<quint64, quint64> keyOf(const FolderIdentity& id) {
    return {id.device, id.node};
}

} // namespace

Collection::Collection(QObject* parent) : Collection(Bounds{}, parent) {}

Collection::Collection(Bounds bounds, QObject* parent)
    : QObject(parent), m_bounds(bounds), m_watch(this),
      m_pool(this, &Collection::list, [this](std::vector<Listing>& got) { takeIn(got); }) {
    m_relist.setSingleShot(true);
    m_relist.setInterval(kQuiet);
    // A folder with an ask still out is passed over here; takeIn() asks again for it when the
    // answer arrives. ask() neither adds nor removes entries, so the loop over the map stays
    // valid.
    connect(&m_relist, &QTimer::timeout, this, [this] {
        for (auto& [path, folder] : m_folders)
            if (folder->dirty && !folder->asking)
                ask(*folder);
        // Needed even when no folder was dirty: entryChanged() starts this timer for written files
        // alone.
        flush();
    });
    m_stuck.setInterval(kStuck);
    connect(&m_stuck, &QTimer::timeout, this, &Collection::askStuckAlone);
    connect(&m_watch, &TreeWatch::EntryChanged, this, &Collection::entryChanged);
    connect(&m_watch, &TreeWatch::FolderGone, this, &Collection::folderGone);
    // After an overflow it is unknown which events were lost, so each folder has to be listed
    // again.
    connect(&m_watch, &TreeWatch::Overflowed, this, [this] {
        for (auto& [path, folder] : m_folders)
            markDirty(*folder);
    });
}

// Defined here because the maps own Folder and MissingFolderWatch through unique_ptr, and the
// header only declares those two types.
Collection::~Collection() = default;

// Runs on a reader of the pool. It is static and gets all it needs in the Job, so a Collection
// that changes meanwhile cannot disturb it; an answer that has become stale is sorted out by its
// serial in takeIn().
Collection::Listing Collection::list(const Job& job) {
    Listing listing;
    listing.name = job.name;
    listing.path = job.path;
    listing.serial = job.serial;
    // The watch before the listing: a change while it lists is not lost.
    if (job.watch) {
        listing.watched = true;
        listing.watch = job.adder.Add(job.path);
    }
    // Taken after the watch was added, so that only the listing itself counts towards kAtOnce.
    const auto start = std::chrono::steady_clock::now();
    listing.entries = listEntries(job.path, job.files);
    if (!listing.entries.readable)
        listing.missing = PathIsMissing(job.path);
    // Storage that answered at once lists the subfolders along, within a
    // budget; slow storage lists each folder in an ask of its own, so that
    // one that hangs holds up no other.
    if (listing.entries.readable && std::chrono::steady_clock::now() - start < kAtOnce) {
        // Starts with the folder itself, so that a link below pointing back to it is not followed.
        QSet<QPair<quint64, quint64>> seen{keyOf(listing.entries.identity)};
        listAlong(listing, job, job.deeper, start + kAlongBudget, seen);
    }
    listing.paths = sortedPaths(job.path, listing.entries.files);
    return listing;
}

// Walks depth first and hangs each subfolder's listing on its parent's, for apply() to take in as
// a tree. Whatever is left out, for lack of time or levels, is not lost: apply() finds no listing
// for that subfolder and asks for it separately.
void Collection::listAlong(Listing& listing, const Job& job, int deeper,
                           std::chrono::steady_clock::time_point until,
                           QSet<QPair<quint64, quint64>>& seen) {
    if (deeper <= 0)
        return;
    for (const SubfolderEntry& sub : listing.entries.folders) {
        // The budget is checked only between subfolders, so the last listing begun may run past
        // it. With 20 ms allowed, one begun at 19 ms is still finished.
        const auto start = std::chrono::steady_clock::now();
        if (start > until)
            return;
        if (seen.contains(keyOf(sub.identity)))
            continue; // a link back up, or a second link: taken once
        // Entered before the subfolder is listed, so that a link inside it leading back is already
        // known.
        seen.insert(keyOf(sub.identity));
        Listing along;
        along.path = JoinPath(listing.path, sub.name);
        along.watched = true;
        along.watch = job.adder.Add(along.path);
        along.entries = listEntries(along.path);
        // One gone or replaced meanwhile is taken in as it was found.
        const bool atOnce = along.entries.readable && along.entries.identity == sub.identity &&
                            std::chrono::steady_clock::now() - start < kAtOnce;
        if (atOnce)
            listAlong(along, job, deeper - 1, until, seen);
        along.paths = sortedPaths(along.path, along.entries.files);
        // Kept even when it was slow or unreadable: the work is done, and apply() handles either
        // outcome.
        listing.along.push_back(std::move(along));
        if (!atOnce)
            return; // slow storage: the rest each in an ask of its own
    }
}

// Gives back the watches of a whole tree of listings that is not used. A watch number found in
// m_watches serves a folder in use and must stay.
void Collection::dropAlong(const Listing& listing) {
    for (const Listing& along : listing.along) {
        if (along.watch.watch >= 0 && !m_watches.contains(along.watch.watch))
            m_watch.Remove(along.watch.watch);
        dropAlong(along);
    }
}

// The main folder changes first, because handsUp() and the job of each ask depend on m_main. A
// former first folder that is also a further folder keeps its tree; otherwise it goes with its
// subfolders before the new one is added.
void Collection::SetFolders(const QByteArray& first, const QByteArray& main) {
    const QByteArray plainFirst = PlainFolder(first);
    const QByteArray before = std::exchange(m_main, PlainFolder(main));
    if (before != m_main) {
        // The main window lists its folder's files: the collection lists
        // them for the folder it left.
        if (const auto it = m_folders.find(before); it != m_folders.end())
            markDirty(*it->second);
        if (const auto it = m_folders.find(m_main); it != m_folders.end()) {
            // The count drops along with the names, since m_count must stay the sum of all
            // folders' names for the bound on files to hold.
            m_count -= it->second->names.size();
            it->second->names.clear();
        }
    }
    if (plainFirst != m_first) {
        if (std::find(m_further.begin(), m_further.end(), m_first) == m_further.end())
            removeFolder(m_first);
        m_first = plainFirst;
        if (!m_first.isEmpty() && !m_folders.count(m_first))
            addRoot(m_first, 0);
    }
    // Its owner starts afresh with Names(): nothing of the change is told.
    m_removed.clear();
    m_added.clear();
    m_changed.clear();
    emit StateChanged();
}

// Decided by paths alone, without looking at what was listed: with subfolders on, a folder counts
// as soon as it lies within a root; with them off, only the roots themselves count.
bool Collection::Holds(const QByteArray& folder) const {
    const QByteArray plain = PlainFolder(folder);
    if (!m_subfolders)
        return plain == m_first ||
               std::find(m_further.begin(), m_further.end(), plain) != m_further.end();
    if (!m_first.isEmpty() && IsWithin(plain, m_first))
        return true;
    return std::any_of(m_further.begin(), m_further.end(),
                       [&](const QByteArray& further) { return IsWithin(plain, further); });
}

// Asked both when names come and when they go. The two must agree, or the owner would be told of
// the removal of names it never got.
bool Collection::handsUp(const Folder& folder) const {
    return folder.path != m_main && !folder.twice;
}

// That ask goes out without files, so only the subfolders are compared.
void Collection::MainListedAgain() {
    if (const auto it = m_folders.find(m_main); it != m_folders.end())
        markDirty(*it->second);
}

// Empty and repeated folders are dropped, and the rest numbered from 1 in their order. Folders
// already listed are kept, so a mere change of order lists nothing anew; one that lies inside
// another tree, at a depth above 0, keeps that tree's root number.
void Collection::SetFurtherFolders(const std::vector<QByteArray>& folders) {
    std::vector<QByteArray> plain;
    for (const QByteArray& folder : folders)
        if (!folder.isEmpty() &&
            std::find(plain.begin(), plain.end(), PlainFolder(folder)) == plain.end())
            plain.push_back(PlainFolder(folder));
    for (const QByteArray& old : m_further)
        if (std::find(plain.begin(), plain.end(), old) == plain.end() && old != m_first) {
            // The first folder is spared by the condition above: it stays in the collection under
            // its own right.
            removeFolder(old);
            m_missing.erase(old);
        }
    m_further = plain;
    int root = 0;
    for (const QByteArray& folder : m_further) {
        ++root;
        if (const auto it = m_folders.find(folder); it != m_folders.end()) {
            if (it->second->depth == 0)
                it->second->root = root;
        } else {
            addRoot(folder, root);
        }
    }
    flush();
    emit StateChanged();
}

void Collection::SetSubfolders(bool on) {
    if (on == m_subfolders)
        return;
    m_subfolders = on;
    if (on) {
        // Each folder of the collection listed again: its subfolders come.
        for (auto& [path, folder] : m_folders)
            if (folder->depth == 0)
                markDirty(*folder);
    } else {
        // Paths are collected first because removeFolder() erases from m_folders, which would
        // upset a loop over it. Depth 1 is enough, as each removal takes the deeper folders along.
        std::vector<QByteArray> deeper;
        for (auto& [path, folder] : m_folders)
            if (folder->depth == 1)
                deeper.push_back(path);
        for (const QByteArray& path : deeper)
            removeFolder(path);
        // removeFolder() does not touch the parent's list, so the remaining folders would
        // otherwise still name children that are gone.
        for (auto& [path, folder] : m_folders)
            folder->children.clear();
        m_depthReached = false;
    }
    flush();
    emit StateChanged();
}

// The flags are cleared first; the listings that follow set them again if a limit still holds.
// Folders without a watch ask for one again, since ask() requests it whenever none is held.
void Collection::ListAgain() {
    m_watchLimit = false;
    m_depthReached = false;
    m_countReached = false;
    for (auto& [path, folder] : m_folders)
        markDirty(*folder);
    for (const auto& [root, watch] : m_missing)
        watch->Watch(root);
    m_relist.start(0);
    emit StateChanged();
}

void Collection::addRoot(const QByteArray& path, int root) {
    ask(*addFolder(path, root, 0, {}));
}

// The pointer stays valid while other folders come and go, because the map holds the Folder by
// unique_ptr. An entry already under this path would be replaced without its watch or count being
// released, so callers check for one first.
Collection::Folder* Collection::addFolder(const QByteArray& path, int root, int depth,
                                          const QByteArray& parent) {
    auto folder = std::make_unique<Folder>();
    folder->path = path;
    folder->root = root;
    folder->depth = depth;
    folder->parent = parent;
    Folder* made = folder.get();
    m_folders[path] = std::move(folder);
    return made;
}

// Removes the folder with its tree, and does nothing for an unknown path. An ask still out need
// not be stopped: takeIn() finds no folder for the answer, or one with another serial, and drops
// it.
void Collection::removeFolder(const QByteArray& path) {
    const auto it = m_folders.find(path);
    if (it == m_folders.end())
        return;
    // Moved out of the map before the children go, so that the list being walked stays alive while
    // the recursion erases entries.
    std::unique_ptr<Folder> folder = std::move(it->second);
    m_folders.erase(it);
    for (const QByteArray& child : folder->children)
        removeFolder(child);
    if (handsUp(*folder))
        for (const QByteArray& name : folder->names)
            m_removed.append(name);
    m_count -= folder->names.size();
    if (folder->watch >= 0) {
        m_watches.remove(folder->watch);
        m_watch.Remove(folder->watch);
    }
    // One reached twice does not own the identity entry; removing it would make the folder that
    // does own it look unknown.
    if (folder->identity && !folder->twice)
        m_identities.remove(keyOf(*folder->identity));
}

void Collection::SetListingGateForTesting(std::function<void(const QByteArray&)> gate) {
    listingGate() = std::move(gate);
}

// Runs every 250 ms and asks again for folders whose ask is older than that. One asked 10 ms after
// a tick is 240 ms old at the next and passed over, then 490 ms old and asked alone. This happens
// once per ask, since the new one has no subfolders along.
void Collection::askStuckAlone() {
    const auto now = std::chrono::steady_clock::now();
    for (auto& [path, folder] : m_folders)
        if (folder->asking && folder->along && now - folder->askedAt > kStuck) {
            // Without this, ask() would only mark the folder dirty and wait for the very answer
            // that hangs. The new serial makes the old answer stale; m_listing still counts it
            // until it comes.
            folder->asking = false; // the answer of the ask that hangs is dropped
            ask(*folder, false);
        }
    if (m_listing == 0)
        m_stuck.stop();
}

// At most one current ask per folder: a call while one is out only sets dirty. With along false
// the folder is listed without its subfolders.
void Collection::ask(Folder& folder, bool along) {
    if (folder.asking) {
        folder.dirty = true; // listed again once this answer is in
        return;
    }
    folder.asking = true;
    folder.askedAt = std::chrono::steady_clock::now();
    // Cleared before the listing begins, so that a change arriving while it runs sets it again and
    // is not lost.
    folder.dirty = false;
    folder.serial = ++m_serial;
    ++m_listing;
    Job job;
    // The serial keeps two asks for one path apart in the pool, as when askStuckAlone() asks again
    // while the first still hangs.
    job.name = folder.path + '\n' + QByteArray::number(folder.serial);
    job.path = folder.path;
    job.serial = folder.serial;
    job.watch = folder.watch < 0 && m_watch.Valid();
    job.adder = m_watch.AdderOf();
    // The levels left below this folder. With a bound of 32 and a folder at depth 30 that is 2, so
    // listAlong() reaches depth 32 and no further, the same limit apply() keeps.
    job.deeper = along && m_subfolders ? m_bounds.depth - folder.depth : 0;
    job.files = folder.path != m_main;
    folder.along = job.deeper > 0;
    if (folder.along && !m_stuck.isActive())
        m_stuck.start();
    m_pool.Front({std::move(job)});
}

// A timer already running is not restarted, so that a steady stream of changes cannot put off the
// listing for ever.
void Collection::markDirty(Folder& folder) {
    folder.dirty = true;
    if (!m_relist.isActive())
        m_relist.start();
}

void Collection::takeIn(std::vector<Listing>& listings) {
    for (Listing& listing : listings) {
        // Counted down for stale answers too, as ask() counted each one up; otherwise Settled()
        // would never be true again.
        --m_listing;
        const auto it = m_folders.find(listing.path);
        if (it == m_folders.end() || it->second->serial != listing.serial) {
            // Its folder left meanwhile (or left and came back, asked anew).
            if (it == m_folders.end() && listing.watched && listing.watch.watch >= 0 &&
                !m_watches.contains(listing.watch.watch))
                m_watch.Remove(listing.watch.watch);
            dropAlong(listing);
            continue;
        }
        Folder& folder = *it->second;
        folder.asking = false;
        apply(folder, listing);
        if (folder.dirty)
            ask(folder);
    }
    // Once for the whole batch, so that what several folders gained and lost goes out in one
    // signal.
    flush();
    emit StateChanged();
}

// Takes one listing into its folder: first the watch, then whether it could be read, then its
// identity, its files and last its subfolders. It calls itself for subfolders listed along.
// Nothing is emitted here; the differences gather in m_removed and m_added until flush().
void Collection::apply(Folder& folder, Listing& listing) {
    if (listing.watched) {
        if (listing.watch.watch >= 0) {
            folder.watch = listing.watch.watch;
            m_watches.insert(folder.watch, folder.path);
            // An event came before this number was known to belong to the folder, so the listing
            // may already be out of date and is repeated.
            if (m_early.remove(folder.watch))
                folder.dirty = true;
        } else if (listing.watch.refusal == TreeWatch::Adder::Refusal::Limit) {
            m_watchLimit = true;
        }
    }
    const FolderEntries& entries = listing.entries;
    folder.unreadable = !entries.readable;
    if (!entries.readable) {
        // Gone or shut: its names go; a further folder that is missing is
        // waited for.
        for (const QByteArray& child : std::exchange(folder.children, {}))
            removeFolder(child);
        if (handsUp(folder))
            for (const QByteArray& name : folder.names)
                m_removed.append(name);
        m_count -= folder.names.size();
        folder.names.clear();
        // Only a further folder is waited for; a missing subfolder is noticed through its parent's
        // listing.
        if (folder.depth == 0 && folder.root > 0 && listing.missing)
            watchMissing(folder.path);
        if (folder.identity && !folder.twice)
            m_identities.remove(keyOf(*folder.identity));
        folder.identity.reset();
        folder.twice = false;
        // Dropped and set to -1 so that the next ask requests a new watch, should the folder come
        // back.
        if (folder.watch >= 0) {
            m_watches.remove(folder.watch);
            m_watch.Remove(folder.watch);
            folder.watch = -1;
        }
        return;
    }
    // A different identity under the same path means the folder was replaced. Its old entry is
    // released, then the new device and node are looked up: if another path holds them, this
    // folder counts as reached twice.
    if (!folder.identity || *folder.identity != entries.identity) {
        if (folder.identity && !folder.twice)
            m_identities.remove(keyOf(*folder.identity));
        const auto key = keyOf(entries.identity);
        const auto holder = m_identities.constFind(key);
        folder.twice = holder != m_identities.constEnd() && *holder != folder.path;
        if (!folder.twice)
            m_identities.insert(key, folder.path);
        folder.identity = entries.identity;
    }
    if (folder.twice)
        return; // taken where it was reached first
    m_missing.erase(folder.path);
    // Its files, by path: those gone go, new ones come while the bound allows.
    std::vector<QByteArray>& now = listing.paths; // sorted beside the window's thread
    const bool told = handsUp(folder);
    // An example: with a, b, c known and b, c, d listed, kept is b, c; a is reported removed and
    // the count falls from 3 to 2; then d is new and brings it back to 3.
    std::vector<QByteArray> kept;
    std::set_intersection(folder.names.begin(), folder.names.end(), now.begin(), now.end(),
                          std::back_inserter(kept));
    if (told)
        std::set_difference(folder.names.begin(), folder.names.end(), kept.begin(), kept.end(),
                            std::back_inserter(m_removed));
    m_count -= folder.names.size() - kept.size();
    std::vector<QByteArray> names;
    names.reserve(now.size());
    // Steps through kept beside the loop. Both are sorted and kept is part of the new list, so
    // comparing with the next kept name is enough.
    std::size_t k = 0;
    for (QByteArray& name : now) {
        if (k < kept.size() && kept[k] == name) {
            names.push_back(std::move(name));
            ++k;
            continue;
        }
        // The bound stops new names only; those already held stay. A name skipped here is not
        // stored, so a later listing tries it again as new.
        if (m_count >= m_bounds.files) {
            m_countReached = true;
            continue;
        }
        if (told)
            m_added.append(name);
        names.push_back(std::move(name));
        ++m_count;
    }
    folder.names = std::move(names);
    // Its subfolders: those gone go with their trees; new ones are listed.
    // Subfolders gone first: one renamed is the same folder under its new name.
    std::vector<QByteArray> children;
    // With subfolders off the list stays empty, and the loop below removes each child still held.
    if (m_subfolders)
        for (const SubfolderEntry& sub : entries.folders)
            children.push_back(JoinPath(folder.path, sub.name));
    std::sort(children.begin(), children.end());
    for (const QByteArray& child : std::exchange(folder.children, {}))
        if (std::binary_search(children.begin(), children.end(), child))
            folder.children.push_back(child);
        else
            removeFolder(child);
    children.clear();
    if (m_subfolders) {
        for (const SubfolderEntry& sub : entries.folders) {
            const QByteArray path = JoinPath(folder.path, sub.name);
            // Already known and with an entry of its own, so it is neither asked nor applied here,
            // even if a listing of it came along.
            if (std::find(folder.children.begin(), folder.children.end(), path) !=
                folder.children.end()) {
                children.push_back(path);
                continue;
            }
            // With a bound of 32, a subfolder of a folder at depth 32 would be at 33 and is left
            // out.
            if (folder.depth + 1 > m_bounds.depth) {
                m_depthReached = true;
                continue;
            }
            if (m_identities.contains(keyOf(sub.identity)) || m_folders.count(path))
                continue; // reached before: a link back up, or a second link
            // Registered before the subfolder is listed, so that a second link among its siblings
            // or below it finds the place taken.
            m_identities.insert(keyOf(sub.identity), path);
            Folder* made = addFolder(path, folder.root, folder.depth + 1, folder.path);
            made->identity = sub.identity;
            children.push_back(path);
            const auto along =
                std::find_if(listing.along.begin(), listing.along.end(),
                             [&](const Listing& l) { return l.path == path && !l.taken; });
            if (along == listing.along.end()) {
                ask(*made);
                continue;
            }
            along->taken = true;
            // Taken in without an ask of its own, so neither m_listing nor the serial is touched.
            apply(*made, *along);
            if (made->dirty)
                ask(*made);
        }
    }
    // Those listed along but not taken (reached before) keep no watch.
    for (const Listing& along : listing.along)
        if (!along.taken) {
            if (along.watch.watch >= 0 && !m_watches.contains(along.watch.watch))
                m_watch.Remove(along.watch.watch);
            dropAlong(along);
        }
    folder.children = std::move(children);
}

// Sorts events into two kinds: a changed list of entries leads to a new listing of the folder,
// while a finished write to a known file is only noted for FilesChanged.
void Collection::entryChanged(int watch, const QByteArray& name, bool isFolder, bool listChanged,
                              bool finished) {
    const auto path = m_watches.constFind(watch);
    if (path == m_watches.constEnd()) {
        // The watch is added on the pool, so its events can arrive before the answer that carries
        // its number. apply() looks here and lists the folder again.
        m_early.insert(watch);
        return;
    }
    const auto it = m_folders.find(*path);
    if (it == m_folders.end())
        return;
    Folder& folder = *it->second;
    const bool mains = folder.path == m_main; // its files the main window follows
    if (listChanged) {
        if (!mains || isFolder)
            markDirty(folder);
        return;
    }
    if (isFolder || !finished || mains)
        return;
    const QByteArray named = JoinPath(folder.path, name);
    // Files that are not held, such as other kinds or those past the bound, are passed over.
    if (std::binary_search(folder.names.begin(), folder.names.end(), named)) {
        if (!m_changed.contains(named))
            m_changed.append(named);
        if (!m_relist.isActive())
            m_relist.start();
    }
}

// The watch has ended by itself, so it is only forgotten here and not removed from m_watch.
void Collection::folderGone(int watch) {
    const auto path = m_watches.constFind(watch);
    if (path == m_watches.constEnd())
        return;
    const auto it = m_folders.find(*path);
    m_watches.remove(watch);
    if (it == m_folders.end())
        return;
    Folder& folder = *it->second;
    folder.watch = -1;
    // A subfolder gone is seen in its parent; a folder of the collection
    // itself is listed again, to find it missing.
    const auto parent = m_folders.find(folder.parent);
    // The parent of a root is empty and found nowhere, so the root itself is marked.
    markDirty(parent == m_folders.end() ? folder : *parent->second);
}

// One watch per folder, however often its listing fails. Its signal only marks the folder dirty;
// the entry stays, and IsMissing() with it, until apply() has read the folder.
void Collection::watchMissing(const QByteArray& root) {
    auto& watch = m_missing[root];
    if (watch)
        return;
    watch = std::make_unique<MissingFolderWatch>();
    connect(watch.get(), &MissingFolderWatch::Appeared, this, [this, root] {
        if (const auto it = m_folders.find(root); it != m_folders.end())
            markDirty(*it->second);
    });
    watch->Watch(root);
}

void Collection::flush() {
    if (!m_removed.isEmpty() || !m_added.isEmpty()) {
        // A name both gone and back is the same file listed again.
        const QSet<QByteArray> gone(m_removed.begin(), m_removed.end());
        // An example: removed a, b and added b, c leaves a as removed and c as added. If nothing
        // is left, no signal goes out.
        const QSet<QByteArray> come(m_added.begin(), m_added.end());
        QList<QByteArray> removed, added;
        for (const QByteArray& name : std::as_const(m_removed))
            if (!come.contains(name))
                removed.append(name);
        for (const QByteArray& name : std::as_const(m_added))
            if (!gone.contains(name))
                added.append(name);
        // Emptied before the signal, so that a receiver calling back into the collection does not
        // have the same names told twice.
        m_removed.clear();
        m_added.clear();
        if (!removed.isEmpty() || !added.isEmpty())
            emit Updated(removed, added);
    }
    if (!m_changed.isEmpty())
        emit FilesChanged(std::exchange(m_changed, {}));
}

// Built afresh on each call. The map yields names folder by folder, so they need sorting as a
// whole at the end.
NameList Collection::Names() const {
    NameList names;
    names.reserve(m_count, 48);
    for (const auto& [path, folder] : m_folders)
        if (handsUp(*folder))
            for (const QByteArray& name : folder->names)
                names.append(name.constData(), std::size_t(name.size()));
    names.sortNoCase();
    return names;
}

// Counts answers still out, stale ones included, so a single ask that hangs keeps this false.
bool Collection::Settled() const {
    return m_listing == 0;
}

// Folders being waited for are left out, as IsMissing() tells of those.
QList<QByteArray> Collection::Unreadable() const {
    QList<QByteArray> folders;
    for (const auto& [path, folder] : m_folders)
        if (folder->unreadable && !m_missing.count(folder->path))
            folders.append(path);
    return folders;
}

// The keys are paths in their plain form, so the argument is brought to it first.
bool Collection::IsMissing(const QByteArray& furtherFolder) const {
    return m_missing.count(PlainFolder(furtherFolder)) > 0;
}
