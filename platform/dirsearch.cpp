#include "platform/dirsearch.h"

#include <algorithm>
#include <cstring>

#ifdef Q_OS_WIN
#include <QDir>
#include <QFile>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

unsigned char foldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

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

bool lessNoCase(const QByteArray& a, const QByteArray& b) {
    const int byCase = qstrnicmp(a.constData(), a.size(), b.constData(), b.size());
    return byCase != 0 ? byCase < 0 : a < b; // a fixed order for names that differ in case only
}

} // namespace

std::vector<QByteArray> FindFiles(const QByteArray& folder, QByteArrayView suffix) {
    std::vector<QByteArray> names;
#ifdef Q_OS_WIN
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : QString::fromUtf8(folder));
    const QStringList found = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : found) {
        const QByteArray bytes = name.toUtf8();
        if (endsWithNoCase(bytes.constData(), static_cast<std::size_t>(bytes.size()), suffix))
            names.push_back(bytes);
    }
#else
    DIR* dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (dir == nullptr)
        return names;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        if (!endsWithNoCase(entry->d_name, length, suffix))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            isFolder = ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (!isFolder)
            names.emplace_back(entry->d_name, static_cast<qsizetype>(length));
    }
    ::closedir(dir);
#endif
    std::sort(names.begin(), names.end(), lessNoCase);
    return names;
}
