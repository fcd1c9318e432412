#include "platform/readlane.h"

#include <QString>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace {

std::mutex testingMutex;
std::chrono::milliseconds testingDeadline{0};
std::chrono::milliseconds testingStall{0};
std::function<void()> testingGate;

} // namespace

struct ReadLane::Job {
    Work work;
    std::uint64_t serial = 0;
    std::atomic<std::uint64_t> progress{0};
    // Under the crew's mutex:
    bool done = false;
    Delivery delivery;
    // The lane's thread only: taken in, by the asker's wait or the answer's
    // arrival, whichever comes first.
    bool taken = false;
};

// What outlives the lane: its threads, which take the next piece of work
// from it and post their answers through it, and find nobody there once the
// lane is gone.
struct ReadLane::Crew {
    std::mutex mutex;
    std::condition_variable answered;
    std::condition_variable workToDo;
    ReadLane* lane = nullptr;
    std::shared_ptr<Job> next; // to be taken by a free thread
    int threads = 0;
    int free = 0;

    // A thread's life: take work, do it, hand its answer back; stand by
    // while the lane lives and no other thread stands by.
    static void Serve(const std::shared_ptr<Crew>& crew);
    static Delivery Do(const std::shared_ptr<Job>& job);
};

void ReadLane::Crew::Serve(const std::shared_ptr<Crew>& crew) {
    std::unique_lock lock(crew->mutex); // counted free since its start
    for (;;) {
        crew->workToDo.wait(lock, [&crew] { return crew->next || crew->lane == nullptr; });
        if (!crew->next)
            break; // the lane is gone
        --crew->free;
        const std::shared_ptr<Job> job = std::exchange(crew->next, nullptr);
        lock.unlock();
        Delivery delivery = Do(job);
        lock.lock();
        // Free again as its answer is posted: the next ask finds it.
        ++crew->free;
        job->delivery = std::move(delivery);
        job->done = true;
        crew->answered.notify_all();
        if (crew->lane != nullptr)
            QMetaObject::invokeMethod(
                crew->lane, [lane = crew->lane, job] { lane->finished(job); },
                Qt::QueuedConnection);
        if (!crew->next && crew->free > 1)
            break; // another thread stands by
    }
    --crew->free;
    --crew->threads;
}

ReadLane::Delivery ReadLane::Crew::Do(const std::shared_ptr<Job>& job) {
    std::function<void()> gate;
    {
        const std::lock_guard lock(testingMutex);
        gate = testingGate;
    }
    try {
        if (gate)
            gate();
        return job->work(job->progress);
    } catch (...) {
        return [error = std::current_exception()] { std::rethrow_exception(error); };
    }
}

ReadLane::ReadLane(QObject* parent) : QObject(parent), m_crew(std::make_shared<Crew>()) {
    m_crew->lane = this;
}

ReadLane::~ReadLane() {
    const std::lock_guard lock(m_crew->mutex);
    m_crew->lane = nullptr;
    m_crew->next.reset();
    m_crew->workToDo.notify_all();
}

int ReadLane::Threads() const {
    const std::lock_guard lock(m_crew->mutex);
    return m_crew->threads;
}

void ReadLane::SetPatienceForTesting(std::chrono::milliseconds deadline,
                                     std::chrono::milliseconds stall) {
    const std::lock_guard lock(testingMutex);
    testingDeadline = deadline;
    testingStall = stall;
}

void ReadLane::SetGateForTesting(std::function<void()> gate) {
    const std::lock_guard lock(testingMutex);
    testingGate = std::move(gate);
}

bool ReadLane::Ask(Work work, Order order, Patience patience) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->serial = ++m_serial;
    if (order == Order::ReplaceRunning) {
        m_dropBelow = job->serial;
        m_running.reset(); // left to itself: a read hung in the kernel is never waited for
        m_waiting.reset();
    } else if (m_running) {
        m_waiting = std::move(job);
        return false;
    }
    start(job);
    return waitFor(job, patience);
}

void ReadLane::Forget() {
    m_dropBelow = ++m_serial;
    m_waiting.reset();
}

void ReadLane::start(const std::shared_ptr<Job>& job) {
    m_running = job;
    const std::lock_guard lock(m_crew->mutex);
    m_crew->next = job; // what was not taken yet is replaced
    if (m_crew->free > 0) {
        m_crew->workToDo.notify_one();
    } else if (m_crew->threads < kThreads) {
        ++m_crew->threads;
        ++m_crew->free;
        std::thread([crew = m_crew] { Crew::Serve(crew); }).detach();
    } // else it waits until a thread comes back from abandoned work
}

bool ReadLane::waitFor(const std::shared_ptr<Job>& job, Patience patience) {
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds deadline = patience.deadline;
    std::chrono::milliseconds stall = patience.stall;
    {
        const std::lock_guard lock(testingMutex);
        if (testingDeadline.count() > 0) {
            deadline = testingDeadline;
            stall = testingStall;
        }
    }
    const Clock::time_point end = Clock::now() + deadline;
    Clock::time_point lastProgress = Clock::now();
    std::uint64_t progress = job->progress;
    {
        std::unique_lock lock(m_crew->mutex);
        while (!job->done) {
            const Clock::time_point until = std::min(end, lastProgress + stall);
            if (m_crew->answered.wait_until(lock, until) == std::cv_status::timeout) {
                if (job->done)
                    break;
                const Clock::time_point now = Clock::now();
                if (const std::uint64_t got = job->progress; got != progress) {
                    progress = got;
                    lastProgress = now;
                }
                if (now >= end || now >= lastProgress + stall)
                    return false; // the answer is taken in when it arrives
            }
        }
    }
    takeIn(job);
    return true;
}

void ReadLane::finished(const std::shared_ptr<Job>& job) {
    if (job->taken)
        return; // the asker's wait took it in
    // No asker's handler is on the stack here: an error of the delivery
    // must not reach the event loop, which would end the program.
    try {
        takeIn(job);
    } catch (const std::bad_alloc&) {
        emit Failed(QStringLiteral("zu wenig Arbeitsspeicher"));
    } catch (const std::exception& error) {
        emit Failed(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        emit Failed(QString());
    }
}

void ReadLane::takeIn(const std::shared_ptr<Job>& job) {
    job->taken = true;
    if (m_running == job)
        m_running.reset();
    if (!m_running && m_waiting)
        start(std::exchange(m_waiting, nullptr));
    Delivery delivery;
    {
        const std::lock_guard lock(m_crew->mutex);
        delivery = std::move(job->delivery);
    }
    const bool idle = !Busy();
    if (job->serial >= m_dropBelow && delivery)
        delivery(); // may ask again
    if (idle && !Busy())
        emit Idle();
}
