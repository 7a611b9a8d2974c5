#pragma once

#include "router/geometry/ShapeFwd.h"
#include "router/geometry/TreeBounds.h"

#include <array>
#include <cstdint>
#include <vector>

namespace marrowick::geometry {

class ShapeTreeFork;
class TreeStorable;

// How far a leaf's tight bounds tell its shape: a box or an octagon is its
// own bounds, so an overlap of bounds is an overlap of shapes.
enum class TreeShapeKind : std::uint8_t { GENERAL, BOX, OCTAGON };
TreeShapeKind treeShapeKindOf(const Shape& shape);

// A node of a shape tree: a fork with two children or a leaf holding one
// shape of a stored object. The node's bounds enclose everything below it.
// Nodes belong to their tree; objects keep non-owning pointers to their
// leaves, valid until the leaf is removed.
class ShapeTreeNode {
public:
    const TreeBounds& bounds() const { return bounds_; }
    ShapeTreeFork* parent() const { return parent_; }
    bool isLeaf() const { return leaf_; }
    // Forks from this node up to the root.
    int depth() const;
    // Height of the subtree: 0 for a leaf.
    int height() const { return height_; }

    // The bounding shape: an AxisBox in a tree of boxes, else an OctagonBox.
    FixedSlopeShapePtr boundingShape() const;
    AxisBox boundingBox() const { return bounds_.toBox(); }
    OctagonBox boundingOctagon() const { return bounds_.toOctagon(); }

protected:
    explicit ShapeTreeNode(bool leaf) : leaf_(leaf) {}
    ShapeTreeNode(const ShapeTreeNode&) = delete;
    ShapeTreeNode& operator=(const ShapeTreeNode&) = delete;

public:
    int group() const { return group_; }

protected:
    friend class ShapeLookupTree;
    friend class AreaGrowthShapeTree;

    TreeBounds bounds_;
    ShapeTreeFork* parent_ = nullptr;
    // Balanced trees stay far below this even with millions of leaves.
    std::int16_t height_ = 0;
    // The group whose root the node lies under (see TreeStorable::treeGroup).
    std::uint16_t group_ = 0;
    bool leaf_;
    bool octagon_ = false;
    // A fork's: whether each child is a leaf (see ShapeTreeFork); here so
    // that a fork fills exactly two cache lines.
    std::array<bool, 2> childIsLeaf_{};
};

// Two cache lines, aligned: the walk reads the child pointers and flags from
// the first and the children's bounds from the second, a pair of lines the
// processor fetches together.
class alignas(64) ShapeTreeFork final : public ShapeTreeNode {
public:
    ShapeTreeFork() : ShapeTreeNode(false) {}

    ShapeTreeNode* firstChild() const { return first_; }
    ShapeTreeNode* secondChild() const { return second_; }

private:
    friend class ShapeLookupTree;
    friend class AreaGrowthShapeTree;

    ShapeTreeNode* first_ = nullptr;
    ShapeTreeNode* second_ = nullptr;
    // The children's bounds (and whether they are leaves), copied here so that
    // an overlap walk tests both children without reaching into them (most
    // of its time went into loading nodes it then skipped). The tree keeps
    // them whenever it works out the fork's own bounds.
    std::array<TreeBounds, 2> childBounds_{};
};

static_assert(sizeof(ShapeTreeFork) == 128);

class ShapeTreeLeaf final : public ShapeTreeNode {
public:
    ShapeTreeLeaf() : ShapeTreeNode(true) {}

    // Null once the leaf has been removed.
    TreeStorable* object() const { return object_; }
    int shapeIndex() const { return shapeIndex_; }
    // The object's shape as it was stored (the tree reinserts a shape that
    // changes), so queries need not ask the object for it; null once the
    // leaf has been removed.
    const Shape* shape() const { return shape_.get(); }
    TreeShapeKind shapeKind() const { return shapeKind_; }

    // By object order, then by shape index.
    int compareTo(const ShapeTreeLeaf& other) const;
    // The same order, through the objects' order keys where both have one.
    static bool less(const ShapeTreeLeaf* a, const ShapeTreeLeaf* b) {
        if (a->keyed_ && b->keyed_) {
            if (a->orderKey_ != b->orderKey_) return a->orderKey_ < b->orderKey_;
            return a->shapeIndex_ < b->shapeIndex_;
        }
        return a->compareTo(*b) < 0;
    }

private:
    friend class ShapeLookupTree;
    friend class AreaGrowthShapeTree;

    TreeStorable* object_ = nullptr;
    ShapePtr shape_;
    // The object's order key, taken when the leaf was made.
    std::int64_t orderKey_ = 0;
    int shapeIndex_ = 0;
    bool keyed_ = false;
    TreeShapeKind shapeKind_ = TreeShapeKind::GENERAL;
};

} // namespace marrowick::geometry
