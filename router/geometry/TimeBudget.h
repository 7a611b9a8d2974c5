#pragma once

#include "router/geometry/Clock.h"

#include <cstdint>

namespace marrowick::geometry {

// A time limit that long operations poll; it never interrupts anything itself.
// The clock must outlive the budget.
class TimeBudget {
public:
    explicit TimeBudget(int limitMilliseconds, const Clock& clock = Clock::monotonic());

    // True once strictly more than the limit has passed since construction.
    bool isExceeded() const;

    // Multiplies the limit by a positive factor (capped at the largest int);
    // a factor that is not positive changes nothing. The start stays.
    void scale(double factor);

    int limit() const { return limit_; }
    std::int64_t startTime() const { return startTime_; }

private:
    const Clock* clock_;
    int limit_;
    std::int64_t startTime_;
};

} // namespace marrowick::geometry
