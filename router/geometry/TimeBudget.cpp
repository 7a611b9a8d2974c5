#include "router/geometry/TimeBudget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marrowick::geometry {

namespace {
// Truncation towards zero that saturates at the int range; NaN gives 0.
int truncateSaturating(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
} // namespace

TimeBudget::TimeBudget(int limitMilliseconds, const Clock& clock)
    : clock_(&clock), limit_(limitMilliseconds), startTime_(clock.nowMilliseconds()) {}

bool TimeBudget::isExceeded() const {
    // Both values come from one monotonic source, so the difference cannot
    // overflow for any realistic run time.
    const std::int64_t elapsed = clock_->nowMilliseconds() - startTime_;
    return elapsed > static_cast<std::int64_t>(limit_);
}

void TimeBudget::scale(double factor) {
    if (factor <= 0.0) return;
    const double product = static_cast<double>(limit_) * factor;
    // A NaN product (NaN factor, or 0 times infinity) stays NaN and gives 0.
    limit_ = truncateSaturating(std::isnan(product) ? product : std::min(product, 2147483647.0));
}

} // namespace marrowick::geometry
