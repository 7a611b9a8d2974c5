/*
 * Finds the convex shape that one inner line of a trace covers and the border position where the
 * trace enters it. The trace overload only supplies the polyline and the half width for the tree.
 */
#include "router/board/PushTraceLineHelper.h"

#include "router/board/ItemSearchTree.h"
#include "router/board/PathTrace.h"

namespace marrowick::board {

std::optional<PushLineShape> PushTraceLineHelper::lineShape(const geometry::LineChain& polyline, int lineIndex,
                                                            int halfWidth) {
    // Line i carries segment i - 1, hence the shifted indexes below. With 5 lines, only 1 to 3
    // pass.
    if (lineIndex < 1 || lineIndex > polyline.lineCount() - 2) return std::nullopt;
    geometry::ConvexPolygonShapePtr shape = polyline.offsetShape(halfWidth, lineIndex - 1);
    if (!shape || shape->isEmpty()) return std::nullopt;
    PushLineShape result;
    // Taken before the move below, after which shape no longer holds the polygon.
    result.start = BorderPosition::atPoint(*shape, polyline.floatCorner(lineIndex - 1));
    result.shape = std::move(shape);
    return result;
}

std::optional<PushLineShape> PushTraceLineHelper::lineShape(const ItemSearchTree& tree, int lineIndex,
                                                            const PathTrace& trace) {
    return lineShape(*trace.getPolyline(), lineIndex, trace.compensatedHalfWidth(tree));
}

} // namespace marrowick::board
