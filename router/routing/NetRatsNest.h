#pragma once

#include "router/board/ItemCollections.h"
#include "router/geometry/IntegerPoint.h"

#include <span>
#include <vector>

namespace marrowick::board {
class BoardContainer;
} // namespace marrowick::board

namespace marrowick::routing {

// One open connection of a net: a straight air line between two items that
// are not yet connected to each other.
struct AirLine {
    int net = 0;
    board::BoardItemPtr fromItem;
    geometry::IntegerPoint fromPoint;
    board::BoardItemPtr toItem;
    geometry::IntegerPoint toPoint;
};

// The open connections of one net: its items fall into groups of items
// connected to each other, and the groups are joined by a minimum spanning
// tree over the Delaunay triangulation of the items' rats-nest points, so
// that a net of m items costs about m log m.
class NetRatsNest {
public:
    // items: the net's connectable items, in a fixed order (the order decides
    // among air lines of equal length and thus the result).
    NetRatsNest(int net, std::span<const board::BoardItemPtr> items, const board::BoardContainer& board);

    int net() const { return net_; }
    const std::vector<AirLine>& airLines() const { return airLines_; }
    int airLineCount() const { return static_cast<int>(airLines_.size()); }

    // 0 while the net meets its class's length limits; positive: by how much
    // it is too long; negative: by how much too short (only reported once no
    // air line is left, an unfinished net is never too short).
    double lengthViolation() const { return lengthViolation_; }
    // Reads the net's trace length again; true when the value moved by more
    // than 0.1.
    bool updateLengthViolation(const board::BoardContainer& board);

private:
    int net_;
    std::vector<AirLine> airLines_;
    double lengthViolation_ = 0.0;
};

} // namespace marrowick::routing
