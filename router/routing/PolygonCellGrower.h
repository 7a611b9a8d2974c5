#pragma once

#include "router/routing/CellGrower.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/Point.h"

#include <optional>
#include <vector>

namespace marrowick::routing {

class MaximalCell;

// One touching object of the tree as a piece of the cell's convex shape: the
// cell's border line it lies on (cellIndex) and the obstacle's border line
// it lies on (obstacleIndex), each possibly given by a corner.
class PolygonGrowthCandidate {
public:
    PolygonGrowthCandidate(geometry::ConvexPolygonShapePtr cellShape, geometry::ConvexPolygonShapePtr obstacleShape,
                           geometry::ConvexPolygonShapePtr piece, int cellIndex, int obstacleIndex, bool atCellCorner,
                           bool atObstacleCorner);

    const geometry::ConvexPolygonShapePtr& obstacleShape() const { return obstacleShape_; }
    const geometry::ConvexPolygonShapePtr& piece() const { return piece_; }
    int cellIndex() const { return cellIndex_; }
    int obstacleIndex() const { return obstacleIndex_; }
    bool atCellCorner() const { return atCellCorner_; }
    bool atObstacleCorner() const { return atObstacleCorner_; }
    // Where the piece begins and ends along the cell's border, counter-
    // clockwise; computed on first use.
    const geometry::Point& startPoint() const;
    const geometry::Point& endPoint() const;

    // Cell border line first, then the positions along it; -1, 0 or 1.
    int compareTo(const PolygonGrowthCandidate& other) const;

private:
    geometry::ConvexPolygonShapePtr cellShape_;
    geometry::ConvexPolygonShapePtr obstacleShape_;
    geometry::ConvexPolygonShapePtr piece_;
    int cellIndex_;
    int obstacleIndex_;
    mutable std::optional<geometry::Point> startPoint_;
    mutable std::optional<geometry::Point> endPoint_;
    bool atCellCorner_;
    bool atObstacleCorner_;
};

// The cell grower of general search trees (the any-angle rule, or no tree):
// cells are convex polygons, their sides the polygon's border lines. An
// instance is the growth record of one completion.
class PolygonCellGrower : public CellGrower {
public:
    // As BoxCellGrower::complete, with convex polygons.
    static RouteCell* complete(RouteCell& cell, CellHost& host);

    static std::optional<PolygonCellGrower> buildCell(RouteCell& cell, CellHost& host, int id,
                                                      board::DiagnosticsLevel level);
    bool tryEnlarge(CellHost& host, board::DiagnosticsLevel level);
    // A candidate for a piece that is a point or a segment.
    void addCandidate(const geometry::ConvexPolygonShapePtr& obstacleShape, const geometry::ConvexPolygonShapePtr& piece,
                      board::DiagnosticsLevel level);
    void addGrowingNeighbours(CellHost& host);
    // Doors into the items of the router's net among the hits.
    static void addItemPortals(CellHost& host, const std::vector<geometry::TreeSearchHit>& hits, MaximalCell& cell);
    // A half-plane growing cell beyond each border line of the obstacle that
    // may be crossed.
    static void growAroundIsolatedObstacle(ObstacleCell& cell, CellHost& host);
    // The shape with border line i left out: it opens up on that side.
    static geometry::LineBoundedShapePtr withoutBorderLine(const geometry::LineBoundedShape& shape, int i);

    PolygonCellGrower(RouteCell& sourceCell, RouteCell& newCell);

    const geometry::ConvexPolygonShapePtr& shape() const { return shape_; }
    RouteCell& newCell() const { return *newCell_; }
    RouteCell& sourceCell() const { return *sourceCell_; }
    const std::vector<PolygonGrowthCandidate>& candidates() const { return candidates_; }
    const std::vector<geometry::TreeSearchHit>& netItemHits() const { return netItemHits_; }

private:
    void insertCandidate(PolygonGrowthCandidate candidate);

    geometry::ConvexPolygonShapePtr shape_;
    RouteCell* sourceCell_;
    RouteCell* newCell_;
    std::vector<PolygonGrowthCandidate> candidates_;
    std::vector<geometry::TreeSearchHit> netItemHits_;
};

} // namespace marrowick::routing
