#pragma once

#include "overview/overviewrows.h"
#include "platform/readpool.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Reads the overview's palettes beside the window's thread, many at once
// (ReadPool), each file looked at by its key first: a file whose key is as
// before is not read again. What waits is replaced by each new wish, the
// rows in view first; answers carry the ticket they were asked with, so
// that the rows can tell an answer older than a change.
class OverviewReader {
public:
    struct Wanted {
        QByteArray name;
        QByteArray folder;
        std::uint64_t ticket = 0;
        bool known = false; // read before: kept when its key is as before
        FileKey key;
    };
    struct Answer {
        QByteArray name;
        std::uint64_t ticket = 0;
        FileKey key;
        bool readable = false;
        bool unchanged = false;
        Palette palette{};
        // A file of another format: its palette, or why there is none.
        std::shared_ptr<const ForeignPalette> other;
        RowColours colours; // of `other`, worked out beside the window's thread
        std::string reason;
    };
    using Take = std::function<void(std::vector<Answer>&)>;

    // Answers come to `take` on the owner's thread, a batch at a time.
    OverviewReader(Take take, QObject* owner);

    // What waits to be read becomes these, first first.
    void Read(std::vector<Wanted> wanted) { m_pool.Queue(std::move(wanted)); }
    // These before what waits (rows scrolled into view).
    void ReadFirst(std::vector<Wanted> wanted) { m_pool.Front(std::move(wanted)); }
    // Answers of reads asked so far are dropped (another folder).
    void Forget() { m_pool.Forget(); }
    int Reading() const { return m_pool.Reading(); }
    bool Waiting() const { return m_pool.Waiting(); }
    int Threads() const { return m_pool.Threads(); }

    // One look at a palette file through one open: its key (a size of -1
    // for anything but a regular file that opens) and, unless the key is
    // `known`, its colours: as the editor's palette, or, for a name of
    // another format's ending, as that format.
    struct Look {
        FileKey key;
        std::optional<Palette> palette;
        std::optional<ForeignRead> other; // read as another format (by the name's ending)
    };
    static Look LookAt(const QByteArray& path, const std::optional<FileKey>& known);

private:
    static Answer read(const Wanted& wanted);
    static Answer readOrThrow(const Wanted& wanted);

    ReadPool<Wanted, Answer> m_pool;
};
