#pragma once

#include "router/geometry/ShapeFwd.h"

#include <vector>

namespace marrowick::board {
class ItemSearchTree;
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::routing {

class CellArena;
class GrowingCell;
class MaximalCell;
class RouteCell;

// What the cells, portals, via sites and cell growers need of the connection
// router that owns them. The connection router implements it; tests use a
// small stand-in.
class CellHost {
public:
    virtual ~CellHost() = default;

    // The net of the connection being routed; -1 before the first.
    virtual int currentNet() const = 0;
    // A fresh id for a completed cell.
    virtual int nextCellId() = 0;
    // A new growing cell, kept by the router until it is completed.
    virtual GrowingCell& createGrowingCell(geometry::ConvexPolygonShapePtr shape, int layer,
                                           geometry::ConvexPolygonShapePtr containedShape) = 0;
    // Every neighbour drops its portal to the cell (growing neighbours are
    // removed altogether); then the cell forgets its portals.
    virtual void detachCell(RouteCell& cell) = 0;
    // Turns a growing cell (made by createGrowingCell) into completed
    // cells, registered in the search tree.
    virtual std::vector<MaximalCell*> completeGrowingCell(GrowingCell& cell) = 0;
    // The search tree of the router's clearance class; its kind chooses the
    // cell grower. May be null.
    virtual board::ItemSearchTree* tree() const = 0;
    virtual board::RouterBoard& board() const = 0;
    // Where the cells and portals live.
    virtual CellArena& arena() = 0;

protected:
    CellHost() = default;
    CellHost(const CellHost&) = default;
    CellHost& operator=(const CellHost&) = default;
};

} // namespace marrowick::routing
