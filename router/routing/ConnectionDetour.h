#pragma once

#include "router/board/ItemCollections.h"
#include "router/geometry/Point.h"

#include <memory>
#include <optional>
#include <vector>

namespace marrowick::board {
class BoardItem;
} // namespace marrowick::board

namespace marrowick::routing {

// The existing connection that an obstacle belongs to: the chain of items
// that may be ripped up together, and the two places where it ends, each
// with the layer on which the walk reached it. The search divides rip-up
// costs by the detour ratio, so that long detours are cheaper to rip up.
class ConnectionDetour {
public:
    // The ratio of a chain with an end missing.
    static constexpr double NO_RATIO = 2147483647.0;

    // The members are kept weakly (their route data holds the detour); the
    // route length is taken now.
    ConnectionDetour(std::optional<geometry::Point> endA, int endALayer, std::optional<geometry::Point> endB,
                     int endBLayer, const board::ItemSet& items);

    // The connection through the item, found by walking its chain of
    // pushable items both ways and stored in the route data of every member
    // (the stored one when the item has one already); null unless the item
    // may be ripped up. A chain that closes on itself ends where the walk
    // meets an item it has already taken.
    static std::shared_ptr<ConnectionDetour> of(board::BoardItem& item);

    const std::optional<geometry::Point>& endA() const { return endA_; }
    int endALayer() const { return endALayer_; }
    const std::optional<geometry::Point>& endB() const { return endB_; }
    int endBLayer() const { return endBLayer_; }
    // The members still alive, highest id first.
    board::ItemSet items() const;
    int itemCount() const { return static_cast<int>(items_.size()); }

    // NO_RATIO when an end is missing; otherwise (route length + 100) /
    // (distance of the ends + 100) + 0.1 per item beyond the first.
    double detourRatio() const;
    // The summed lengths of the traces of the chain.
    double routeLength() const;

private:
    std::optional<geometry::Point> endA_;
    std::vector<std::weak_ptr<board::BoardItem>> items_;
    double routeLength_;
    int endALayer_;
    std::optional<geometry::Point> endB_;
    int endBLayer_;
};

} // namespace marrowick::routing
