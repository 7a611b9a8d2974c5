#pragma once

#include "router/geometry/TreeStorable.h"

namespace marrowick::board {

class BoardItem;

// What the board's search trees store: board items and the routing engine's
// free-space rooms. Besides its shapes, a stored object tells the layer of
// each shape and whether it stands in the way of a net, so that a query can
// filter its leaves without knowing what they are.
class SearchTreeObject : public geometry::TreeStorable {
public:
    // The board layer of shape index.
    virtual int shapeLayer(int index) const = 0;
    // Whether the object blocks vias (and so anything) of the net.
    virtual bool isViaObstacleForNet(int net) const = 0;
    // The board item this is, null for a room: query loops ask this of every
    // hit, where a cast would compare type names.
    virtual BoardItem* asBoardItem() { return nullptr; }
    virtual const BoardItem* asBoardItem() const { return nullptr; }

    // The trees keep two groups per layer, so that a query on one layer walks
    // that layer's shapes only: board items of layer l in group 2l + 1, the
    // router's rooms in group 2l + 2, a shape without a layer in group 0.
    // Rooms are large and come and go with every search: among the items
    // they would widen the forks above the items they join, and every query
    // nearby would walk into those forks.
    static int groupOfLayer(int layer) { return layer >= 0 && 2 * layer + 2 <= MAX_GROUP ? 2 * layer + 1 : 0; }
    static int roomGroupOfLayer(int layer) {
        return layer >= 0 && 2 * layer + 2 <= MAX_GROUP ? 2 * layer + 2 : 0;
    }
    int treeGroup(int index) const override { return groupOfLayer(shapeLayer(index)); }

protected:
    SearchTreeObject() = default;
    SearchTreeObject(const SearchTreeObject&) = default;
    SearchTreeObject& operator=(const SearchTreeObject&) = default;
};

} // namespace marrowick::board
