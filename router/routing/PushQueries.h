#pragma once

#include "router/board/InsertCheckResult.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/ShapeFwd.h"

#include <memory>
#include <span>

namespace marrowick::geometry {
class LineChain;
class LinePiece;
} // namespace marrowick::geometry

namespace marrowick::routing {

// The read-only questions the cell path search asks the board about laying
// a trace or a via where other nets' traces might be pushed aside. Nothing
// is changed by any of them.
class PushQueries {
public:
    virtual ~PushQueries() = default;

    // Whether the trace along the polyline can be inserted, pushing other
    // traces and vias within the limits.
    virtual bool canInsertTrace(const std::shared_ptr<const geometry::LineChain>& polyline, int halfWidth, int layer,
                                std::span<const int> nets, int clearanceClass, int tracePushDepth, int viaPushDepth,
                                int bendBudget) = 0;
    // Whether a round via pad of the radius fits at the centre on the layer,
    // a trace leaving it through the room.
    virtual board::InsertCheckResult checkVia(double radius, int clearanceClass, bool attachAllowed,
                                       const geometry::ConvexPolygonShape& room, geometry::IntegerPoint centre,
                                       int layer, std::span<const int> nets, int tracePushDepth,
                                       int viaPushDepth) = 0;
    // The room left when a trace along the piece pushes what lies on the
    // side given by sideFlag; 0.0 when the piece cannot be pushed through.
    virtual double pushCost(const geometry::LinePiece& piece, bool sideFlag, int layer, std::span<const int> nets,
                            int halfWidth, int clearanceClass, int tracePushDepth, int viaPushDepth) = 0;

protected:
    PushQueries() = default;
    PushQueries(const PushQueries&) = default;
    PushQueries& operator=(const PushQueries&) = default;
};

} // namespace marrowick::routing
