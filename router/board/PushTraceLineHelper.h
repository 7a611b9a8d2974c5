#pragma once

#include "router/board/BorderPosition.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineChain.h"

#include <optional>

namespace marrowick::board {

class ItemSearchTree;
class PathTrace;

// The shape that one line of a trace covers, as the push code claims it for
// that line, and where the trace enters it.
struct PushLineShape {
    geometry::ConvexPolygonShapePtr shape;
    BorderPosition start;
};

class PushTraceLineHelper {
public:
    // Line lineIndex (an inner line) of the polyline widened by halfWidth and
    // cut across the lines before and after it, on the side that keeps the
    // shape convex: the shape the trace stores for that segment. None
    // outside the inner lines or for a segment without shape.
    static std::optional<PushLineShape> lineShape(const geometry::LineChain& polyline, int lineIndex,
                                                  int halfWidth);
    // The same for a trace, widened by its half width as the tree stores it.
    static std::optional<PushLineShape> lineShape(const ItemSearchTree& tree, int lineIndex, const PathTrace& trace);
};

} // namespace marrowick::board
