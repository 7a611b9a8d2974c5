/*
 * Turns the shapes of stored objects into tree leaves and manages the memory of the nodes, while
 * linking and unlinking are left to derived classes through insert and remove. insertObject asks
 * the object for its shape count, insertShape bounds one shape under the scheme, fills a pooled
 * leaf and inserts it, and the object then receives its leaves. The pools recycle nodes without
 * clearing them, so a taken node may carry old values until its fields are set again.
 */
#include "router/geometry/ShapeLookupTree.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/BoundingScheme.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/FixedSlopeShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Shape.h"
#include "router/geometry/TreeStorable.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace marrowick::geometry {

TreeShapeKind treeShapeKindOf(const Shape& shape) {
    if (shape.asOctagonBox()) return TreeShapeKind::OCTAGON;
    if (shape.asAxisBox()) return TreeShapeKind::BOX;
    return TreeShapeKind::GENERAL;
}

// ---------------------------------------------------------------------------
// Nodes

int ShapeTreeNode::depth() const {
    int result = 0;
    for (const ShapeTreeFork* p = parent_; p; p = p->parent_) ++result;
    return result;
}

FixedSlopeShapePtr ShapeTreeNode::boundingShape() const {
    // octagon_ is copied from the tree when the node is made, so a node can build the right kind
    // of shape without knowing its tree.
    if (octagon_) return std::make_shared<const OctagonBox>(bounds_.toOctagon());
    return std::make_shared<const AxisBox>(bounds_.toBox());
}

