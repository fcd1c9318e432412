#include "platform/folderentries.h"

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderEntries ListFolderEntries(const QByteArray& folder,
                                const std::function<bool(QByteArrayView)>& wanted) {
    FolderEntries entries;
    const int fd =
        ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return entries;
    struct stat own {};
    DIR* dir = ::fstat(fd, &own) == 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        ::close(fd);
        return entries;
    }
    entries.readable = true;
    entries.identity = {std::uint64_t(own.st_dev), std::uint64_t(own.st_ino)};
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        const QByteArrayView bytes(name, qsizetype(std::strlen(name)));
        const bool dotName = name[0] == '.';
        unsigned char type = entry->d_type;
        if (type == DT_REG) {
            if (wanted(bytes))
                entries.files.push_back(bytes.toByteArray());
            continue;
        }
        if ((type == DT_DIR && dotName) || (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN))
            continue;
        if (dotName && !wanted(bytes))
            continue; // a dot folder, or a hidden file not asked for
        // What a link points at, and a folder's identity: one look each.
        struct stat st {};
        if (::fstatat(::dirfd(dir), name, &st, 0) != 0) {
            // A dangling link is listed, as a folder's listing lists it:
            // the row says it cannot be read.
            if (type == DT_LNK && wanted(bytes))
                entries.files.push_back(bytes.toByteArray());
            continue;
        }
        if (S_ISDIR(st.st_mode) && !dotName)
            entries.folders.push_back(
                {bytes.toByteArray(), {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)}});
        else if (S_ISREG(st.st_mode) && wanted(bytes))
            entries.files.push_back(bytes.toByteArray());
    }
    ::closedir(dir);
    return entries;
}
