#pragma once

#include <cstdint>
#include <optional>

namespace marrowick::board {
class RouterBoard;
}

namespace marrowick::routing {

// A run with a time limit keeps a share of it for the closing plane passes
// (RoutingPassJob::closePlanes), which switch the planes to the strict pour
// and reconnect the pins it parts: they come after the fanout, the passes
// and the optimiser, and a limit that ends those would otherwise leave the
// strict rule's open connections unrouted. The closing passes then run up
// to the run's own limit, so the run still ends within it.
class ClosingPlaneReserve {
public:
    // The share of the time left at the start that the closing passes keep.
    static constexpr double SHARE = 0.1;

    // The deadline for everything before the closing passes: the run's own
    // on a board without a plane poured apart (no closing passes), none
    // without one.
    static std::optional<std::int64_t> deadlineBeforeClosing(const board::RouterBoard& board, std::int64_t nowMs,
                                                            std::optional<std::int64_t> deadlineMs);
    // Whether some copper area of the board is poured apart.
    static bool hasPlanePouredApart(const board::RouterBoard& board);
};

} // namespace marrowick::routing
