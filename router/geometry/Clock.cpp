/*
 * Provides the process-wide clock on top of std::chrono::steady_clock.
 */
#include "router/geometry/Clock.h"

#include <chrono>

namespace marrowick::geometry {

namespace {
class SteadyClock final : public Clock {
public:
    std::int64_t nowMilliseconds() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};
} // namespace

const Clock& Clock::monotonic() {
    // Initialised once, thread-safely, on the first call; later calls return the same object.
    static const SteadyClock clock;
    return clock;
}

} // namespace marrowick::geometry
