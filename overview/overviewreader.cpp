#include "overview/overviewreader.h"

#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OverviewReader::OverviewReader(Take take, QObject* parent)
    : QObject(parent), m_take(std::move(take)), m_lane(this) {
    connect(&m_lane, &ReadLane::Idle, this, &OverviewReader::Idle);
}

FileKey OverviewReader::KeyOf(const QByteArray& path) {
    // Only a regular file that opens is read; a named pipe never holds the
    // open (non-blocking), and the size shows a file that cannot be read.
    FileKey key;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return key;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        key.device = static_cast<std::uint64_t>(st.st_dev);
        key.node = static_cast<std::uint64_t>(st.st_ino);
        key.size = st.st_size;
        key.changed = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    }
    ::close(fd);
    return key;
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
                const QByteArray path = JoinPath(folder, w.name);
                answer.key = KeyOf(path);
                answer.readable = answer.key.size >= 0;
                answer.unchanged = w.known && answer.key == w.key;
                if (answer.readable && !answer.unchanged)
                    answer.palette = ReadPalette(path);
                answers.push_back(std::move(answer));
                progress.fetch_add(1, std::memory_order_relaxed);
            }
            return [this, answers = std::move(answers)] { m_take(answers); };
        },
        ReadLane::Order::AfterRunning, ReadLane::Patience{});
}
