/*
 * Edits and scans a cell's list of portals, held as plain pointers: removing a portal takes it out
 * of this cell's list and neither frees it nor changes the neighbour's list.
 */
#include "router/routing/RouteCell.h"

#include "router/routing/CellPortal.h"

#include <algorithm>

namespace marrowick::routing {

void RouteCell::removePortal(const Portal& portal) {
    auto it = std::find(portals_.begin(), portals_.end(), &portal);
    if (it != portals_.end()) portals_.erase(it);
}

bool RouteCell::hasPortalTo(const RouteCell& cell) const {
    return std::any_of(portals_.begin(), portals_.end(), [&](const CellPortal* p) {
        return &p->cellA() == &cell || &p->cellB() == &cell;
    });
}

void RouteCell::resetSearchStates() {
    for (CellPortal* p : portals_) p->resetSearchStates();
}

} // namespace marrowick::routing
