#include "platform/dirsearch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Names sort as on Windows' usual file system: by their upper-case form, so
// that "_" comes after the letters.
unsigned char foldCase(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

int compareNoCase(QByteArrayView a, QByteArrayView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int difference =
            foldCase(static_cast<unsigned char>(a[i])) - foldCase(static_cast<unsigned char>(b[i]));
        if (difference != 0)
            return difference;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool endsWithNoCase(const char* name, std::size_t length, QByteArrayView suffix) {
    const auto n = static_cast<std::size_t>(suffix.size());
    if (length < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (foldCase(static_cast<unsigned char>(name[length - n + i])) !=
            foldCase(static_cast<unsigned char>(suffix[static_cast<qsizetype>(i)])))
            return false;
    return true;
}

// The endings a listing takes, each looked up once a name: the part after
// the name's last dot, folded into a small key, against the keys sorted.
// Endings of more than one dot, or longer than a key, are matched whole.
class Endings {
public:
    explicit Endings(std::span<const QByteArrayView> suffixes) {
        for (const QByteArrayView suffix : suffixes) {
            if (suffix.size() >= 2 && suffix.front() == '.' && suffix.lastIndexOf('.') == 0 &&
                std::size_t(suffix.size()) - 1 <= kKeyLength)
                m_keys.push_back(keyOf(suffix.data() + 1, std::size_t(suffix.size()) - 1));
            else
                m_others.push_back(suffix);
        }
        std::sort(m_keys.begin(), m_keys.end());
    }

    bool Match(const char* name, std::size_t length) const {
        if (const auto* last =
                length > 0 ? static_cast<const char*>(::memrchr(name, '.', length)) : nullptr) {
            const std::size_t ending = length - std::size_t(last - name) - 1;
            if (ending > 0 && ending <= kKeyLength &&
                std::binary_search(m_keys.begin(), m_keys.end(), keyOf(last + 1, ending)))
                return true;
        }
        return std::any_of(m_others.begin(), m_others.end(), [&](QByteArrayView suffix) {
            return endsWithNoCase(name, length, suffix);
        });
    }

private:
    static constexpr std::size_t kKeyLength = 15;
    // The folded bytes in two words, the length in the last byte: compared
    // as two integers.
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    static Key keyOf(const char* chars, std::size_t length) {
        std::uint64_t words[2] = {0, 0};
        for (std::size_t i = 0; i < length; ++i)
            words[i / 8] |= std::uint64_t(foldCase(static_cast<unsigned char>(chars[i])))
                            << (8 * (i % 8));
        words[1] |= std::uint64_t(length) << 56;
        return {words[0], words[1]};
    }
    std::vector<Key> m_keys;
    std::vector<QByteArrayView> m_others;
};

// Regular files, links followed, are listed; folders, pipes, sockets and
// devices are not, since reading them would wait or never end. A dangling
// link stays: it reads as a missing file.
bool isListed(int dirFd, const dirent& entry) {
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return false;
    struct stat st {};
    if (::fstatat(dirFd, entry.d_name, &st, 0) == 0)
        return S_ISREG(st.st_mode);
    return ::fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The same for a name looked up by itself.
bool isListedName(const char* path) {
    struct stat st {};
    if (::stat(path, &st) == 0)
        return S_ISREG(st.st_mode);
    return ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

// Closes the folder on every way out.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

} // namespace

void NameList::append(const char* name, std::size_t length) {
    m_entries.push_back(entryOf(QByteArrayView(name, static_cast<qsizetype>(length))));
    m_buffer.append(name, static_cast<qsizetype>(length));
}

void NameList::reserve(std::size_t names, std::size_t bytesEach) {
    m_entries.reserve(names);
    m_buffer.reserve(qsizetype(names * bytesEach));
}

NameList::Entry NameList::entryOf(QByteArrayView name) const {
    std::uint64_t key = 0;
    for (qsizetype i = 0; i < 8; ++i)
        key = (key << 8) | (i < name.size() ? foldCase(static_cast<unsigned char>(name[i])) : 0u);
    return {key, static_cast<std::uint32_t>(m_buffer.size()),
            static_cast<std::uint32_t>(name.size())};
}

namespace {

bool sortsBefore(std::uint64_t keyA, QByteArrayView a, std::uint64_t keyB, QByteArrayView b) {
    if (keyA != keyB)
        return keyA < keyB;
    const int byCase = compareNoCase(a, b);
    return byCase != 0 ? byCase < 0 : a < b;
}

} // namespace

bool NameList::less(const Entry& a, const Entry& b) const {
    return sortsBefore(a.key, QByteArrayView(m_buffer.constData() + a.offset, a.length), b.key,
                       QByteArrayView(m_buffer.constData() + b.offset, b.length));
}

std::size_t NameList::insertionPoint(QByteArrayView name) const {
    const std::uint64_t key = entryOf(name).key;
    const auto at = std::lower_bound(
        m_entries.begin(), m_entries.end(), name, [this, key](const Entry& e, QByteArrayView n) {
            return sortsBefore(e.key, QByteArrayView(m_buffer.constData() + e.offset, e.length),
                               key, n);
        });
    return static_cast<std::size_t>(at - m_entries.begin());
}

std::size_t NameList::insertSorted(QByteArrayView name) {
    const std::size_t index = insertionPoint(name);
    const Entry entry = entryOf(name);
    m_buffer.append(name.data(), name.size());
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index), entry);
    return index;
}

void NameList::removeAt(std::size_t index) {
    // The name's bytes stay in the buffer; only its entry goes.
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::size_t> NameList::find(QByteArrayView name) const {
    // The sort is a total order on the bytes: the name, if listed, stands
    // where it would be inserted.
    const std::size_t index = insertionPoint(name);
    if (index < m_entries.size() && at(index) == name)
        return index;
    return std::nullopt;
}

void NameList::update(const QList<QByteArray>& removed, const QList<QByteArray>& added) {
    std::vector<bool> gone(m_entries.size(), false);
    for (const QByteArray& name : removed)
        if (const std::optional<std::size_t> row = find(name))
            gone[*row] = true;
    std::vector<Entry> fresh;
    for (const QByteArray& name : added) {
        if (const std::optional<std::size_t> row = find(name); row && !gone[*row])
            continue; // listed already
        fresh.push_back(entryOf(name));
        m_buffer.append(name.constData(), name.size());
    }
    const auto order = [this](const Entry& a, const Entry& b) { return less(a, b); };
    std::sort(fresh.begin(), fresh.end(), order);
    fresh.erase(
        std::unique(fresh.begin(), fresh.end(),
                    [this](const Entry& a, const Entry& b) { return !less(a, b) && !less(b, a); }),
        fresh.end());
    std::vector<Entry> kept;
    kept.reserve(m_entries.size() + fresh.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!gone[i])
            kept.push_back(m_entries[i]);
    std::vector<Entry> merged;
    merged.reserve(kept.size() + fresh.size());
    std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), std::back_inserter(merged),
               order);
    m_entries = std::move(merged);
}

QByteArrayView NameList::at(std::size_t index) const {
    const Entry& entry = m_entries.at(index);
    return QByteArrayView(m_buffer.constData() + entry.offset, entry.length);
}

bool NameList::operator==(const NameList& other) const {
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i)
        if (at(i) != other.at(i))
            return false;
    return true;
}

