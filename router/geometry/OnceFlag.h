#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace marrowick::geometry {

// Runs a computation once, safe for threads, like std::call_once; but the
// first call makes no system call (glibc wakes futex waiters after every
// first std::call_once, which dominated shapes whose data is asked for once).
// A computation that throws leaves the flag unset.
class OnceFlag {
public:
    OnceFlag() = default;
    OnceFlag(const OnceFlag&) = delete;
    OnceFlag& operator=(const OnceFlag&) = delete;

    template <class F>
    void call(F&& f) {
        if (state_.load(std::memory_order_acquire) == DONE) return;
        slowCall(f);
    }

private:
    enum : std::uint8_t { UNSET = 0, RUNNING = 1, DONE = 2 };

    template <class F>
    void slowCall(F& f) {
        for (;;) {
            std::uint8_t expected = UNSET;
            if (state_.compare_exchange_strong(expected, RUNNING, std::memory_order_acquire)) {
                try {
                    f();
                } catch (...) {
                    state_.store(UNSET, std::memory_order_release);
                    throw;
                }
                state_.store(DONE, std::memory_order_release);
                return;
            }
            if (expected == DONE) return;
            // Another thread computes: wait for it (computations are short).
            while (state_.load(std::memory_order_acquire) == RUNNING) std::this_thread::yield();
        }
    }

    std::atomic<std::uint8_t> state_{UNSET};
};

} // namespace marrowick::geometry
