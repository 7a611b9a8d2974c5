#pragma once

#include "router/board/BorderPosition.h"
#include "router/board/InsertCheckResult.h"
#include "router/geometry/FixedSlopeShape.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/Shape.h"

#include <optional>
#include <span>

namespace marrowick::board {

class RouterBoard;
class ViaType;

// Where a trace of the new via's net leaves the via on a layer: towards a
// point of its path. Pushed traces go round the via on the other side, out
// of the path's way.
struct ViaExit {
    int layer = -1;
    geometry::IntegerPoint towards;
};

// The board side of via placement: whether a via fits at a point when
// traces and vias of other nets may be pushed aside, and its insertion.
// Pads are taken as their bounding box under the 90-degree rule and as their
// bounding octagon otherwise.
class ViaInsertHelper {
public:
    ViaInsertHelper() = delete;

    // The side of the pad's box (isBox: sides 0 bottom, 1 right, 2 top,
    // 3 left) or octagon (0 bottom, 1 lower right, ... 7 lower left) through
    // which a trace can leave into the room: the first probe point at
    // distance from the centre that lies in the room. None when no probe
    // does.
    static std::optional<BorderPosition> exitPosition(const geometry::RealPoint& centre,
                                                      const geometry::FixedSlopeShape& padBox,
                                                      const geometry::Shape& roomShape, double distance, bool isBox);
    // Whether a via of the type fits at the centre on every layer of its
    // padstack; the first failing layer is stored as the board's last failed
    // layer. exits: the sides where the via's own traces leave it; on other
    // layers the first open side of the pad.
    static bool canPlaceVia(const ViaType& viaType, geometry::IntegerPoint centre, std::span<const int> nets,
                            int tracePushDepth, int viaPushDepth, RouterBoard& board,
                            std::span<const ViaExit> exits = {});
    // The border line of the pad through which a ray from the centre towards
    // the point leaves it, with the point where it does; NONE when the point
    // is the centre.
    static BorderPosition exitTowards(const geometry::ConvexPolygonShape& pad, geometry::IntegerPoint centre,
                                      geometry::IntegerPoint towards);
    // Whether a round pad of the radius fits at the centre on the layer with
    // a way out into the room (route search); radius 0 or less is FREE, a
    // missing or off-grid centre BLOCKED.
    static InsertCheckResult checkVia(double radius, int clearanceClass, bool attachAllowed,
                                      const geometry::Shape& roomShape, const std::optional<geometry::Point>& centre,
                                      int layer, std::span<const int> nets, int tracePushDepth, int viaPushDepth,
                                      RouterBoard& board);
    // Makes room on every layer of the padstack (also for the trace ending at
    // the via, where traceHalfWidths, indexed by layer, is positive) and
    // creates the via. Partial work stays when it fails. exits as for
    // canPlaceVia.
    static bool placeVia(const ViaType& viaType, geometry::IntegerPoint centre, std::span<const int> nets,
                         int traceClearanceClass, std::span<const int> traceHalfWidths, int tracePushDepth,
                         int viaPushDepth, RouterBoard& board, std::span<const ViaExit> exits = {});
};

} // namespace marrowick::board
