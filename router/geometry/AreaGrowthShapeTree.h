#pragma once

#include "router/geometry/ShapeLookupTree.h"

#include <cstdint>
#include <span>
#include <vector>

namespace marrowick::geometry {

class FixedSlopeShape;

// Whether a tree query sorts its leaves by the leaf order; a caller that
// sorts the hits itself, with the leaf order as the last key, asks for ANY.
enum class LeafOrder { SORTED, ANY };

// The shape tree of the board and the router: a new shape descends from the
// root into the child whose bounds grow least in area (equal areas: least in
// extent, then the first child) and splits the leaf it reaches. On the way
// back up a child may swap with a grandchild where that shrinks a fork's
// area, and rotations keep the tree balanced, so that shapes inserted in
// sorted order or without area do not make it a chain.
class AreaGrowthShapeTree : public ShapeLookupTree {
public:
    // The capacity of the query stack at construction.
    static constexpr int STACK_CAPACITY = 10000;

    explicit AreaGrowthShapeTree(const BoundingScheme& scheme);

    void insert(ShapeTreeLeaf& leaf) override;
    void remove(ShapeTreeLeaf* leaf) override;

    // The leaves whose bounds overlap the query (closed), sorted by the leaf
    // order. Allocates nothing but the result.
    std::vector<ShapeTreeLeaf*> overlappingLeaves(const FixedSlopeShape& query);
    // The same into a caller's buffer (cleared first).
    void overlappingLeaves(const FixedSlopeShape& query, std::vector<ShapeTreeLeaf*>& result);
    void overlappingLeaves(const TreeBounds& query, std::vector<ShapeTreeLeaf*>& result,
                           LeafOrder order = LeafOrder::SORTED);
    // The same among the leaves of one group only.
    void overlappingLeavesInGroup(const TreeBounds& query, int group, std::vector<ShapeTreeLeaf*>& result,
                                  LeafOrder order = LeafOrder::SORTED);
    // The same among the leaves of the given groups (distinct).
    void overlappingLeavesInGroups(const TreeBounds& query, std::span<const int> groups,
                                   std::vector<ShapeTreeLeaf*>& result, LeafOrder order = LeafOrder::SORTED);
    // The leaf that a new leaf with these bounds would be paired with.
    ShapeTreeLeaf* findLeafToSplit(ShapeTreeNode* start, const TreeBounds& bounds) const;

    // Builds the forks anew over the same leaves, grouped by place: after a
    // bulk load, whose insertion order leaves a deep tree of wide forks.
    // Queries find the same leaves; leaf pointers stay valid.
    void regroup();

private:
    // Heights and bounds from node up, rotating where one side has grown
    // too tall, until a fork keeps its place, bounds and height.
    void refit(ShapeTreeFork* node, const ShapeTreeNode* from);
    void update(ShapeTreeFork* fork) const;
    void swapForArea(ShapeTreeFork* a, const ShapeTreeFork* from);
    ShapeTreeFork* balance(ShapeTreeFork* a);
    ShapeTreeFork* lift(ShapeTreeFork* a, bool fromSecond);
    void replaceChild(ShapeTreeFork* parent, ShapeTreeNode* oldChild, ShapeTreeNode* newChild);
    struct PlacedLeaf;
    // Sorts query results by the leaf order.
    static void sortLeaves(std::vector<ShapeTreeLeaf*>& leaves);
    ShapeTreeNode* buildGroup(PlacedLeaf* begin, PlacedLeaf* end, ShapeTreeFork* parent, std::uint16_t group);
    // Appends the leaves under root that overlap the query, unsorted.
    void collectOverlapping(const ShapeTreeNode* root, const TreeBounds& query, std::vector<ShapeTreeLeaf*>& result);

    // Height difference of two siblings above which the taller side is
    // lifted. Loose on purpose: rotations regroup leaves by height, not by
    // place, so they only stop chains (the height stays within about four
    // times the binary logarithm of the leaf count).
    static constexpr int MAX_IMBALANCE = 8;

    NodeStack nodeStack_;
};

} // namespace marrowick::geometry
