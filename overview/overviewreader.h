#pragma once

#include "overview/overviewrows.h"
#include "platform/readlane.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

// Reads the overview's palettes beside the window's thread, a batch at a
// time, each file looked at by its key first: a file whose key is as before
// is not read again. Answers carry the ticket they were asked with, so that
// the rows can tell an answer older than a change.
class OverviewReader : public QObject {
    Q_OBJECT
public:
    struct Wanted {
        QByteArray name;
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
    };
    using Take = std::function<void(const std::vector<Answer>&)>;

    OverviewReader(Take take, QObject* parent);

    // Reads these palettes of the folder; the answers come in one step.
    void Read(const QByteArray& folder, std::vector<Wanted> wanted);
    bool Busy() const { return m_lane.Busy(); }
    // Answers of reads asked so far are dropped (another folder).
    void Forget() { m_lane.Forget(); }

    // One look at a palette file through one open: its key (a size of -1
    // for anything but a regular file that opens) and, unless the key is
    // `known`, its colours.
    struct Look {
        FileKey key;
        std::optional<Palette> palette;
    };
    static Look LookAt(const QByteArray& path, const std::optional<FileKey>& known);

signals:
    // Nothing is read any more, also when the last answer was dropped.
    void Idle();

private:
    Take m_take;
    ReadLane m_lane;
};
