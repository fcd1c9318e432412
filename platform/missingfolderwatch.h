#pragma once

#include "platform/readlane.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>

class FileDescriptor;
class QSocketNotifier;

// Tells when a folder that is missing is there again (moved back, made
// anew, its parent put back): watches the nearest folder on its path that
// exists for the next name on the way to be made or moved in, and goes down
// as the names appear; where no watch can be had, looks again every few
// seconds. Every look at the path is made beside the window's thread: the
// path may lie on storage that does not answer.
class MissingFolderWatch : public QObject {
    Q_OBJECT
public:
    explicit MissingFolderWatch(QObject* parent = nullptr);
    ~MissingFolderWatch() override;

    // Watches for this folder until it is there, or Stop.
    void Watch(const QByteArray& folder);
    void Stop();
    bool Watching() const { return !m_folder.isEmpty(); }

    // How often the path is looked at where no watch can be had.
    static constexpr int kPoll = 2000;
    // Makes every later watch fail, as a system out of watches does; for tests.
    static void RefuseForTesting(bool refuse);

signals:
    void Appeared();

private:
    struct Look;
    void look();
    void take(const Look& look);
    void readEvents();
    void unarm();

    QByteArray m_folder;
    QByteArray m_next; // the name awaited in the ancestor
    ReadLane m_lane;
    std::shared_ptr<FileDescriptor> m_events; // the kernel's notifications
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_poll;
};
