#include "overview/overviewreader.h"

#include "platform/nativefile.h"
#include "platform/paths.h"

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OverviewReader::OverviewReader(Take take, QObject* owner) : m_pool(owner, &read, std::move(take)) {}

OverviewReader::Look OverviewReader::LookAt(const QByteArray& path,
                                            const std::optional<FileKey>& known) {
    // Only a regular file that opens is read; a named pipe never holds the
    // open (non-blocking), and the size shows a file that cannot be read.
    // Key and bytes come through the one descriptor: on a share each
    // request is a round trip.
    Look look;
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return look;
    look.key = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                st.st_size, std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    if (known && *known == look.key)
        return look;
    look.palette = PaletteOfOpenFile(file.get(), st.st_size, path);
    return look;
}

OverviewReader::Answer OverviewReader::read(const Wanted& wanted) {
    Answer answer;
    answer.name = wanted.name;
    answer.ticket = wanted.ticket;
    Look look = LookAt(JoinPath(wanted.folder, wanted.name),
                       wanted.known ? std::optional<FileKey>(wanted.key) : std::nullopt);
    answer.key = look.key;
    answer.readable = answer.key.size >= 0;
    answer.unchanged = answer.readable && !look.palette;
    if (look.palette)
        answer.palette = *look.palette;
    return answer;
}
