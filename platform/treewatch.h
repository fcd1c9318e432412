#pragma once

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>

class FileDescriptor;
class QSocketNotifier;

// Tells when the entries of many folders change, through one of the
// kernel's change notifications (a user may hold only a few of them, but
// many thousand watches). A watch is added by whoever lists the folder,
// on the thread that lists it: adding walks the path, which may hang on
// storage that does not answer. Events come on the owner's thread.
class TreeWatch : public QObject {
    Q_OBJECT
public:
    explicit TreeWatch(QObject* parent = nullptr);
    ~TreeWatch() override;

    // What a thread beside adds watches through; it keeps the kernel's
    // notification open as long as it is held.
    class Adder {
    public:
        enum class Refusal { None, Limit, Other };
        struct Added {
            int watch = -1;
            Refusal refusal = Refusal::None;
        };
        Added Add(const QByteArray& folder) const;

    private:
        friend class TreeWatch;
        std::shared_ptr<FileDescriptor> m_events;
    };
    Adder AdderOf() const;
    // Ends a watch (its folder left the tree).
    void Remove(int watch);
    bool Valid() const;

    // From now on, refuses watches past that many more as a system out of
    // watches does (fs.inotify.max_user_watches); -1 ends it. For tests.
    static void LimitForTesting(int watches);

signals:
    // An entry of a watched folder changed: its name; whether it is a
    // folder; whether the folder's list of names changed (made, deleted,
    // moved), else its content or attributes did (`finished`: written and
    // closed, or attributes set).
    void EntryChanged(int watch, const QByteArray& name, bool folder, bool listChanged,
                      bool finished);
    // The watched folder itself went (deleted, moved away): its watch is over.
    void FolderGone(int watch);
    // Changes were lost (the kernel's queue overflowed): anything may have changed.
    void Overflowed();

private:
    void readEvents();

    std::shared_ptr<FileDescriptor> m_events;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
