/*
 * Holds the record of shoved trace segments that a search may not shove again, and forwards push
 * questions to the board and its helpers. Segments gathered in pathShoves_ move to closed_ through
 * closePathShoves, shoveClosed looks them up there, and reopenShoves forgets both lists. The board
 * queries do not consult closed_ themselves.
 */
#include "router/routing/BoardPushQueries.h"

#include "router/board/RouterBoard.h"
#include "router/board/TracePushHelper.h"
#include "router/board/ViaInsertHelper.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Point.h"

#include <algorithm>

namespace marrowick::routing {

// True means the path had shoves, even if all of them were closed before; false means there was
// nothing to close.
bool PushQueries::closePathShoves() {
    if (pathShoves_.empty()) return false;
    closed_.insert(closed_.end(), pathShoves_.begin(), pathShoves_.end());
    // Keeps closed_ ascending and free of duplicates, which the binary search in shoveClosed
    // needs. Closed {(5,0)} with path shoves {(7,2), (5,0)} becomes {(5,0), (7,2)}.
    std::sort(closed_.begin(), closed_.end());
    closed_.erase(std::unique(closed_.begin(), closed_.end()), closed_.end());
    pathShoves_.clear();
    return true;
}

void PushQueries::reopenShoves() {
    closed_.clear();
    pathShoves_.clear();
}

bool PushQueries::shoveClosed(int traceId, int segment) const {
    // Both the trace id and the segment must match, so other segments of the same trace stay open.
    // A trace that gets a new id is no longer found.
    return !closed_.empty() && std::binary_search(closed_.begin(), closed_.end(), ShovedSegment{traceId, segment});
}

bool BoardPushQueries::canInsertTrace(const std::shared_ptr<const geometry::LineChain>& polyline, int halfWidth,
                                      int layer, std::span<const int> nets, int clearanceClass, int tracePushDepth,
                                      int viaPushDepth, int bendBudget) {
    // The search has its own stop test between steps; a budget here would
    // make one answer depend on the clock.
    return board_->canInsertTrace(polyline, halfWidth, layer, nets, clearanceClass,
                                  board::PushLimits{tracePushDepth, viaPushDepth, bendBudget}, nullptr);
}

board::InsertCheckResult BoardPushQueries::checkVia(double radius, int clearanceClass, bool attachAllowed,
                                                    const geometry::ConvexPolygonShape& room,
                                                    geometry::IntegerPoint centre, int layer,
                                                    std::span<const int> nets, int tracePushDepth, int viaPushDepth) {
    // The helper takes a general point, so the integer centre is wrapped; the depths pass through
    // unchanged, and the board is the last argument.
    return board::ViaInsertHelper::checkVia(radius, clearanceClass, attachAllowed, room, geometry::Point(centre), layer,
                                            nets, tracePushDepth, viaPushDepth, *board_);
}

double BoardPushQueries::pushCost(const geometry::LinePiece& piece, bool sideFlag, int layer,
                                  std::span<const int> nets, int halfWidth, int clearanceClass, int tracePushDepth,
                                  int viaPushDepth, const board::PushMemos& memos) {
    return board::TracePushHelper::pushCost(*board_, piece, sideFlag, layer, nets, halfWidth, clearanceClass,
                                            tracePushDepth, viaPushDepth, memos);
}

} // namespace marrowick::routing
