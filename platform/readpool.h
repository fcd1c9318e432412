#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// How many readers a pool keeps, and the seam that tests stall them with;
// apart from the template so that every pool shares them.
struct ReadPoolPolicy {
    // Readers while the storage keeps them busy (reads of cached files):
    // one per core, the window's thread not counted, at most 16.
    static int CpuReaders();
    // Readers while the storage makes them wait (a share: each request a
    // round trip): 24 requests in flight. A share answers many at once, and
    // past about 16 the round trips of small files overlap fully; 24 keeps
    // well below what the clients queue themselves (64 RPC slots of NFS,
    // the credits of SMB), and is the bound of threads, hung ones included.
    static constexpr int kMaxReaders = 24;
    // Reads that took longer than this, several in a row on one reader,
    // waited on storage; a single one may only have waited for a core.
    static constexpr std::chrono::milliseconds kWaited{2};
    static constexpr int kWaitedInARow = 3;
    // Answers are taken in at most once a frame: the owner's thread shows
    // them, and showing each as it comes would keep a core from reading.
    static constexpr std::chrono::milliseconds kFrame{16};
    // A read that takes longer than this may hang: its reader is not
    // counted among those that get on.
    static constexpr std::chrono::milliseconds kStuck{250};

    // For tests: a step run beside before every read, which may block as
    // stalled storage does; none restores plain reading.
    static void SetGateForTesting(std::function<void()> gate);
    static std::function<void()> Gate();
};

