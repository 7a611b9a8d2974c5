#pragma once

#include "router/geometry/ShapeLookupTree.h"

#include <array>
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
//
// The tree remembers the leaves of its last walk when they are few: a query
// inside that walk's bounds, over the same groups, before any change, takes
// them from there (a completed room asks about its own shape right after the
// split that made it asked about a window around it). The answers and their
// order are those of a walk.
class AreaGrowthShapeTree : public ShapeLookupTree {
public:
    // The forks the walk queue holds at construction.
    static constexpr int QUEUE_CAPACITY = 10000;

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
    // Appends the leaves under root that overlap the query, unsorted, in
    // walk order; notes them in the memo.
    void collectOverlapping(const ShapeTreeNode* root, const TreeBounds& query, std::vector<ShapeTreeLeaf*>& result);
    // The leaves over the groups (every group with allGroups) in walk order,
    // from the memo where it holds them.
    void collectInGroups(const TreeBounds& query, std::span<const int> groups, bool allGroups,
                         std::vector<ShapeTreeLeaf*>& result);
    void note(ShapeTreeLeaf* leaf, const TreeBounds& bounds) {
        if (memoCount_ < MEMO_CAPACITY) memoLeaves_[memoCount_] = {bounds, leaf};
        ++memoCount_;
    }

    // Height difference of two siblings above which the taller side is
    // lifted. Loose on purpose: rotations regroup leaves by height, not by
    // place, so they only stop chains (the height stays within about four
    // times the binary logarithm of the leaf count).
    static constexpr int MAX_IMBALANCE = 8;

    // The forks of an overlap walk, reused by every query of the tree.
    std::vector<const ShapeTreeFork*> walkQueue_;

    // The memo of the last walk. Like the walk queue it serves one query at
    // a time (see ShapeLookupTree). Any insertion or removal counts as a
    // change: the memo holds leaf pointers that a removal may recycle.
    static constexpr std::size_t MEMO_CAPACITY = 64;
    static constexpr std::size_t MEMO_GROUPS = 8;
    struct MemoLeaf {
        TreeBounds bounds;
        ShapeTreeLeaf* leaf;
    };
    std::uint64_t changes_ = 0;
    std::uint64_t memoChanges_ = 0;
    bool memoValid_ = false;
    bool memoAllGroups_ = false;
    TreeBounds memoBounds_;
    std::size_t memoGroupCount_ = 0;
    std::array<int, MEMO_GROUPS> memoGroups_{};
    // Counts past the capacity: such a walk is not remembered.
    std::size_t memoCount_ = 0;
    std::array<MemoLeaf, MEMO_CAPACITY> memoLeaves_;
};

} // namespace marrowick::geometry
