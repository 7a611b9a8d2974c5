/*
 * Estimates how much room there is to push aside the vias and traces in the way of a new trace
 * piece, with 0.0 as the answer when the push cannot be done. pushCost turns the piece into one
 * shape, shapeRoom gathers the obstacles of that shape, and detourRoom feeds the segments of a
 * pushed trace back into shapeRoom. The recursion ends because each detour uses up one trace push
 * depth. Distances come only from via moves, so a push that moves traces alone keeps NO_LIMIT.
 */
#include "router/board/TracePushHelper.h"

#include "router/board/DetourRoomMemo.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PathTrace.h"
#include "router/board/PushRegion.h"
#include "router/board/PushTraceLineHelper.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/ViaMoveMemo.h"
#include "router/board/ViaPushHelper.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <cmath>

namespace marrowick::board {

double TracePushHelper::pushCost(RouterBoard& board, const geometry::LinePiece& piece, bool sideFlag, int layer,
                                 std::span<const int> nets, int halfWidth, int clearanceClass, int tracePushDepth,
                                 int viaPushDepth, PushMemos memos) {
    const ItemSearchTree& tree = board.searchTrees().defaultTree();
    // The widening comes first, so the outline, the board box test and the obstacle search all
    // work on the compensated width.
    if (tree.isCompensated()) halfWidth += tree.clearanceCompensation(clearanceClass, layer);
    const geometry::LineChainPtr centre = piece.toLineChain();
    const std::vector<geometry::ConvexPolygonShapePtr> shapes = centre->offsetShapes(halfWidth);
    if (shapes.size() != 1) {
        geometry::Diagnostics::line("push: a trace piece gives " + std::to_string(shapes.size()) +
                                    " shapes instead of one");
        return 0.0;
    }
    const geometry::ConvexPolygonShapePtr& shape = shapes.front();
    if (!shape || shape->isEmpty()) {
        geometry::Diagnostics::line("push: empty shape of a trace piece");
        return 0.0;
    }
    if (!shape->boundingBox().isContainedIn(board.getBoardBox())) return 0.0;
    // shapeRoom gets a borrowed pointer to the centre line, which the local centre keeps alive
    // until the call returns.
    return shapeRoom(board, shape, BorderPosition::onSegment(piece, *shape, sideFlag), layer, nets, clearanceClass,
                     tracePushDepth, viaPushDepth, PushedLine{centre.get(), 0}, memos);
}

double TracePushHelper::shapeRoom(RouterBoard& board, const geometry::ConvexPolygonShapePtr& shape,
                                  const BorderPosition& start, int layer, std::span<const int> nets,
                                  int clearanceClass, int tracePushDepth, int viaPushDepth, PushedLine centre,
                                  PushMemos memos) {
    // Repeated here because detourRoom passes in shapes that pushCost has not checked.
    if (!shape || shape->isEmpty() || !shape->boundingBox().isContainedIn(board.getBoardBox())) return 0.0;
    const ItemSet items = candidateItems(board, *shape, layer, nets, clearanceClass, centre);
    PushRegion region(shape, layer, nets, clearanceClass, start, board);
    if (!region.collectObstacles(items, false, true) || region.hasDanglingEnd() || region.getMaxLevel() > 1)
        return 0.0;
    double room = RouterBoard::NO_LIMIT;
    for (const ViaPtr& via : region.viasToPush()) {
        // A via on one of the pushed nets sets no limit and uses no depth.
        if (via->sharesNet(nets)) continue;
        if (viaPushDepth <= 0) return 0.0;
        const std::vector<geometry::IntegerPoint> candidates =
            ViaPushHelper::candidatePositions(*shape, layer, *via, clearanceClass, false, board);
        if (candidates.empty()) return 0.0;
        const geometry::IntegerPoint centre = via->getCentre();
        // Only the first candidate is tried; if the via cannot go there, the whole push counts as
        // impossible.
        const geometry::IntegerVector move = candidates.front().differenceBy(centre);
        // Asked with nothing moved and no time budget: the answer depends
        // on the via, the move and the depths alone.
        const ViaMoveMemo::Key key{via->getId(), move.x, move.y, tracePushDepth, viaPushDepth - 1};
        const bool* known = memos.viaMoves ? memos.viaMoves->find(key) : nullptr;
        bool movable = false;
        if (known) {
            movable = *known;
        } else {
            ItemSet moved;
            movable = ViaPushHelper::canMoveDrilledItem(*via, move, tracePushDepth, viaPushDepth - 1, &moved, board,
                                                        nullptr);
            if (memos.viaMoves) memos.viaMoves->put(key, movable);
        }
        if (!movable) return 0.0;
        // A via at (0, 0) moved to (3, 4) gives 5, so a room of 8 so far drops to 5.
        room = std::min(room, geometry::RealPoint(candidates.front()).distance(geometry::RealPoint(centre)));
    }
    if (region.getPairCount() == 0) return room;
    if (tracePushDepth <= 0) return 0.0;
    // Only the trace depth falls here. With tracePushDepth 2, detours are examined with 1 and
    // their own detours with 0, where one more trace to push gives 0.0.
    while (const PathTracePtr detour = region.nextDetour()) {
        room = std::min(room, detourRoom(board, *detour, layer, tracePushDepth - 1, viaPushDepth, memos));
        if (room <= 0.0) return 0.0;
    }
    return room;
}

double TracePushHelper::detourRoom(RouterBoard& board, const PathTrace& detour, int layer, int tracePushDepth,
                                   int viaPushDepth, PushMemos memos) {
    const ItemSearchTree& tree = board.searchTrees().defaultTree();
    const geometry::LineChain& polyline = *detour.getPolyline();
    // Without a key the room is computed afresh and not stored. Both depths belong to the key,
    // since a smaller depth can turn the room of the same detour into 0.0.
    const std::optional<DetourRoomMemo::Key> key =
        memos.detourRooms ? DetourRoomMemo::keyOf(polyline, layer, detour.compensatedHalfWidth(tree), detour.nets(),
                                            detour.getClearanceClass(), tracePushDepth, viaPushDepth)
                    : std::nullopt;
    if (key)
        if (const double* known = memos.detourRooms->find(*key)) return *known;
    double room = RouterBoard::NO_LIMIT;
    // The first and last lines get no shape of their own. With 5 lines, i runs over 1, 2 and 3,
    // passed on as segments 0, 1 and 2.
    for (int i = 1; i + 1 < polyline.lineCount(); ++i) {
        const std::optional<PushLineShape> line = PushTraceLineHelper::lineShape(tree, i, detour);
        if (!line) continue;
        room = std::min(room, shapeRoom(board, line->shape, line->start, layer, detour.nets(),
                                        detour.getClearanceClass(), tracePushDepth, viaPushDepth,
                                        PushedLine{&polyline, i - 1}, memos));
        // Leaves the loop instead of returning, so that a blocked detour also reaches the memo
        // below.
        if (room <= 0.0) {
            room = 0.0;
            break;
        }
    }
    if (key) memos.detourRooms->put(*key, room);
    return room;
}

} // namespace marrowick::board
