/*
 * Ends a trace's search tree shapes at the border of a pad it runs into, for pins that carry two
 * or more nets. adjustForeignTracesAtPins edits a copy of the shapes, for the first and last
 * segment only, and swaps the tree entries at the very end. Each early return comes before that
 * swap, so a false result leaves the tree entries as they were.
 */
#include "router/board/ItemSearchTree.h"

#include "router/board/ComponentPin.h"
#include "router/board/PathTrace.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/RealPoint.h"

#include <cmath>
#include <vector>

namespace marrowick::board {

namespace {

// The point where the way from outside (outer) to inside (inner) the pad
// crosses its border, rounded to the outside.
geometry::IntegerPoint borderCrossing(const geometry::ConvexOutline& pad, geometry::RealPoint outer,
                                      geometry::RealPoint inner) {
    // Bisection from outer (t = 0) to inner (t = 1): out moves up to the last tested point not
    // inside the pad, in moves down to the last one inside. With outer (0, 0), inner (200, 0) and
    // the border at x = 50, t closes in on 0.25 and gives (50, 0).
    double out = 0.0, in = 1.0;
    const auto at = [&](double t) {
        return geometry::RealPoint(outer.x + t * (inner.x - outer.x), outer.y + t * (inner.y - outer.y));
    };
    for (int i = 0; i < 40; ++i) {
        const double middle = (out + in) / 2.0;
        if (pad.containsInside(at(middle))) in = middle;
        else out = middle;
    }
    const geometry::RealPoint p = at(out);
    return geometry::IntegerPoint(static_cast<std::int32_t>(std::lround(p.x)),
                                  static_cast<std::int32_t>(std::lround(p.y)));
}

} // namespace

bool ItemSearchTree::adjustForeignTracesAtPins(const ComponentPin& pin, PathTrace& trace) {
    if (!trace.isOnBoard() || pin.netCount() < 2 || !pin.isOnLayer(trace.getLayer())) return false;
    const std::optional<std::vector<geometry::ShapeTreeLeaf*>> leaves = trace.treeEntries(*this);
    const TreeShapesPtr oldShapes = trace.treeShapesIn(*this);
    if (!leaves || !oldShapes || oldShapes->size() != leaves->size() || oldShapes->empty()) return false;
    const geometry::ConvexOutlinePtr pad = pin.shapeOnLayer(trace.getLayer() - pin.firstLayer());
    if (!pad) return false;
    const geometry::LineChain& polyline = *trace.getPolyline();
    const int corners = polyline.cornerCount();
    const int segments = static_cast<int>(oldShapes->size());
    // Shape i must belong to the segment from corner i to corner i + 1; with another count the
    // indices below would replace the wrong shape.
    if (corners != segments + 1) return false;
    const int width = trace.getHalfWidth() + clearanceCompensation(trace.getClearanceClass(), trace.getLayer());

    TreeShapes shapes(*oldShapes);
    bool changed = false;
    // Segment 0 ends at the first corner, the last segment at the last one.
    const struct {
        // With 3 segments and 4 corners the entries are {0, 0, 1} and {2, 3, 2}.
        int segment, end, outer;
    } ends[] = {{0, 0, 1}, {segments - 1, corners - 1, corners - 2}};
    for (const auto& e : ends) {
        const geometry::Point endCorner = polyline.corner(e.end);
        const geometry::Point outerCorner = polyline.corner(e.outer);
        // Only a segment that crosses the border is cut: its end corner lies in the pad and the
        // neighbouring corner does not.
        if (!pad->contains(endCorner) || pad->contains(outerCorner)) continue;
        const geometry::IntegerPoint cut = borderCrossing(*pad, outerCorner.toFloat(), endCorner.toFloat());
        const geometry::IntegerPoint* outer = outerCorner.asInteger();
        if (!outer || *outer == cut) continue;
        const geometry::LineChain shortened(*outer, cut);
        // The shortened chain has a single segment, hence index 0 here and e.segment for the slot
        // it fills.
        geometry::ConvexPolygonShapePtr shape = segmentTreeShape(0, width, shortened);
        if (!shape) continue;
        shapes[static_cast<std::size_t>(e.segment)] = std::move(shape);
        changed = true;
        if (segments == 1) break; // one segment: its other end stays whole
    }
    if (!changed) return false;
    // The old leaves go first, while they still match the stored shapes; the trace is inserted
    // again once the new shapes are in place.
    removeLeaves(*leaves);
    trace.putTreeShapes(*this, std::move(shapes));
    insertObject(trace);
    return true;
}

} // namespace marrowick::board
