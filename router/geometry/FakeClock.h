#pragma once

#include "router/geometry/Clock.h"

#include <atomic>
#include <cstdint>

namespace marrowick::geometry {

// A clock that only moves when told to: for tests, benchmarks and runs whose
// results must not depend on the speed of the machine. Safe to read from one
// thread while another advances it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::int64_t startMilliseconds = 0) : now_(startMilliseconds) {}

    std::int64_t nowMilliseconds() const override { return now_.load(std::memory_order_relaxed); }

    void advance(std::int64_t milliseconds) { now_.fetch_add(milliseconds, std::memory_order_relaxed); }
    void set(std::int64_t milliseconds) { now_.store(milliseconds, std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> now_;
};

} // namespace marrowick::geometry
