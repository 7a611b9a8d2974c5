#pragma once

#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Direction.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/RealPoint.h"

#include <optional>
#include <span>
#include <vector>

namespace marrowick::board {

// Where a line chain crosses the border of a convex shape: the chain's line
// and the border line.
struct BorderCrossing {
    int lineIndex = 0;
    int borderIndex = 0;
    friend bool operator==(const BorderCrossing&, const BorderCrossing&) = default;
};

// Where the ray from a centre along an exit direction leaves a convex shape.
struct ExitOnBorder {
    int borderIndex = -1;
    geometry::RealPoint point;
};

// An exit direction with the border line of a (grown) pad that its ray from
// the pin centre meets, and the point where it does.
struct ExitCandidate {
    geometry::Direction direction;
    int borderIndex = -1;
    geometry::RealPoint point;
};

// The geometry shared by the pin exit rules of pins and traces.
class PinExitGeometry {
public:
    // The crossings of the chain's segments with the border, segment after
    // segment, a pair equal to the one before it left out.
    static std::vector<BorderCrossing> borderCrossings(const geometry::LineChain& chain,
                                                       const geometry::ConvexPolygonShape& shape);
    // The border line that the ray from centre along direction meets first
    // and the floating point where it does; none when there is none.
    static std::optional<ExitOnBorder> exitOnBorder(const geometry::ConvexPolygonShape& shape,
                                                    geometry::IntegerPoint centre,
                                                    const geometry::Direction& direction);
    // The candidates of the directions in order; directions whose ray meets
    // no border line are left out.
    static std::vector<ExitCandidate> exitCandidates(const geometry::ConvexPolygonShape& shape,
                                                     geometry::IntegerPoint centre,
                                                     std::span<const geometry::Direction> directions);
    // The candidate nearest target by chooseExit; none without candidates.
    static std::optional<ExitCandidate> chooseCandidate(const std::vector<ExitCandidate>& candidates,
                                                        const geometry::RealPoint& target,
                                                        const geometry::LineChain& polyline);
    // The index of the exit point nearest target: a later point wins only
    // when it is nearer by more than 1.0 (squared distances); near ties are
    // decided by the polyline's corners 1, 2, ... in turn, and the earlier
    // point stays when no corner tells them apart. -1 for no points.
    static int chooseExit(std::span<const geometry::RealPoint> exitPoints, const geometry::RealPoint& target,
                          const geometry::LineChain& polyline);
};

} // namespace marrowick::board
