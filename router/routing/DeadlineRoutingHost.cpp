/*
 * Turns a clock reaching its deadline into a stop request that, once raised, is answered from the
 * stored flag, and combines it with the inner host's own stop.
 */
#include "router/routing/DeadlineRoutingHost.h"

namespace marrowick::routing {

DeadlineRoutingHost::DeadlineRoutingHost(RoutingHost& inner, const geometry::Clock& clock,
                                         std::optional<std::int64_t> deadlineMs)
    : inner_(&inner), clock_(&clock), deadlineMs_(deadlineMs.value_or(NO_DEADLINE)) {}

void DeadlineRoutingHost::moveDeadline(std::optional<std::int64_t> deadlineMs) {
    deadlineMs_.store(deadlineMs.value_or(NO_DEADLINE), std::memory_order_release);
}

bool DeadlineRoutingHost::deadlinePassed() const {
    if (passed_.load(std::memory_order_acquire)) return true;
    const std::int64_t deadline = deadlineMs_.load(std::memory_order_acquire);
    // Without a deadline the clock is not read at all; a reading equal to the deadline already
    // counts as passed.
    if (deadline == NO_DEADLINE || clock_->nowMilliseconds() < deadline) return false;
    passed_.store(true, std::memory_order_release);
    return true;
}

bool DeadlineRoutingHost::Handle::isStopRequested() const {
    // Asked for again on each call; when it is null, the deadline alone decides.
    const board::StopHandle* inner = owner_->inner_->stopHandle();
    return owner_->deadlinePassed() || (inner != nullptr && inner->isStopRequested());
}

} // namespace marrowick::routing
