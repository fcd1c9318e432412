#include "overview/overviewreader.h"

#include "platform/nativefile.h"
#include "platform/paths.h"

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OverviewReader::OverviewReader(Take take, QObject* parent)
    : QObject(parent), m_take(std::move(take)), m_lane(this) {
    connect(&m_lane, &ReadLane::Idle, this, &OverviewReader::Idle);
}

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
    // A palette is small: read whole in one request, the size taken as a
    // hint (the file may be growing); an unusually large one streams.
    constexpr std::int64_t kWhole = 1 << 20;
    if (st.st_size > kWhole) {
        look.palette = ReadPalette(path);
        return look;
    }
    look.palette = PaletteOf(
        ReadUpTo(file.get(), std::numeric_limits<qsizetype>::max(), qsizetype(st.st_size)));
    return look;
}

void OverviewReader::Read(const QByteArray& folder, std::vector<Wanted> wanted) {
    m_lane.Ask(
        [this, folder,
         wanted = std::move(wanted)](std::atomic<std::uint64_t>& progress) -> ReadLane::Delivery {
            std::vector<Answer> answers;
            answers.reserve(wanted.size());
            for (const Wanted& w : wanted) {
                Answer answer;
                answer.name = w.name;
                answer.ticket = w.ticket;
                Look look = LookAt(JoinPath(folder, w.name),
                                   w.known ? std::optional<FileKey>(w.key) : std::nullopt);
                answer.key = look.key;
                answer.readable = answer.key.size >= 0;
                answer.unchanged = answer.readable && !look.palette;
                if (look.palette)
                    answer.palette = *look.palette;
                answers.push_back(std::move(answer));
                progress.fetch_add(1, std::memory_order_relaxed);
            }
            return [this, answers = std::move(answers)] { m_take(answers); };
        },
        ReadLane::Order::AfterRunning, ReadLane::Patience{});
}
