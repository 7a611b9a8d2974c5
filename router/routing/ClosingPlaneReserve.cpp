#include "router/routing/ClosingPlaneReserve.h"

#include "router/board/CopperArea.h"
#include "router/board/RouterBoard.h"

#include <algorithm>
#include <cmath>

namespace marrowick::routing {

bool ClosingPlaneReserve::hasPlanePouredApart(const board::RouterBoard& board) {
    bool found = false;
    board.forEachItem([&found](const board::BoardItemPtr& item) {
        if (item->isCopperArea() && static_cast<const board::CopperArea&>(*item).isPouredApart()) found = true;
    });
    return found;
}

std::optional<std::int64_t> ClosingPlaneReserve::deadlineBeforeClosing(const board::RouterBoard& board,
                                                                       std::int64_t nowMs,
                                                                       std::optional<std::int64_t> deadlineMs) {
    if (!deadlineMs || !hasPlanePouredApart(board)) return deadlineMs;
    const std::int64_t left = std::max<std::int64_t>(*deadlineMs - nowMs, 0);
    const auto kept = static_cast<std::int64_t>(std::llround(static_cast<double>(left) * SHARE));
    return *deadlineMs - kept;
}

} // namespace marrowick::routing
