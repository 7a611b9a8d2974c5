#pragma once

#include "router/geometry/Line.h"
#include "router/geometry/ShapeFwd.h"
#include "router/geometry/TreeStorable.h"

#include <optional>

namespace marrowick::geometry {
class ConvexPolygonShape;
} // namespace marrowick::geometry

namespace marrowick::board {
class BoardItem;
} // namespace marrowick::board

namespace marrowick::routing {

class CellHost;
class GrowingCell;
class ObstacleCell;
class RouteCell;

// What the three cell growers share: the choice of grower by the kind of the
// router's search tree, and the tests that decide whether a new cell is
// joined to a touching cell.
//
// A grower completes a growing cell into a MaximalCell (or gives an obstacle
// cell its portals): it finds everything that touches the cell in the tree,
// joins it to touching completed cells and to the obstacle cells of items
// that may be ripped up, gives it doors into the net's own items, tries once
// to enlarge it over a free side, and makes growing cells beyond the free
// stretches of its border.
class CellGrower {
public:
    // The grower that matches the host's tree: octagons for a diagonal
    // tree, boxes for an orthogonal one, convex polygons otherwise (also
    // without tree). The new completed cell, the obstacle cell itself, or
    // null when the cell cannot be wired.
    // A completed cell with the very shape of a completed cell it overlaps
    // is dropped (detached, null).
    static RouteCell* complete(RouteCell& cell, CellHost& host);
    // The cell has the shape of a completed cell it has an overlap portal to.
    static bool duplicatesCompletedNeighbour(const RouteCell& cell);

    // Whether newCell is joined to other across the piece where they touch
    // or overlap: never twice; two obstacle cells when their items share a
    // net; two free cells always; a free and an obstacle cell when the
    // piece's first proper border line may cross the obstacle's edge.
    static bool shouldLink(const RouteCell& newCell, const RouteCell& other, const geometry::ConvexPolygonShape& piece);
    // The end segments of a trace that may be ripped up are entered only
    // across lines parallel to them, never across the end caps. A missing
    // line prints a diagnostic line and answers false.
    static bool edgeAllowed(const std::optional<geometry::Line>& line, const ObstacleCell& cell);

    // The first border line of the shape whose two corners differ.
    static std::optional<geometry::Line> firstProperBorderLine(const geometry::ConvexPolygonShape& shape);
    // The board item of a tree hit; null for cells.
    static board::BoardItem* itemOf(const geometry::TreeSearchHit& hit);
    // Whether the object of a tree hit stands in the way of the net: board
    // items that are trace obstacles for the net, and every completed cell.
    static bool isObstacle(const geometry::TreeSearchHit& hit, int net);
    // The cell a new cell may be joined to at a tree hit: a completed cell,
    // or the obstacle cell of an item that may be ripped up; else null.
    static RouteCell* linkTarget(const geometry::TreeSearchHit& hit, CellHost& host);
    // The cell a grower builds: a new maximal cell for a growing cell, the
    // obstacle cell itself for an obstacle; else null with a line naming the
    // grower.
    static RouteCell* cellToBuild(RouteCell& cell, CellHost& host, int id, const char* grower);
    // Joins the two cells by a new portal (dimension from their shapes) when
    // shouldLink allows it.
    static void linkIfAllowed(RouteCell& newCell, RouteCell& other, const geometry::ConvexPolygonShape& piece,
                              CellHost& host);

protected:
    CellGrower() = default;

    // The last steps of an enlargement: the region (the source's layer and
    // contained shape) is split; when that gives exactly one piece larger
    // than area, the source takes its shape and contained shape. With
    // overlapNeighbour, the completed cell that newCell overlaps most may stay
    // overlapped by the piece. pieceCount (may be null) receives the number
    // of pieces.
    static bool enlargeInto(GrowingCell& source, const RouteCell& newCell, geometry::ConvexPolygonShapePtr region,
                            double area, bool overlapNeighbour, CellHost& host, std::size_t* pieceCount = nullptr);
};

} // namespace marrowick::routing
