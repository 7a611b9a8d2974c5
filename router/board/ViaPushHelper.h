#pragma once

#include "router/board/BorderPosition.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/IntegerVector.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/TimeBudget.h"

#include <span>
#include <vector>

namespace marrowick::board {

class DrilledItem;
class RouterBoard;

// Moves a drilled item (a via or a pin) by pushing what is in the way of
// its pads on every layer: vias of other nets are moved aside (each within
// viaPushDepth - 1), traces of other nets are pushed round the pads. The
// checks change nothing; the performs leave the board partly changed when
// they fail, so callers take an undo snapshot first.
//
// movedList holds the drilled items already moving in the running operation:
// they are never obstacles and never pushed again.
class ViaPushHelper {
public:
    ViaPushHelper() = delete;

    // Whether the item can move by the vector. The item joins movedList (a
    // list of its own when null). An exceeded time budget answers false.
    static bool canMoveDrilledItem(DrilledItem& item, geometry::IntegerVector vector, int tracePushDepth,
                                   int viaPushDepth, ItemSet* movedList, RouterBoard& board,
                                   const geometry::TimeBudget* timeBudget);
    // Moves the item by the vector, pushing what is in the way; changedBox
    // (may be null) grows by the octagon of every shifted pad. movedList (may
    // be null): items already moving, which the nested pushes leave alone as
    // the check did.
    static bool moveDrilledItem(DrilledItem& item, geometry::IntegerVector vector, int tracePushDepth,
                                int viaPushDepth, geometry::OctagonBox* changedBox, RouterBoard& board,
                                const ItemSet* movedList = nullptr);
    // Moves the vias of other nets out of the shape, each to the first of its
    // candidate positions that works; a via that cannot move stays (the
    // caller's own check then fails on it). False when a move fails underway.
    static bool pushViasOutOfShape(const geometry::ConvexPolygonShapePtr& shape, const BorderPosition& startPosition,
                                   int layer, std::span<const int> nets, int clearanceClass, const ItemSet* movedList,
                                   int tracePushDepth, int viaPushDepth, bool sameNetAllowed, RouterBoard& board);
    // Where a via in the way of the pushing shape may go, nearest first: at
    // most 4 (2 under the 90-degree rule) when several, else 1.
    static std::vector<geometry::IntegerPoint> candidatePositions(const geometry::ConvexPolygonShape& pushingShape,
                                                                  int layer, const DrilledItem& via,
                                                                  int clearanceClass, bool several,
                                                                  const RouterBoard& board);
};

} // namespace marrowick::board
