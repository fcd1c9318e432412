/*
 * Keeps the process-wide test gate and the reader count that pools share; Gate hands out a copy,
 * so a blocking gate runs without holding the mutex.
 */
#include "platform/readpool.h"

#include <atomic>

namespace {

std::mutex gateMutex;
std::function<void()> testingGate;
std::atomic<bool> gateSet{false}; // spares each read the mutex

} // namespace

int ReadPoolPolicy::CpuReaders() {
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
    static const int readers =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    return readers;
}

void ReadPoolPolicy::SetGateForTesting(std::function<void()> gate) {
    const std::lock_guard lock(gateMutex);
    testingGate = std::move(gate);
    gateSet = static_cast<bool>(testingGate);
}

std::function<void()> ReadPoolPolicy::Gate() {
    if (!gateSet)
        return {};
    const std::lock_guard lock(gateMutex);
    return testingGate;
}