QList<QByteArray> NameList::toList() const {
    QList<QByteArray> names;
    names.reserve(static_cast<qsizetype>(size()));
    for (std::size_t i = 0; i < size(); ++i)
        names.append(at(i).toByteArray());
    return names;
}

void NameList::sortNoCase() {
    // By the key of the first eight folded bytes in passes over its bytes,
    // from the last (a radix sort, stable: 100,000 names in a few
    // milliseconds), a pass skipped where every key has the same byte;
    // then each run of equal keys by the whole name.
    const std::size_t n = m_entries.size();
    std::vector<Entry> other(n);
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (const Entry& entry : m_entries)
            ++start[((entry.key >> shift) & 0xFF) + 1];
        if (std::find(start.begin(), start.end(), n) != start.end())
            continue;
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (const Entry& entry : m_entries)
            other[start[(entry.key >> shift) & 0xFF]++] = entry;
        m_entries.swap(other);
    }
    for (auto run = m_entries.begin(); run != m_entries.end();) {
        const auto end = std::find_if(run, m_entries.end(),
                                      [key = run->key](const Entry& e) { return e.key != key; });
        if (end - run > 1)
            std::sort(run, end, [this](const Entry& a, const Entry& b) { return less(a, b); });
        run = end;
    }
}

NameList FindFiles(const QByteArray& folder, QByteArrayView suffix) {
    std::optional<NameList> names = FindFilesIfReadable(folder, suffix);
    return names ? std::move(*names) : NameList();
}

