#include "platform/dirsearch.h"

#include <algorithm>
#include <cstring>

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

// Closes the folder on every way out.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

} // namespace

void NameList::append(const char* name, std::size_t length) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i)
        key = (key << 8) | (i < length ? foldCase(static_cast<unsigned char>(name[i])) : 0u);
    m_entries.push_back(
        {key, static_cast<std::uint32_t>(m_buffer.size()), static_cast<std::uint32_t>(length)});
    m_buffer.append(name, static_cast<qsizetype>(length));
}

QByteArrayView NameList::at(std::size_t index) const {
    const Entry& entry = m_entries.at(index);
    return QByteArrayView(m_buffer.constData() + entry.offset, entry.length);
}

QList<QByteArray> NameList::toList() const {
    QList<QByteArray> names;
    names.reserve(static_cast<qsizetype>(size()));
    for (std::size_t i = 0; i < size(); ++i)
        names.append(at(i).toByteArray());
    return names;
}

void NameList::sortNoCase() {
    const char* base = m_buffer.constData();
    std::sort(m_entries.begin(), m_entries.end(), [base](const Entry& a, const Entry& b) {
        if (a.key != b.key)
            return a.key < b.key;
        const QByteArrayView first(base + a.offset, a.length);
        const QByteArrayView second(base + b.offset, b.length);
        const int byCase = compareNoCase(first, second);
        return byCase != 0 ? byCase < 0 : first < second;
    });
}

NameList FindFiles(const QByteArray& folder, QByteArrayView suffix) {
    std::optional<NameList> names = FindFilesIfReadable(folder, suffix);
    return names ? std::move(*names) : NameList();
}

std::int64_t FolderChangeStamp(const QByteArray& folder) {
    struct stat st {};
    if (::stat(folder.isEmpty() ? "." : folder.constData(), &st) != 0)
        return 0;
    return std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool NameEndsWith(QByteArrayView name, QByteArrayView suffix) {
    return endsWithNoCase(name.data(), static_cast<std::size_t>(name.size()), suffix);
}

std::optional<NameList> FindFilesIfReadable(const QByteArray& folder, QByteArrayView suffix) {
    NameList names;
    const DirHandle dir(::opendir(folder.isEmpty() ? "." : folder.constData()));
    if (!dir)
        return std::nullopt;
    const int dirFd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::size_t length = std::strlen(entry->d_name);
        if (!endsWithNoCase(entry->d_name, length, suffix))
            continue;
        if (isListed(dirFd, *entry))
            names.append(entry->d_name, length);
    }
    names.sortNoCase();
    return names;
}
