#include "router/routing/ClosingPlaneReserve.h"

#include "router/routing/RoutingPassJob.h"
#include "router/board/CopperArea.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/Clock.h"

#include <algorithm>
#include <cmath>

namespace marrowick::routing {

ClosingPlaneReserve::ClosingPlaneReserve(const board::RouterBoard& board, const geometry::Clock& clock,
                                         std::optional<std::int64_t> deadlineMs)
    : clock_(&clock), deadlineMs_(deadlineMs) {
    if (!deadlineMs_) return;
    board.forEachItem([this](const board::BoardItemPtr& item) {
        if (!item->isCopperArea() || !static_cast<const board::CopperArea&>(*item).isPouredApart()) return;
        for (const int net : item->nets()) planeNets_.insert(net);
    });
    if (planeNets_.empty()) return;
    const std::int64_t left = std::max<std::int64_t>(*deadlineMs_ - clock.nowMilliseconds(), 0);
    keptMs_ = static_cast<std::int64_t>(std::llround(static_cast<double>(left) * SHARE));
    kept_ = keptMs_ > 0 && planeConnectionOpen(board);
}

void ClosingPlaneReserve::boardSettled(const board::RouterBoard& board, bool passBoundary) {
    if (keptMs_ == 0) return;
    if (passBoundary) {
        kept_ = planeConnectionOpen(board);
        return;
    }
    // Before the share begins a pass may open and join plane connections
    // freely: the next boundary judges; in it, each look costs a scan.
    if (!kept_ && clock_->nowMilliseconds() >= *keptFrom()) kept_ = planeConnectionOpen(board);
}

bool ClosingPlaneReserve::planeConnectionOpen(const board::RouterBoard& board) const {
    // The closing passes' own test of whether they have anything to do.
    return !RoutingPassJob::openConnections(board, {}, &planeNets_).empty();
}

} // namespace marrowick::routing