int ShapeTreeLeaf::compareTo(const ShapeTreeLeaf& other) const {
    if (object_ != other.object_) {
        // A leaf without an object sorts before one that has one. Two leaves without objects count
        // as equal here and are ordered by shape index, as are different objects that compare
        // equal.
        if (!object_ || !other.object_) return object_ ? 1 : -1;
        int c = object_->compareTo(*other.object_);
        if (c != 0) return c;
    }
    return shapeIndex_ < other.shapeIndex_ ? -1 : shapeIndex_ > other.shapeIndex_ ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Node pools

template <class Node>
Node* ShapeLookupTree::Pool<Node>::take() {
    // Released nodes are reused first, the latest one first. Otherwise the next slot of the
    // current block is handed out. used_ starts at BLOCK, so the first call on a new pool adds a
    // block, sets current_ to 0 and next_ to 1, and returns slot 0.
    if (!free_.empty()) {
        Node* node = free_.back();
        free_.pop_back();
        return node;
    }
    if (used_ == BLOCK) {
        // After a restart the old blocks are still there, so memory is allocated only when next_
        // has passed all of them.
        if (next_ == blocks_.size()) blocks_.push_back(std::make_unique<Node[]>(BLOCK));
        current_ = next_++;
        used_ = 0;
    }
    // The blocks are separate arrays, so node addresses stay valid when blocks_ itself grows.
    return &blocks_[current_][used_++];
}

template <class Node>
void ShapeLookupTree::Pool<Node>::restart() {
    // The listed nodes will come round again from their blocks; left in the list, they would be
    // handed out twice.
    free_.clear();
    next_ = 0;
    used_ = BLOCK;
}

// ---------------------------------------------------------------------------
// Tree

ShapeLookupTree::ShapeLookupTree(const BoundingScheme& scheme)
    : scheme_(&scheme), octagons_(scheme.boundCount() == 8) {}

ShapeLookupTree::~ShapeLookupTree() = default;

ShapeTreeLeaf* ShapeLookupTree::createLeaf(const TreeBounds& bounds, TreeStorable& object, int index,
                                           ShapePtr shape) {
    ShapeTreeLeaf* leaf = leaves_.take();
    // Must be read before the move in the next statement empties the pointer; a null shape counts
    // as GENERAL.
    leaf->shapeKind_ = shape ? treeShapeKindOf(*shape) : TreeShapeKind::GENERAL;
    leaf->shape_ = std::move(shape);
    leaf->bounds_ = bounds;
    leaf->parent_ = nullptr;
    leaf->height_ = 0;
    leaf->octagon_ = octagons_;
    leaf->object_ = &object;
    leaf->shapeIndex_ = index;
    // The object writes its key into the leaf and the result says whether it has one; without a
    // key, ShapeTreeLeaf::less falls back on compareTo.
    leaf->keyed_ = object.treeOrderKey(leaf->orderKey_);
    // Clamping keeps the group usable as an index into roots_: a group of -1 becomes 0, and one
    // above MAX_GROUP becomes MAX_GROUP.
    leaf->group_ = static_cast<std::uint16_t>(std::clamp(object.treeGroup(index), 0, TreeStorable::MAX_GROUP));
    return leaf;
}

// The bounds and the copied child bounds and flags are not reset here, so a recycled fork holds
// old ones until the tree works them out for its new children.
ShapeTreeFork* ShapeLookupTree::createFork() {
    ShapeTreeFork* fork = forks_.take();
    fork->parent_ = nullptr;
    fork->first_ = nullptr;
    fork->second_ = nullptr;
    fork->height_ = 1;
    fork->group_ = 0;
    fork->octagon_ = octagons_;
    return fork;
}

void ShapeLookupTree::release(ShapeTreeLeaf* leaf) {
    leaf->parent_ = nullptr;
    leaf->object_ = nullptr;
    // Gives up the leaf's share of the shape now, not when the leaf is next reused.
    leaf->shape_.reset();
    leaf->bounds_ = TreeBounds{};
    leaf->group_ = 0;
    leaves_.give(leaf);
}

void ShapeLookupTree::release(ShapeTreeFork* fork) {
    fork->parent_ = nullptr;
    fork->first_ = nullptr;
    fork->second_ = nullptr;
    forks_.give(fork);
}

void ShapeLookupTree::discardForks() { forks_.restart(); }

void ShapeLookupTree::insertObject(TreeStorable& object) {
    int n = object.treeShapeCount(*this);
    if (n < 1) return;
    std::vector<ShapeTreeLeaf*> leaves(static_cast<std::size_t>(n));
    // Entry i belongs to shape i: a shape that cannot be stored leaves a null in its place, which
    // removeLeaves skips.
    for (int i = 0; i < n; ++i) leaves[static_cast<std::size_t>(i)] = insertShape(object, i);
    object.storeTreeEntries(*this, std::move(leaves));
}

ShapeTreeLeaf* ShapeLookupTree::insertShape(TreeStorable& object, int index) {
    ShapePtr shape = object.treeShape(*this, index);
    if (!shape) return nullptr;
    FixedSlopeShapePtr bounds = scheme_->boundsOf(*shape);
    if (!bounds) {
        Diagnostics::line("geometry: shape tree: shape " + std::to_string(index) +
                          " has no bounding shape and is not stored");
        return nullptr;
    }
    TreeBounds b = octagons_ ? TreeBounds::of(bounds->boundingOctagon().normalize())
                             : TreeBounds::of(bounds->boundingBox());
    ShapeTreeLeaf* leaf = createLeaf(b, object, index, std::move(shape));
    insert(*leaf);
    return leaf;
}

void ShapeLookupTree::removeLeaves(std::span<ShapeTreeLeaf* const> leaves) {
    for (ShapeTreeLeaf* leaf : leaves)
        if (leaf) remove(leaf);
}

int ShapeLookupTree::height() const {
    // Starting at -1 keeps an empty tree apart from one whose only node is a leaf of height 0.
    int result = -1;
    for (const ShapeTreeNode* root : roots_)
        if (root) result = std::max(result, static_cast<int>(root->height_));
    return result;
}

std::vector<ShapeTreeLeaf*> ShapeLookupTree::allLeaves() const {
    std::vector<ShapeTreeLeaf*> result;
    result.reserve(static_cast<std::size_t>(leafCount_));
    for (const ShapeTreeNode* root : roots_) appendLeaves(root, result);
    return result;
}

void ShapeLookupTree::appendLeaves(const ShapeTreeNode* root, std::vector<ShapeTreeLeaf*>& result) {
    // Needs no stack, because the parent links lead to the next leaf. For a fork with leaves A and
    // B, A is appended and the walk goes to its sibling B; B is a second child, so the walk climbs
    // to the fork, whose null parent ends the loop. The climb stops at a null parent and not at
    // root, so root must be the top of its tree.
    const ShapeTreeNode* node = root;
    while (node) {
        while (!node->leaf_) node = static_cast<const ShapeTreeFork*>(node)->first_;
        result.push_back(const_cast<ShapeTreeLeaf*>(static_cast<const ShapeTreeLeaf*>(node)));
        // Climb while coming from a second child; then go to the sibling.
        const ShapeTreeFork* parent = node->parent_;
        while (parent && parent->second_ == node) {
            node = parent;
            parent = parent->parent_;
        }
        node = parent ? parent->second_ : nullptr;
    }
}

void ShapeLookupTree::printStatistics(std::string_view label) const {
    std::vector<ShapeTreeLeaf*> leaves = allLeaves();
    if (leaves.empty()) {
        Diagnostics::line("shape tree: no leaves, " + std::string(label));
        return;
    }
    long long sum = 0;
    int maximum = 0;
    for (const ShapeTreeLeaf* leaf : leaves) {
        int d = leaf->depth();
        sum += d;
        maximum = std::max(maximum, d);
    }
    double n = static_cast<double>(leaves.size());
    auto rounded = [](double v) { return static_cast<long long>(std::floor(v + 0.5)); };
    // The logarithm is the natural one, printed for comparison with the mean depth: 1000 leaves
    // give 6.9, shown as 7.
    Diagnostics::line("shape tree: " + std::to_string(leaves.size()) + " leaves, log " +
                      std::to_string(rounded(std::log(n))) + ", mean depth " +
                      std::to_string(rounded(static_cast<double>(sum) / n)) + ", maximum depth " +
                      std::to_string(maximum) + ", " + std::string(label));
}

} // namespace marrowick::geometry