// Reads many small things (the palettes of a folder) beside the window's
// thread, several at once: the readers take what waits in its order, the
// owner replaces what waits whenever its needs change (rows scrolled into
// view, a search, another folder), and the answers come back on the owner's
// thread in batches. A read that hangs holds its reader, never the others
// nor the owner; the pool's end never waits for it.
//
// Item names what to read by `name`: a name read now is not queued again
// until its answer was taken in.
template <class Item, class Answer> class ReadPool {
public:
    using Read = std::function<Answer(const Item&)>;
    using Take = std::function<void(std::vector<Answer>&)>;
    // How many read at once: `cpu` while reads keep them busy, up to `most`
    // once reads wait on storage.
    struct Readers {
        int cpu;
        int most;
    };

    // Answers are taken on the owner's thread; the owner outlives the pool.
    ReadPool(QObject* owner, Read read, Take take)
        : ReadPool(owner, std::move(read), std::move(take),
                   Readers{ReadPoolPolicy::CpuReaders(), ReadPoolPolicy::kMaxReaders}) {}
    ReadPool(QObject* owner, Read read, Take take, Readers readers)
        : m_state(std::make_shared<State>()) {
        m_state->readers = readers;
        m_state->owner = owner;
        m_state->read = std::move(read);
        m_state->take = std::move(take);
    }
    ~ReadPool() {
        const std::lock_guard lock(m_state->mutex);
        m_state->owner = nullptr; // answers of what runs go nowhere
        m_state->waiting.clear();
        m_state->workToDo.notify_all();
    }
    ReadPool(const ReadPool&) = delete;
    ReadPool& operator=(const ReadPool&) = delete;

    // What waits becomes these, first first; names read now are left out.
    void Queue(std::vector<Item> items) {
        const std::lock_guard lock(m_state->mutex);
        m_state->waiting.clear();
        m_state->taken.clear();
        for (Item& item : items)
            if (!m_state->inFlight.contains(item.name))
                m_state->waiting.push_back(std::move(item));
        m_state->workToDo.notify_all();
        State::Grow(m_state);
    }
    // These go before what waits, first first (rows scrolled into view),
    // without building the rest anew: further back, each is read only once
    // until the next Queue. Names read now are left out.
    void Front(std::vector<Item> items) {
        const std::lock_guard lock(m_state->mutex);
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            if (!m_state->inFlight.contains(item->name))
                m_state->waiting.push_front(std::move(*item));
        m_state->workToDo.notify_all();
        State::Grow(m_state);
    }
    // Nothing waits any more, and the answers of what runs are dropped.
    void Forget() {
        const std::lock_guard lock(m_state->mutex);
        ++m_state->generation;
        m_state->waiting.clear();
        m_state->taken.clear();
        m_state->inFlight.clear();
        m_state->inbox.clear();
        m_state->storageWaits = false; // another folder may lie elsewhere
    }
    // Readers now, hung ones included; items read now.
    int Threads() const {
        const std::lock_guard lock(m_state->mutex);
        return m_state->threads;
    }
    int Reading() const {
        const std::lock_guard lock(m_state->mutex);
        return static_cast<int>(m_state->inFlight.size());
    }
    bool Waiting() const {
        const std::lock_guard lock(m_state->mutex);
        return !m_state->waiting.empty();
    }

private:
    using Clock = std::chrono::steady_clock;

    struct State {
        std::mutex mutex;
        std::condition_variable workToDo;
        QObject* owner = nullptr;
        Read read;
        Take take;
        std::deque<Item> waiting;
        QSet<QByteArray> inFlight;
        QSet<QByteArray> taken; // since the last Queue: a name put to the front is there twice
        std::vector<Answer> inbox;
        bool drainPosted = false;
        Clock::time_point lastDrain;
        std::uint64_t generation = 0;
        int threads = 0;
        int free = 0;
        Readers readers;
        struct Started {
            Clock::time_point at;
            std::uint64_t generation;
            bool operator==(const Started&) const = default;
        };
        std::vector<Started> started; // the reads under way
        bool storageWaits = false;
        bool lookAgainPosted = false;

        // Adds readers while there is more to read than free readers: one
        // per core, as many as a share takes once reads wait on storage,
        // and one more for each that seems to hang or whose answer is no
        // longer wanted. Under the mutex.
        static void Grow(const std::shared_ptr<State>& state) {
            const Clock::time_point now = Clock::now();
            int lost = 0;
            for (const Started& read : state->started)
                lost +=
                    read.generation != state->generation || now - read.at > ReadPoolPolicy::kStuck
                        ? 1
                        : 0;
            const int wanted =
                std::min(state->readers.most,
                         (state->storageWaits ? state->readers.most : state->readers.cpu) + lost);
            while (state->threads<wanted&& static_cast<int>(state->waiting.size())> state->free) {
                ++state->threads;
                ++state->free; // counted free until it takes its first item
                std::thread([state] { Serve(state); }).detach();
            }
            lookAgainWhenStuck(state, now);
        }

        // Work waits for readers held by reads that may yet hang: look again
        // once the oldest of them passes the stuck time, so that what waits
        // is read without another ask. Under the mutex.
        static void lookAgainWhenStuck(const std::shared_ptr<State>& state, Clock::time_point now) {
            if (state->lookAgainPosted || state->owner == nullptr ||
                state->threads >= state->readers.most ||
                static_cast<int>(state->waiting.size()) <= state->free)
                return;
            std::optional<Clock::time_point> oldest;
            for (const Started& read : state->started)
                if (read.generation == state->generation && now - read.at <= ReadPoolPolicy::kStuck)
                    oldest = std::min(oldest.value_or(read.at), read.at);
            if (!oldest)
                return;
            state->lookAgainPosted = true;
            const auto after = std::chrono::ceil<std::chrono::milliseconds>(
                                   *oldest + ReadPoolPolicy::kStuck - now) +
                               std::chrono::milliseconds(1);
            QObject* owner = state->owner; // the timer goes with it
            QMetaObject::invokeMethod(
                owner,
                [state, owner, after] {
                    QTimer::singleShot(after, owner, [state] {
                        const std::lock_guard lock(state->mutex);
                        state->lookAgainPosted = false;
                        if (state->owner != nullptr)
                            Grow(state);
                    });
                },
                Qt::QueuedConnection);
        }

        static void Serve(const std::shared_ptr<State>& state) {
            int slowInARow = 0;
            std::unique_lock lock(state->mutex);
            for (;;) {
                state->workToDo.wait(
                    lock, [&state] { return !state->waiting.empty() || state->owner == nullptr; });
                if (state->owner == nullptr)
                    break;
                Item item = std::move(state->waiting.front());
                state->waiting.pop_front();
                if (state->taken.contains(item.name))
                    continue; // put to the front before, and read there
                state->taken.insert(item.name);
                --state->free;
                const std::uint64_t generation = state->generation;
                state->inFlight.insert(item.name);
                const Started start{Clock::now(), generation};
                state->started.push_back(start);
                lookAgainWhenStuck(state, start.at);
                lock.unlock();

                if (const std::function<void()> gate = ReadPoolPolicy::Gate())
                    gate();
                Answer answer = state->read(item);
                slowInARow = Clock::now() - start.at > ReadPoolPolicy::kWaited ? slowInARow + 1 : 0;

                lock.lock();
                state->started.erase(
                    std::find(state->started.begin(), state->started.end(), start));
                ++state->free;
                if (generation != state->generation || state->owner == nullptr)
                    continue; // dropped: another folder, or the pool is gone
                state->inFlight.remove(item.name);
                state->inbox.push_back(std::move(answer));
                if (slowInARow >= ReadPoolPolicy::kWaitedInARow)
                    state->storageWaits = true;
                Grow(state);
                if (!state->drainPosted) {
                    state->drainPosted = true;
                    QMetaObject::invokeMethod(
                        state->owner, [state] { Drain(state); }, Qt::QueuedConnection);
                }
            }
            --state->threads;
            --state->free;
        }

        // On the owner's thread: every answer that came since the last.
        static void Drain(const std::shared_ptr<State>& state) {
            std::vector<Answer> answers;
            {
                const std::lock_guard lock(state->mutex);
                if (state->owner == nullptr)
                    return;
                const Clock::time_point now = Clock::now();
                if (now < state->lastDrain + ReadPoolPolicy::kFrame) {
                    const auto rest = std::chrono::ceil<std::chrono::milliseconds>(
                        state->lastDrain + ReadPoolPolicy::kFrame - now);
                    QTimer::singleShot(rest, state->owner, [state] { Drain(state); });
                    return;
                }
                state->drainPosted = false;
                state->lastDrain = now;
                answers.swap(state->inbox);
            }
            if (!answers.empty())
                state->take(answers);
        }
    };

    std::shared_ptr<State> m_state;
};
