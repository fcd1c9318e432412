#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

// Runs reads of the file system beside the window's thread, one piece of
// work at a time, so that storage that answers slowly or not at all (a
// network share, a stick, a server gone) never stops the window. The asker
// waits a short while: storage that answers in time is taken in within the
// call, exactly as a read on the window's thread; past that, the answer is
// taken in later on the lane's thread. Work that never returns is
// abandoned, never joined, and its answer, should it come, dropped.
//
// Work runs on a standing thread of the lane's own; while abandoned work
// holds it, spares take the next piece, up to a small bound, and past that
// new work waits for one of them: a share that hung twice never holds up
// a local folder asked next, and asks against storage that hangs never
// cost a thread each.
class ReadLane : public QObject {
    Q_OBJECT
public:
    // What work hands back to the lane's thread: the step that takes its
    // answer in (a step that captures the answer by value).
    using Delivery = std::function<void()>;
    // The work, run beside; it counts what it has got done so far (entries
    // read) into `progress`, where it can, so that the asker waits for
    // storage that keeps answering.
    using Work = std::function<Delivery(std::atomic<std::uint64_t>& progress)>;

    enum class Order {
        AfterRunning,   // starts when what runs now is done; replaces any waiting
        ReplaceRunning, // what runs or waits is abandoned, its answer dropped
    };

    // How long an asker waits: at most the deadline, and no longer than the
    // stall while the work reports no progress.
    struct Patience {
        std::chrono::milliseconds deadline;
        std::chrono::milliseconds stall;
    };
    // Work that counts its progress (a listing): waited for while it keeps
    // getting on, up to below what a user notices as a pause. A local disk
    // lists 100,000 entries within it, each entry progress; storage with a
    // round trip per request (a share, FUSE) misses the stall at its first.
    static constexpr Patience kWhileItGetsOn{std::chrono::milliseconds(50),
                                             std::chrono::milliseconds(3)};
    // Work of a few requests (one palette file): a local disk answers in
    // well under a millisecond, also on a busy machine within this.
    static constexpr Patience kShortRead{std::chrono::milliseconds(20),
                                         std::chrono::milliseconds(20)};

    explicit ReadLane(QObject* parent = nullptr);
    ~ReadLane() override; // abandons what runs; its answer goes nowhere

    // Asks for the work. True when its delivery ran within this call; false
    // when it runs later on this thread (dropped if a later ask replaces it,
    // or Forget comes first). An exception of the work is thrown by its
    // delivery.
    bool Ask(Work work, Order order = Order::AfterRunning, Patience patience = kWhileItGetsOn);
    // Drops the answers of everything asked so far.
    void Forget();
    // Work runs or waits.
    bool Busy() const { return m_running != nullptr || m_waiting != nullptr; }

    // Threads a lane keeps at most: the standing one and its spares.
    static constexpr int kThreads = 4;
    // Threads of this lane now, hung ones included.
    int Threads() const;

    // For tests: how long askers wait, whatever they ask (a deadline of
    // zero restores the above), and a step run beside before every piece of
    // work, which may block as stalled storage does.
    static void SetPatienceForTesting(std::chrono::milliseconds deadline,
                                      std::chrono::milliseconds stall);
    static void SetGateForTesting(std::function<void()> gate);

signals:
    // Nothing runs or waits any more.
    void Idle();
    // A delivery taken in later raised an error (its text): the owner shows
    // it; it never reaches the event loop.
    void Failed(const QString& what);

private:
    struct Job;
    struct Crew;
    void start(const std::shared_ptr<Job>& job);
    bool waitFor(const std::shared_ptr<Job>& job, Patience patience);
    void finished(const std::shared_ptr<Job>& job);
    void takeIn(const std::shared_ptr<Job>& job);

    std::shared_ptr<Crew> m_crew;
    std::shared_ptr<Job> m_running;
    std::shared_ptr<Job> m_waiting;
    std::uint64_t m_serial = 0;
    std::uint64_t m_dropBelow = 0; // answers of earlier asks are dropped
};
