#pragma once

#include "router/routing/RoutingHost.h"
#include "router/geometry/Clock.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>

namespace marrowick::routing {

// A routing host that hands everything on to another and also asks for a
// stop once its clock reaches a deadline. The stop shows through the stop
// handle as well, so that a search, a tightening or a tidy-up under way
// ends at its next check rather than at the next connection. Once seen, the
// stop stays, also when the deadline moves afterwards.
//
// Threads: the stop handle and the stop tests may be read from any thread;
// the deadline moves only on the thread that runs the jobs.
class DeadlineRoutingHost final : public RoutingHost {
public:
    // No deadline: only the inner host's stops count. The clock and the inner
    // host must outlive this one.
    DeadlineRoutingHost(RoutingHost& inner, const geometry::Clock& clock, std::optional<std::int64_t> deadlineMs);
    DeadlineRoutingHost(const DeadlineRoutingHost&) = delete;
    DeadlineRoutingHost& operator=(const DeadlineRoutingHost&) = delete;

    board::RouterBoard& board() override { return inner_->board(); }
    const board::StopHandle* stopHandle() const override { return &handle_; }
    bool isStopRequestedByHost() const override { return deadlinePassed() || inner_->isStopRequestedByHost(); }
    void reportRoutingProgress(int kind, int pass, int maxPass, int routed, int total, int ripped,
                               int failed) override {
        inner_->reportRoutingProgress(kind, pass, maxPass, routed, total, ripped, failed);
    }
    void exportPassResult() override { inner_->exportPassResult(); }
    void repaint() override { inner_->repaint(); }
    board::BoardStatusBar& statusBar() override { return inner_->statusBar(); }
    const RouteSettings& routeSettings() const override { return inner_->routeSettings(); }
    int tighteningParameter() const override { return inner_->tighteningParameter(); }

    // A later or earlier deadline, none for none; a stop already seen stays.
    void moveDeadline(std::optional<std::int64_t> deadlineMs);
    // The deadline was reached (checked now).
    bool deadlinePassed() const;
    // The deadline was reached at some earlier check.
    bool deadlineSeen() const { return passed_.load(std::memory_order_acquire); }

private:
    class Handle final : public board::StopHandle {
    public:
        explicit Handle(const DeadlineRoutingHost& owner) : owner_(&owner) {}
        bool isStopRequested() const override;

    private:
        const DeadlineRoutingHost* owner_;
    };

    RoutingHost* inner_;
    const geometry::Clock* clock_;
    static constexpr std::int64_t NO_DEADLINE = std::numeric_limits<std::int64_t>::max();
    std::atomic<std::int64_t> deadlineMs_;
    Handle handle_{*this};
    mutable std::atomic<bool> passed_{false};
};

} // namespace marrowick::routing
