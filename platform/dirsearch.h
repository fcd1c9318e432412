#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// File names as the file system's bytes, held in one buffer: a folder of
// many thousand names costs no allocation per name.
class NameList {
public:
    void append(const char* name, std::size_t length);
    // Room for about that many names of that length, made at once.
    void reserve(std::size_t names, std::size_t bytesEach);
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    QByteArrayView at(std::size_t index) const;
    QList<QByteArray> toList() const;
    bool operator==(const NameList& other) const; // the same names in the same order
    // Alphabetical, letter case of A to Z ignored; names that differ in
    // case only keep a fixed order.
    void sortNoCase();
    // For a sorted list: where the sort puts the name, and adding it there.
    std::size_t insertionPoint(QByteArrayView name) const;
    std::size_t insertSorted(QByteArrayView name);
    void removeAt(std::size_t index);
    std::optional<std::size_t> find(QByteArrayView name) const; // for a sorted list
    // For a sorted list: takes the names away and adds the others where the
    // sort puts them, in one pass over the list (a burst of names costs one
    // copy of the list, not one per name). Names already as asked are left.
    void update(const QList<QByteArray>& removed, const QList<QByteArray>& added);

private:
    struct Entry {
        std::uint64_t key; // the first eight bytes, case folded: most comparisons end there
        std::uint32_t offset;
        std::uint32_t length;
    };
    Entry entryOf(QByteArrayView name) const; // for bytes about to go to the buffer's end
    bool less(const Entry& a, const Entry& b) const;

    QByteArray m_buffer;
    std::vector<Entry> m_entries;
};

// The names of the regular files in a folder whose names end in the suffix,
// in any letter case, hidden ones and links to files included; folders,
// pipes, sockets and devices are never listed, a dangling link is. Names are
// sorted as NameList::sortNoCase does. A folder that is missing or cannot be
// read lists nothing. An empty folder path means the current folder.
NameList FindFiles(const QByteArray& folder, QByteArrayView suffix);

// The same, but nothing at all when the folder cannot be read (missing,
// no permission), rather than an empty list. Counts each entry looked at
// into `progress`, where given (the search may run beside a thread that
// waits for it while the storage keeps answering).
std::optional<NameList> FindFilesIfReadable(const QByteArray& folder, QByteArrayView suffix,
                                            std::atomic<std::uint64_t>* progress = nullptr);
// Names that end in any of the suffixes.
std::optional<NameList> FindFilesIfReadable(const QByteArray& folder,
                                            std::span<const QByteArrayView> suffixes,
                                            std::atomic<std::uint64_t>* progress = nullptr);

// Whether the folder's entry of that name is one that FindFiles lists, as it
// is now: a name with the suffix that is a regular file or a dangling link.
bool IsListedEntry(const QByteArray& folder, QByteArrayView name, QByteArrayView suffix);
bool IsListedEntry(const QByteArray& folder, QByteArrayView name,
                   std::span<const QByteArrayView> suffixes);

// When the folder's list of entries last changed (its modification time, in
// nanoseconds); 0 when the folder cannot be looked at. A name added, removed
// or renamed there changes it.
std::int64_t FolderChangeStamp(const QByteArray& folder);

// Which folder a path names: its device and node. A folder moved away and
// another made under its name is another folder.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    bool operator==(const FolderIdentity&) const = default;
};
std::optional<FolderIdentity> FolderIdentityOf(const QByteArray& folder);

// What a listing is compared with later, taken before it: the folder's
// identity (none when it is no folder there), its change stamp, and the
// clock then (in the stamp's unit).
struct FolderState {
    std::optional<FolderIdentity> identity;
    std::int64_t stamp = 0;
    std::int64_t at = 0;
};
FolderState FolderStateOf(const QByteArray& folder);

// Whether nothing is there under that path (no such entry, or a name on the
// way is no folder); false for a path that is there but cannot be read.
bool PathIsMissing(const QByteArray& path);

// Whether the name ends in the suffix, in any letter case, as the search
// matches it.
bool NameEndsWith(QByteArrayView name, QByteArrayView suffix);
