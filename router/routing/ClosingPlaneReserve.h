#pragma once

#include <cstdint>
#include <optional>
#include <set>

namespace marrowick::board {
class RouterBoard;
}

namespace marrowick::geometry {
class Clock;
}

namespace marrowick::routing {

// A run with a time limit keeps a share of it for the closing plane passes
// (RoutingPassJob::closePlanes), which route the connections of the plane
// nets still open under the strict pour: they come after the fanout, the
// passes and the optimiser, and a limit that ends those would otherwise
// leave such connections unrouted. The closing passes then run up to the
// run's own limit, so the run still ends within it.
//
// The share is kept only while they would have work: the routing passes
// count the strict pour from their first pass and the optimiser never
// leaves more open, so a board whose plane nets are all joined at a pass
// boundary hands the share to the passes and the optimiser (kit-dev and
// video ended 30 s early, the closing passes idle). A pass that runs into
// the share so handed out takes it back as soon as it leaves a plane net's
// connection open, and ends there.
//
// Threads: one, that of the routing jobs.
class ClosingPlaneReserve {
public:
    // The share of the time left at the start that the closing passes keep.
    static constexpr double SHARE = 0.1;

    // The share is that of the time left now. Without a deadline or a plane
    // poured apart nothing is kept. Kept at first if a plane net's
    // connection is open. The clock must outlive the reserve.
    ClosingPlaneReserve(const board::RouterBoard& board, const geometry::Clock& clock,
                        std::optional<std::int64_t> deadlineMs);

    // The deadline for everything before the closing passes: the run's own
    // less the share while kept, the run's own otherwise; none without one.
    std::optional<std::int64_t> deadlineBeforeClosing() const { return kept_ ? keptFrom() : deadlineMs_; }

    // The board is settled (RoutingPassJob::observeSettledBoard). At a pass
    // boundary the share is kept exactly while a plane net's connection is
    // open; within a pass it is only taken back, once the clock is in it.
    void boardSettled(const board::RouterBoard& board, bool passBoundary);

    // Whether the closing passes would have work: a connection of a plane
    // net poured apart is open (none without a deadline).
    bool planeConnectionOpen(const board::RouterBoard& board) const;

private:
    std::optional<std::int64_t> keptFrom() const { return *deadlineMs_ - keptMs_; }

    const geometry::Clock* clock_;
    std::optional<std::int64_t> deadlineMs_;
    std::int64_t keptMs_ = 0;
    bool kept_ = false;
    // The nets of the planes poured apart: those the closing passes route.
    std::set<int> planeNets_;
};

} // namespace marrowick::routing
