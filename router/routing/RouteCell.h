#pragma once

#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/ShapeFwd.h"

#include <boost/container/small_vector.hpp>

#include <cstdint>
#include <span>

namespace marrowick::board {
class DrawingContext;
class Graphics;
} // namespace marrowick::board

namespace marrowick::routing {

class CellPortal;
class ItemPortal;
class Portal;

enum class CellKind : std::uint8_t {
    GROWING,  // free space not yet completed
    MAXIMAL,  // completed free space, stored in the router's search tree
    OBSTACLE, // a tree shape of a board item that the search may rip up
};

// A cell the search can stand in: a convex shape on one layer with the
// portals that join it to its neighbours (cell portals only; a completed
// cell keeps its item doors apart).
//
// Cells live in the connection router's cell arena and are dropped all at
// once when the arena is reset; they refer to each other by plain pointers.
class RouteCell {
public:
    using PortalList = boost::container::small_vector<CellPortal*, 8>;

    virtual ~RouteCell() = default;
    RouteCell(const RouteCell&) = delete;
    RouteCell& operator=(const RouteCell&) = delete;

    CellKind kind() const { return kind_; }
    bool isGrowing() const { return kind_ == CellKind::GROWING; }
    bool isMaximal() const { return kind_ == CellKind::MAXIMAL; }
    bool isObstacle() const { return kind_ == CellKind::OBSTACLE; }
    // Completed and obstacle cells keep their shape from now on.
    bool isFixedShape() const { return kind_ != CellKind::GROWING; }

    int layer() const { return layer_; }
    const geometry::ConvexPolygonShapePtr& shape() const { return shape_; }
    // Counts the shape's replacements: what was worked out from the shape
    // holds while the count stays (a portal's passage).
    std::uint32_t shapeVersion() const { return shapeVersion_; }
    // The cell portals in the order they were added.
    std::span<CellPortal* const> portals() const { return {portals_.data(), portals_.size()}; }
    // The doors into start and destination items (completed cells only).
    virtual std::span<ItemPortal* const> itemPortals() const { return {}; }

    void addPortal(CellPortal& portal) { portals_.push_back(&portal); }
    // Removes the portal from the list it is in; nothing when absent.
    virtual void removePortal(const Portal& portal);
    // Forgets every portal (completed cells: the item doors too).
    virtual void clearPortals() { portals_.clear(); }
    // A cell portal of the list has the cell on either side.
    bool hasPortalTo(const RouteCell& cell) const;
    // Clears the search states of every portal.
    virtual void resetSearchStates();

    // Fills the cell's shape; nothing without graphics or on a hidden layer.
    virtual void draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const = 0;

protected:
    RouteCell(CellKind kind, geometry::ConvexPolygonShapePtr shape, int layer)
        : kind_(kind), layer_(layer), shape_(std::move(shape)) {}

    // Cells that are still growing, and completed cells cut by the polygon
    // grower, change their shape.
    void replaceShape(geometry::ConvexPolygonShapePtr shape) {
        shape_ = std::move(shape);
        ++shapeVersion_;
    }

private:
    CellKind kind_;
    int layer_;
    std::uint32_t shapeVersion_ = 0;
    geometry::ConvexPolygonShapePtr shape_;
    PortalList portals_;
};

// Completed and obstacle cells: the cells that a search entry may expand
// (RouteCell::isFixedShape tells them apart).
using FixedShapeCell = RouteCell;

} // namespace marrowick::routing
