#pragma once

#include "router/board/InsertCheckResult.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/ShapeFwd.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace marrowick::geometry {
class LineChain;
class LinePiece;
} // namespace marrowick::geometry

namespace marrowick::board {
struct PushMemos;
} // namespace marrowick::board

namespace marrowick::routing {

// One segment of another net's trace that a found path pushes aside: the
// trace's id and the segment's index in it.
struct ShovedSegment {
    int traceId = 0;
    int segment = 0;
    friend auto operator<=>(const ShovedSegment&, const ShovedSegment&) = default;
};

// The read-only questions the cell path search asks the board about laying
// a trace or a via where other nets' traces might be pushed aside. Nothing
// is changed by any of them.
//
// Besides, what the board refused of the current connection: the search
// plans a push by the piece of the obstacle it looks at, the board pushes
// the piece that is traced, and the two can differ (the traced line stops
// short of a corner and the pushed trace's next line must go past a pin).
// The segments a refused path pushed are closed to shoving for one more
// search of the same connection, so that it rips them up or goes round.
// One search at a time, like the host's scratch.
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
    // memos keep the via moves and the detour rooms asked on the board as it
    // stands, for one search (a search changes no board item).
    virtual double pushCost(const geometry::LinePiece& piece, bool sideFlag, int layer, std::span<const int> nets,
                            int halfWidth, int clearanceClass, int tracePushDepth, int viaPushDepth,
                            const board::PushMemos& memos) = 0;

    // The segments the path just found pushes aside, kept until the next path
    // or until they are closed.
    void notePathShoves(std::vector<ShovedSegment> shoves) { pathShoves_ = std::move(shoves); }
    // Closes the noted segments to shoving; false when none was noted.
    bool closePathShoves();
    // Opens every closed segment again and forgets the noted ones.
    void reopenShoves();
    bool shoveClosed(int traceId, int segment) const;

protected:
    PushQueries() = default;
    PushQueries(const PushQueries&) = default;
    PushQueries& operator=(const PushQueries&) = default;

private:
    std::vector<ShovedSegment> pathShoves_;
    // Sorted.
    std::vector<ShovedSegment> closed_;
};

} // namespace marrowick::routing
