#pragma once

#include "router/board/BorderPosition.h"
#include "router/board/InsertCheckResult.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/Line.h"
#include "router/geometry/TimeBudget.h"

#include <span>

namespace marrowick::board {

class RouterBoard;

// The per-layer work of placing a pad shape (of a moving drilled item or a
// new via) when other nets' vias and traces may be pushed out of its way.
class DrillItemPushHelper {
public:
    explicit DrillItemPushHelper(RouterBoard& board) : board_(&board) {}

    // The first border line of the pad shape grown by distance through which
    // a trace of the nets and clearanceClass (else of class 0) can leave the
    // centre on the layer; NONE when there is none.
    BorderPosition findExitPosition(const geometry::ConvexPolygonShape& padShape, geometry::IntegerPoint centre,
                                    int layer, int distance, std::span<const int> nets, int clearanceClass) const;
    // Whether the shape can be placed on the layer, pushing what is in the
    // way; ON_OWN_PIN when it overlaps a pin of its nets and may attach there.
    // With filterLines, detour lines that cannot reach the side through which
    // the trace leaves (startPosition) are not checked again.
    InsertCheckResult checkDrillShape(const geometry::ConvexPolygonShapePtr& shape,
                                      const BorderPosition& startPosition, int layer, std::span<const int> nets,
                                      int clearanceClass, bool attachAllowed, const ItemSet* movedList,
                                      int tracePushDepth, int viaPushDepth, bool filterLines,
                                      const geometry::TimeBudget* timeBudget);
    // Makes room for the shape on the layer: vias moved, traces pushed.
    bool moveDrillShape(const geometry::ConvexPolygonShapePtr& shape, const BorderPosition& startPosition, int layer,
                        std::span<const int> nets, int clearanceClass, bool attachAllowed, const ItemSet* movedList,
                        int tracePushDepth, int viaPushDepth);
    // The shape of a straight trace of halfWidth from the centre to the grid
    // point nearest to the foot of its perpendicular on the border line; null
    // when the centre lies on the line.
    static geometry::ConvexPolygonShapePtr exitSegmentShape(const geometry::Line& borderLine,
                                                            geometry::IntegerPoint centre, int halfWidth);
    // Whether a detour line may hit the trace leaving the pad through side
    // sideIndex of its bounding octagon, so that it must be checked again.
    static bool lineNeedsCheck(const geometry::Line& line, const geometry::ConvexPolygonShape& padShape,
                               int sideIndex, int halfWidth, bool flag);

private:
    RouterBoard* board_;
};

} // namespace marrowick::board
