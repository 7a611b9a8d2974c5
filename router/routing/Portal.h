#pragma once

#include "router/routing/SectionSearchState.h"
#include "router/geometry/ShapeFwd.h"

#include <cstdint>

namespace marrowick::routing {

class RouteCell;

// What kind of portal an object is, so that the search can tell them apart
// without casting through the hierarchy.
enum class PortalKind : std::uint8_t {
    CELL_PORTAL,   // between two cells: a shared edge or an overlap
    ITEM_PORTAL,   // the door of a completed cell into a start or destination item
    VIA_SITE,      // a place where a via may go
    VIA_SITE_TILE, // a tile of the via-site grid, standing for all its sites
};

// Anything the search can expand into. A portal has one or more sections,
// each with the search state that the search leaves on it.
//
// Portals live in the connection router's cell arena (tiles in its via-site
// grid) and are dropped all at once when the arena is reset.
class Portal {
public:
    virtual ~Portal() = default;
    Portal(const Portal&) = delete;
    Portal& operator=(const Portal&) = delete;

    PortalKind kind() const { return kind_; }
    bool isCellPortal() const { return kind_ == PortalKind::CELL_PORTAL; }
    bool isItemPortal() const { return kind_ == PortalKind::ITEM_PORTAL; }
    bool isViaSite() const { return kind_ == PortalKind::VIA_SITE; }
    bool isViaSiteTile() const { return kind_ == PortalKind::VIA_SITE_TILE; }

    // 1 for a shared edge, 2 for an area.
    virtual int dimension() const = 0;
    virtual int sectionCount() const = 0;
    // std::out_of_range outside 0 .. sectionCount() - 1.
    virtual SectionSearchState& sectionState(int section) = 0;
    // The region of the portal.
    virtual geometry::ConvexPolygonShapePtr shape() const = 0;
    // The cell on the other side of cell; null where the portal has no cell
    // on the far side.
    virtual RouteCell* otherCell(const RouteCell& cell) const = 0;
    // Clears every section's search state.
    virtual void resetSearchStates() = 0;

protected:
    explicit Portal(PortalKind kind) : kind_(kind) {}

private:
    PortalKind kind_;
};

} // namespace marrowick::routing
