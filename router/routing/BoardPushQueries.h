#pragma once

#include "router/routing/PushQueries.h"

namespace marrowick::board {
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::routing {

// The board's answers to the search's push questions as far as the board
// can give them without its push algorithms: traces and vias are checked
// where they lie, nothing counts as pushable (pushCost is always 0.0, so the
// search rips up instead of shoving).
class BoardPushQueries final : public PushQueries {
public:
    explicit BoardPushQueries(board::RouterBoard& board) : board_(&board) {}

    // The board's placement check of the trace, without pushing.
    bool canInsertTrace(const std::shared_ptr<const geometry::LineChain>& polyline, int halfWidth, int layer,
                        std::span<const int> nets, int clearanceClass, int tracePushDepth, int viaPushDepth,
                        int bendBudget) override;
    // FREE for a radius of 0 or less. Otherwise the pad is the circle's
    // bounding box (90-degree rule) or octagon; it is BLOCKED when no probe
    // point at the pad's radius plus half its clearance plus the board's
    // 10000 lies in the room, or when an item that stands in a via's way
    // overlaps it; ON_OWN_PIN when the only such items are single-layer pins
    // of the nets and attaching is allowed; else FREE.
    InsertCheckResult checkVia(double radius, int clearanceClass, bool attachAllowed,
                               const geometry::ConvexPolygonShape& room, geometry::IntegerPoint centre, int layer,
                               std::span<const int> nets, int tracePushDepth, int viaPushDepth) override;
    // 0.0: the board cannot push yet.
    double pushCost(const geometry::LinePiece& piece, bool sideFlag, int layer, std::span<const int> nets,
                    int halfWidth, int clearanceClass, int tracePushDepth, int viaPushDepth) override;

private:
    board::RouterBoard* board_;
};

} // namespace marrowick::routing
