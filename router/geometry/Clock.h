#pragma once

#include <cstdint>

namespace marrowick::geometry {

// Source of the current time for time budgets. The monotonic clock is the
// default; tests and benchmarks inject a fake one so that results do not
// depend on the speed of the machine.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary fixed origin; never goes back.
    virtual std::int64_t nowMilliseconds() const = 0;

    // The process-wide monotonic clock (never set back by the user or by time
    // synchronisation).
    static const Clock& monotonic();
};

} // namespace marrowick::geometry
