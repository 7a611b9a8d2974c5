#pragma once

#include "router/geometry/ShapeFwd.h"

#include <vector>

namespace marrowick::geometry {
class ConvexPolygonShape;
} // namespace marrowick::geometry

namespace marrowick::routing {

class CellHost;
class GrowingCell;
class MaximalCell;

// Splits a growing cell into obstacle-free pieces for a net in the router's
// search tree: the obstacles are the tree's entries over the cell that stand
// in the net's way (board items not of the net, completed cells other than
// the neighbour the cell was grown from). Each obstacle cuts the region along
// one of its border lines, chosen so that the piece keeps the contained
// shape (the largest such piece); when no single cut keeps all of it, the
// contained shape is shared out among the pieces beside the obstacle.
// Pieces without area, and pieces that would contain nothing, are dropped.
//
// The tree's kind keeps the pieces boxes (orthogonal tree), octagons
// (diagonal tree) or general convex shapes. The pieces are new growing cells
// of the host's arena that the router does not know; the caller completes
// them or releases them.
class CellSplitter {
public:
    // No more pieces than this come out of one split.
    static constexpr int MAX_PIECES = 64;

    // neighbour (may be null) is the completed cell the growing cell
    // overlaps by neighbourOverlap; it is no obstacle for the pieces.
    static void splitGrowingCell(CellHost& host, const GrowingCell& cell, int net, const MaximalCell* neighbour,
                                 const geometry::ConvexPolygonShape* neighbourOverlap,
                                 std::vector<GrowingCell*>& pieces);
    static std::vector<GrowingCell*> splitGrowingCell(CellHost& host, const GrowingCell& cell, int net,
                                                      const MaximalCell* neighbour,
                                                      const geometry::ConvexPolygonShape* neighbourOverlap);
};

} // namespace marrowick::routing