bool IsListedEntry(const QByteArray& folder, QByteArrayView name, QByteArrayView suffix) {
    return IsListedEntry(folder, name, std::span<const QByteArrayView>(&suffix, 1));
}

bool IsListedEntry(const QByteArray& folder, QByteArrayView name,
                   std::span<const QByteArrayView> suffixes) {
    if (name.isEmpty() || name.contains('/') ||
        std::none_of(suffixes.begin(), suffixes.end(),
                     [&](QByteArrayView suffix) { return NameEndsWith(name, suffix); }))
        return false;
    const QByteArray path =
        (folder.isEmpty() ? QByteArray(".") : folder) + '/' + name.toByteArray();
    return isListedName(path.constData());
}

std::int64_t FolderChangeStamp(const QByteArray& folder) {
    struct stat st {};
    if (::stat(folder.isEmpty() ? "." : folder.constData(), &st) != 0)
        return 0;
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::optional<FolderIdentity> FolderIdentityOf(const QByteArray& folder) {
    struct stat st {};
    if (::stat(folder.isEmpty() ? "." : folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderIdentity{static_cast<std::uint64_t>(st.st_dev),
                          static_cast<std::uint64_t>(st.st_ino)};
}

FolderState FolderStateOf(const QByteArray& folder) {
    FolderState state;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    state.at = std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    state.stamp = FolderChangeStamp(folder);
    state.identity = FolderIdentityOf(folder);
    return state;
}

bool PathIsMissing(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.isEmpty() ? "." : path.constData(), &st) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR;
}

bool NameEndsWith(QByteArrayView name, QByteArrayView suffix) {
    return endsWithNoCase(name.data(), static_cast<std::size_t>(name.size()), suffix);
}

std::optional<NameList> FindFilesIfReadable(const QByteArray& folder, QByteArrayView suffix,
                                            std::atomic<std::uint64_t>* progress) {
    return FindFilesIfReadable(folder, std::span<const QByteArrayView>(&suffix, 1), progress);
}

std::optional<NameList> FindFilesIfReadable(const QByteArray& folder,
                                            std::span<const QByteArrayView> suffixes,
                                            std::atomic<std::uint64_t>* progress) {
    NameList names;
    const DirHandle dir(::opendir(folder.isEmpty() ? "." : folder.constData()));
    if (!dir)
        return std::nullopt;
    const int dirFd = ::dirfd(dir.get());
    const Endings endings(suffixes);
    // Room made once for about as many names as the folder's own size
    // speaks of (ext4 and most others: some 32 bytes an entry), so that a
    // folder of many names is not copied again and again as it grows.
    if (struct stat st{}; ::fstat(dirFd, &st) == 0 && st.st_size > 0) {
        constexpr std::size_t kMostReserved = std::size_t(1) << 20;
        names.reserve(std::min(std::size_t(st.st_size) / 32, kMostReserved), 16);
    }
    // Progress counted in steps of a few dozen entries: the asker only
    // needs to see that the listing gets on.
    constexpr std::uint64_t kProgressStep = 64;
    std::uint64_t uncounted = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (progress != nullptr && ++uncounted == kProgressStep) {
            progress->fetch_add(uncounted, std::memory_order_relaxed);
            uncounted = 0;
        }
        const std::size_t length = std::strlen(entry->d_name);
        if (!endings.Match(entry->d_name, length))
            continue;
        if (isListed(dirFd, *entry))
            names.append(entry->d_name, length);
    }
    if (progress != nullptr)
        progress->fetch_add(uncounted, std::memory_order_relaxed);
    names.sortNoCase();
    return names;
}
