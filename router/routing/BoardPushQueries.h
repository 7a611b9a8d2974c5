#pragma once

#include "router/routing/PushQueries.h"

namespace marrowick::board {
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::routing {

// The board's own answers to the search's push questions: its trace
// insertion check with pushing, its via insertion check and its push room of
// a trace piece. Nothing on the board is changed.
class BoardPushQueries final : public PushQueries {
public:
    explicit BoardPushQueries(board::RouterBoard& board) : board_(&board) {}

    bool canInsertTrace(const std::shared_ptr<const geometry::LineChain>& polyline, int halfWidth, int layer,
                        std::span<const int> nets, int clearanceClass, int tracePushDepth, int viaPushDepth,
                        int bendBudget) override;
    board::InsertCheckResult checkVia(double radius, int clearanceClass, bool attachAllowed,
                                      const geometry::ConvexPolygonShape& room, geometry::IntegerPoint centre,
                                      int layer, std::span<const int> nets, int tracePushDepth,
                                      int viaPushDepth) override;
    double pushCost(const geometry::LinePiece& piece, bool sideFlag, int layer, std::span<const int> nets,
                    int halfWidth, int clearanceClass, int tracePushDepth, int viaPushDepth,
                    const board::PushMemos& memos) override;

private:
    board::RouterBoard* board_;
};

} // namespace marrowick::routing
