#include "router/geometry/AxisBox.h"

#include "router/geometry/LineBoundedShape.h"

namespace marrowick::geometry {

// Four strips around the common box I laid out as a pinwheel; each corner
// region of the shape then goes to the thicker of the two strips that meet
// there. Pieces without area stay in the array.
std::array<AxisBox, 4> AxisBox::cutoutPieces(const AxisBox& shape) const {
    const AxisBox& s = shape;
    AxisBox in = intersection(s);
    std::int32_t sx1 = s.ll_.x, sy1 = s.ll_.y, sx2 = s.ur_.x, sy2 = s.ur_.y;
    std::int32_t ix1 = in.ll_.x, iy1 = in.ll_.y, ix2 = in.ur_.x, iy2 = in.ur_.y;

    // Bounds of the strips: bottom, left, right, top.
    std::int32_t bottom[4] = {sx1, sy1, ix2, iy1};
    std::int32_t left[4] = {sx1, iy1, ix1, sy2};
    std::int32_t right[4] = {ix2, sy1, sx2, iy2};
    std::int32_t top[4] = {ix1, iy2, sx2, sy2};

    std::int64_t gapBottom = static_cast<std::int64_t>(iy1) - sy1;
    std::int64_t gapLeft = static_cast<std::int64_t>(ix1) - sx1;
    std::int64_t gapTop = static_cast<std::int64_t>(sy2) - iy2;
    std::int64_t gapRight = static_cast<std::int64_t>(sx2) - ix2;
    if (gapBottom < gapLeft) { // lower left to the left strip
        bottom[0] = ix1;
        left[1] = sy1;
    }
    if (gapLeft < gapTop) { // upper left to the top strip
        left[3] = iy2;
        top[0] = sx1;
    }
    if (gapTop < gapRight) { // upper right to the right strip
        top[2] = ix2;
        right[3] = sy2;
    }
    if (gapRight < gapBottom) { // lower right to the bottom strip
        right[1] = iy1;
        bottom[2] = sx2;
    }
    auto box = [](const std::int32_t (&b)[4]) {
        return AxisBox(IntegerPoint::unchecked(b[0], b[1]), IntegerPoint::unchecked(b[2], b[3]));
    };
    return {box(bottom), box(left), box(right), box(top)};
}

std::vector<ConvexPolygonShapePtr> AxisBox::cutout(const ConvexPolygonShape& cutter) const {
    std::vector<ConvexPolygonShapePtr> pieces = cutter.cutoutBox(*this);
    for (ConvexPolygonShapePtr& piece : pieces) piece = piece->simplify();
    return pieces;
}

std::vector<ConvexPolygonShapePtr> AxisBox::cutoutBox(const AxisBox& shape) const {
    AxisBox in = intersection(shape);
    if (isEmpty() || in.dimension() < dimension()) return {shape.sharedConvex()};
    std::vector<ConvexPolygonShapePtr> result;
    for (const AxisBox& piece : cutoutPieces(shape)) result.push_back(std::make_shared<const AxisBox>(piece));
    return result;
}

std::vector<ConvexPolygonShapePtr> AxisBox::cutoutOctagon(const OctagonBox& shape) const {
    return toOctagon().cutoutOctagon(shape);
}

std::vector<ConvexPolygonShapePtr> AxisBox::cutoutLineBounded(const LineBoundedShape& shape) const {
    return toLineBoundedShape()->cutoutPieces(shape);
}

} // namespace marrowick::geometry
