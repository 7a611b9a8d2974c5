#include "router/geometry/LineBoundedShape.h"

#include "router/geometry/Diagnostics.h"

namespace marrowick::geometry {

// Pieces of shape outside this (cutting) shape. With I the common region and
// l0 .. ln-1 its border lines, piece i lies beyond li and inside l0 .. li-1:
// the pieces are convex, lie in the shape, stay out of the cut's interior,
// do not overlap and together cover the shape outside I.
std::vector<ConvexPolygonShapePtr> LineBoundedShape::cutoutPieces(const LineBoundedShape& shape) const {
    if (dimension() < 2) {
        Diagnostics::line("geometry: cut-out by a shape without area");
        return {shape.sharedConvex()};
    }
    LineBoundedShapePtr common = intersectionWith(shape);
    if (common->dimension() < 2) return {shape.sharedConvex()};

    const std::vector<Line>& cut = common->borderLines();
    std::vector<ConvexPolygonShapePtr> pieces;
    pieces.reserve(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i) {
        std::vector<Line> lines(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(i));
        lines.push_back(cut[i].opposite());
        sortLines(lines);
        LineBoundedShapePtr piece = intersectionOf(shape, LineBoundedShape(std::move(lines)));
        if (!piece->isEmpty()) pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<ConvexPolygonShapePtr> LineBoundedShape::cutout(const ConvexPolygonShape& cutter) const {
    return cutter.cutoutLineBounded(*this);
}

std::vector<ConvexPolygonShapePtr> LineBoundedShape::cutoutBox(const AxisBox& shape) const {
    return cutoutPieces(*shape.toLineBoundedShape());
}

std::vector<ConvexPolygonShapePtr> LineBoundedShape::cutoutOctagon(const OctagonBox& shape) const {
    return cutoutPieces(*shape.toLineBoundedShape());
}

std::vector<ConvexPolygonShapePtr> LineBoundedShape::cutoutLineBounded(const LineBoundedShape& shape) const {
    return cutoutPieces(shape);
}

} // namespace marrowick::geometry
