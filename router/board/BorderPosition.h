#pragma once

#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/RealPoint.h"

#include <optional>

namespace marrowick::board {

// A place on the closed border of a convex push region: the index of a
// border line and, where known, a point on it. The push code walks the
// border from such a place (where the pushing trace enters the region).
class BorderPosition {
public:
    // No position: index -1, no point.
    static const BorderPosition NONE;

    BorderPosition() = default;
    BorderPosition(int borderIndex, std::optional<geometry::RealPoint> point)
        : borderIndex_(borderIndex), point_(point) {}

    int borderIndex() const { return borderIndex_; }
    const std::optional<geometry::RealPoint>& point() const { return point_; }
    bool isNone() const { return borderIndex_ < 0; }

    // The border line nearest the point; NONE (warning) for a shape without
    // border lines.
    static BorderPosition atPoint(const geometry::ConvexPolygonShape& shape, const geometry::RealPoint& point);
    // Where a trace running along the piece enters the shape: the first
    // border line, walking the shape's corners, that the piece's carrier
    // crosses nearer to the piece's start than to its end, turned two lines
    // on (sideFlag) or back; the point is that border line's midpoint. NONE
    // (warning) when the carrier crosses no such border line.
    static BorderPosition onSegment(const geometry::LinePiece& piece, const geometry::ConvexPolygonShape& shape,
                                    bool sideFlag);
    // Where the polyline, walked backwards from lineIndex, first crosses the
    // region's border; without a crossing, the border line nearest the
    // polyline's first corner.
    static BorderPosition nearestToPolyline(const geometry::LineChain& polyline, int lineIndex,
                                            const geometry::ConvexPolygonShape& region);

    friend bool operator==(const BorderPosition&, const BorderPosition&) = default;

private:
    int borderIndex_ = -1;
    std::optional<geometry::RealPoint> point_;
};

inline const BorderPosition BorderPosition::NONE{};

} // namespace marrowick::board
