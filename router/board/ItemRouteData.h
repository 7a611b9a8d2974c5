#pragma once

namespace marrowick::board {

// The routing engine's per-item data (its rooms, sites and search marks). The
// board only owns it and drops it whenever the item changes; the routing
// engine derives its own class and reaches it through
// BoardItem::getConnectionInfo<Derived>().
class ItemRouteData {
public:
    virtual ~ItemRouteData() = default;

protected:
    ItemRouteData() = default;
    ItemRouteData(const ItemRouteData&) = delete;
    ItemRouteData& operator=(const ItemRouteData&) = delete;
};

} // namespace marrowick::board
