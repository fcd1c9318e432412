#include "platform/readpool.h"

namespace {

std::mutex gateMutex;
std::function<void()> testingGate;

} // namespace

int ReadPoolPolicy::CpuReaders() {
    static const int readers =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    return readers;
}

void ReadPoolPolicy::SetGateForTesting(std::function<void()> gate) {
    const std::lock_guard lock(gateMutex);
    testingGate = std::move(gate);
}

std::function<void()> ReadPoolPolicy::Gate() {
    const std::lock_guard lock(gateMutex);
    return testingGate;
}
