#include "overview/overviewreader.h"

#include "collection/collectionnames.h"
#include "platform/nativefile.h"
#include "platform/paths.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>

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
    const std::optional<OpenFileFacts> facts =
        file.valid() ? FactsOfOpenFile(file.get()) : std::nullopt;
    if (!facts || !facts->regular)
        return look;
    look.key = {facts->device, facts->node, facts->size, facts->changed};
    if (known && *known == look.key)
        return look;
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArrayView name = QByteArrayView(path).sliced(slash + 1);
    const std::string_view fileName(name.data(), std::size_t(name.size()));
    if (!MayBeForeignPalette(fileName)) {
        look.palette = PaletteOfOpenFile(file.get(), facts->size, path);
        return look;
    }
    look.other = ForeignPaletteOfOpenFile(file.get(), facts->size, name);
    return look;
}

OverviewReader::Answer OverviewReader::read(const Wanted& wanted) {
    try {
        return readOrThrow(wanted);
    } catch (const std::exception& error) {
        // A reader's thread has nobody to hand an error to: the row says it.
        Answer answer;
        answer.name = wanted.name;
        answer.ticket = wanted.ticket;
        answer.reason =
            dynamic_cast<const std::bad_alloc*>(&error) ? "zu wenig Arbeitsspeicher" : error.what();
        return answer;
    }
}

OverviewReader::Answer OverviewReader::readOrThrow(const Wanted& wanted) {
    Answer answer;
    answer.name = wanted.name;
    answer.ticket = wanted.ticket;
    Look look = LookAt(PathInCollection(wanted.folder, wanted.name),
                       wanted.known ? std::optional<FileKey>(wanted.key) : std::nullopt);
    answer.key = look.key;
    answer.readable = answer.key.size >= 0;
    answer.unchanged = answer.readable && !look.palette && !look.other;
    if (look.palette)
        answer.palette = *look.palette;
    if (look.other) {
        if (look.other->palette) {
            answer.other = std::make_shared<const ForeignPalette>(std::move(*look.other->palette));
            answer.colours = ColoursOfOther(*answer.other);
        } else
            answer.reason = std::move(look.other->reason);
        answer.readable = answer.readable && answer.other != nullptr;
    }
    return answer;
}
