#pragma once

#include "router/geometry/ShapeFwd.h"

#include <cstdint>
#include <vector>

namespace marrowick::geometry {

class ShapeLookupTree;
class ShapeTreeLeaf;

// What a shape tree stores: an object with one or more shapes per tree
// (board items, the router's room cells). The tree hands the object the
// leaves it made for it; the object hands them back on removal.
class TreeStorable {
public:
    virtual ~TreeStorable() = default;

    // Total order of stored objects: negative, zero or positive.
    virtual int compareTo(const TreeStorable& other) const = 0;
    // Shape number index for that tree (trees may want enlarged shapes);
    // may be null.
    virtual ShapePtr treeShape(const ShapeLookupTree& tree, int index) = 0;
    // Keeps the leaves the tree made, one per shape index (null where a
    // shape was not stored).
    virtual void storeTreeEntries(const ShapeLookupTree& tree, std::vector<ShapeTreeLeaf*> leaves) = 0;
    // Number of shapes the object has in that tree.
    virtual int treeShapeCount(const ShapeLookupTree& tree) = 0;
    // A key that orders the object among other keyed objects as compareTo
    // does, fixed while the object is in a tree; false when the object has
    // none. Trees sort hits by it without calling compareTo.
    virtual bool treeOrderKey(std::int64_t& key) const {
        (void)key;
        return false;
    }

    // The group of the tree that shape index goes into (0 .. MAX_GROUP):
    // each group has a root of its own, and a query may walk one group only.
    // Fixed while the shape is in a tree.
    static constexpr int MAX_GROUP = 4095;
    virtual int treeGroup(int index) const {
        (void)index;
        return 0;
    }

protected:
    TreeStorable() = default;
    TreeStorable(const TreeStorable&) = default;
    TreeStorable& operator=(const TreeStorable&) = default;
};

// One answer of an item-tree query: the object and which of its shapes.
struct TreeSearchHit {
    TreeStorable* object = nullptr;
    int shapeIndex = 0;
    // The shape as the tree stored it (null where the query does not say),
    // valid while the object stays in the tree unchanged: readers of many
    // hits need not look it up in the object.
    const Shape* shape = nullptr;
    // The leaf that stored it (null where the query does not say): its
    // bounds and shape kind, worked out once when the shape was stored.
    const ShapeTreeLeaf* leaf = nullptr;

    // The same shape of the same object.
    friend bool operator==(const TreeSearchHit& a, const TreeSearchHit& b) {
        return a.object == b.object && a.shapeIndex == b.shapeIndex;
    }
};

} // namespace marrowick::geometry
