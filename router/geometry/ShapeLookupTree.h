#pragma once

#include "router/geometry/ShapeTreeNode.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace marrowick::geometry {

class BoundingScheme;
class TreeStorable;

// Base of the shape trees: stores shapes of arbitrary objects by their
// bounding shape under a fixed scheme (boxes or octagons) and owns its nodes.
// Shapes are kept in groups (the objects say which), each under a root of its
// own, so that a query for one group never walks the others.
//
// Not thread-safe: one thread at a time uses a tree (queries share a walk queue).
// A leaf pointer stays valid until the leaf is removed; removed leaves are
// recycled, so objects must drop their leaf pointers when they leave a tree.
class ShapeLookupTree {
public:
    explicit ShapeLookupTree(const BoundingScheme& scheme);
    virtual ~ShapeLookupTree();
    ShapeLookupTree(const ShapeLookupTree&) = delete;
    ShapeLookupTree& operator=(const ShapeLookupTree&) = delete;

    // Links a prepared leaf into the tree.
    virtual void insert(ShapeTreeLeaf& leaf) = 0;
    // Stores all shapes of an object and hands it its leaves; nothing for an
    // object without shapes.
    void insertObject(TreeStorable& object);
    // Stores one shape; null when the object has no such shape or the shape
    // has no bounds under the scheme.
    ShapeTreeLeaf* insertShape(TreeStorable& object, int index);
    // Removes every leaf of the array; null entries do nothing.
    void removeLeaves(std::span<ShapeTreeLeaf* const> leaves);
    // Unlinks a leaf; null does nothing.
    virtual void remove(ShapeTreeLeaf* leaf) = 0;
    int leafCount() const { return leafCount_; }
    // One diagnostic line: leaf count, mean and maximum depth.
    void printStatistics(std::string_view label) const;
    // All leaves from left to right, group by group.
    std::vector<ShapeTreeLeaf*> allLeaves() const;
    // The leaves under root from left to right, appended.
    static void appendLeaves(const ShapeTreeNode* root, std::vector<ShapeTreeLeaf*>& result);

    const BoundingScheme& boundingScheme() const { return *scheme_; }
    // The bounds are octagons (else boxes).
    bool usesOctagons() const { return octagons_; }
    // The root of group 0 (the only group of objects that do not group
    // their shapes); null when that group is empty.
    const ShapeTreeNode* root() const { return rootOf(0); }
    // The root of a group; null when the group is empty.
    const ShapeTreeNode* rootOf(int group) const {
        return group >= 0 && static_cast<std::size_t>(group) < roots_.size() ? roots_[static_cast<std::size_t>(group)]
                                                                               : nullptr;
    }
    // One more than the highest group that ever had a root.
    int groupCount() const { return static_cast<int>(roots_.size()); }
    // Height of the tallest root: the longest path to a leaf; -1 when empty.
    int height() const;

protected:
    ShapeTreeLeaf* createLeaf(const TreeBounds& bounds, TreeStorable& object, int index, ShapePtr shape);
    ShapeTreeFork* createFork();
    void release(ShapeTreeLeaf* leaf);
    void release(ShapeTreeFork* fork);
    // Every fork is handed out again from the start of the pool, in order;
    // only while no fork is linked into the tree.
    void discardForks();
    TreeBounds unite(const TreeBounds& a, const TreeBounds& b) const { return TreeBounds::unite(a, b, octagons_); }

    // The root slot of a group, made on first use.
    ShapeTreeNode*& rootSlot(int group) {
        const auto index = static_cast<std::size_t>(group);
        if (index >= roots_.size()) roots_.resize(index + 1, nullptr);
        return roots_[index];
    }

    // One root per group; empty groups hold null.
    std::vector<ShapeTreeNode*> roots_;
    int leafCount_ = 0;

private:
    // Fixed-size nodes in blocks, recycled through a free list.
    template <class Node>
    class Pool {
    public:
        Node* take();
        void give(Node* node) { free_.push_back(node); }
        // Every node free again, taken from the first block on.
        void restart();

    private:
        static constexpr std::size_t BLOCK = 1024;
        std::vector<std::unique_ptr<Node[]>> blocks_;
        std::size_t current_ = 0;
        std::size_t next_ = 0;
        std::size_t used_ = BLOCK;
        std::vector<Node*> free_;
    };

    const BoundingScheme* scheme_;
    bool octagons_;
    Pool<ShapeTreeLeaf> leaves_;
    Pool<ShapeTreeFork> forks_;
};

} // namespace marrowick::geometry
