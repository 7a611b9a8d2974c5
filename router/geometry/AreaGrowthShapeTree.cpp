#include "router/geometry/AreaGrowthShapeTree.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/FixedSlopeShape.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>

namespace marrowick::geometry {

AreaGrowthShapeTree::AreaGrowthShapeTree(const BoundingScheme& scheme)
    : ShapeLookupTree(scheme), nodeStack_(STACK_CAPACITY) {}

ShapeTreeLeaf* AreaGrowthShapeTree::findLeafToSplit(ShapeTreeNode* start, const TreeBounds& bounds) const {
    const bool octagon = usesOctagons();
    ShapeTreeNode* node = start;
    while (node && !node->isLeaf()) {
        auto* fork = static_cast<ShapeTreeFork*>(node);
        const TreeBounds& first = fork->first_->bounds_;
        const TreeBounds& second = fork->second_->bounds_;
        const TreeBounds withFirst = unite(bounds, first);
        const TreeBounds withSecond = unite(bounds, second);
        const double growthFirst = withFirst.area(octagon) - first.area(octagon);
        const double growthSecond = withSecond.area(octagon) - second.area(octagon);
        bool takeFirst;
        if (growthFirst < growthSecond) {
            takeFirst = true;
        } else if (growthFirst == growthSecond) {
            // Shapes without area grow nothing in area: keep them together by
            // their extent.
            takeFirst = withFirst.margin(octagon) - first.margin(octagon) <=
                        withSecond.margin(octagon) - second.margin(octagon);
        } else {
            takeFirst = false; // larger, or not a number
        }
        node = takeFirst ? fork->first_ : fork->second_;
    }
    return static_cast<ShapeTreeLeaf*>(node);
}

void AreaGrowthShapeTree::replaceChild(ShapeTreeFork* parent, ShapeTreeNode* oldChild, ShapeTreeNode* newChild) {
    if (!parent) {
        root_ = newChild;
    } else if (parent->first_ == oldChild) {
        parent->first_ = newChild;
    } else {
        parent->second_ = newChild;
    }
    newChild->parent_ = parent;
}

void AreaGrowthShapeTree::insert(ShapeTreeLeaf& leaf) {
    ++leafCount_;
    leaf.parent_ = nullptr;
    leaf.height_ = 0;
    if (!root_) {
        root_ = &leaf;
        return;
    }
    ShapeTreeLeaf* target = findLeafToSplit(root_, leaf.bounds_);
    ShapeTreeFork* fork = createFork();
    replaceChild(target->parent_, target, fork);
    fork->first_ = target;
    fork->second_ = &leaf;
    target->parent_ = fork;
    leaf.parent_ = fork;
    fork->bounds_ = unite(leaf.bounds_, target->bounds_);
    fork->height_ = 1;
    refit(fork->parent_);
}

void AreaGrowthShapeTree::remove(ShapeTreeLeaf* leaf) {
    if (!leaf) return;
    if (!leaf->object_) {
        Diagnostics::line("geometry: shape tree: removing a leaf that is not in a tree");
        return;
    }
    ShapeTreeFork* parent = leaf->parent_;
    if (!parent) {
        if (root_ != leaf) {
            Diagnostics::line("geometry: shape tree: removing a leaf without parent that is not the root");
            return;
        }
        root_ = nullptr;
        --leafCount_;
        release(leaf);
        return;
    }
    if (parent->first_ != leaf && parent->second_ != leaf) {
        Diagnostics::line("geometry: shape tree inconsistent: a leaf is not a child of its parent");
        return;
    }
    ShapeTreeFork* grand = parent->parent_;
    if (grand && grand->first_ != parent && grand->second_ != parent) {
        Diagnostics::line("geometry: shape tree inconsistent: a fork is not a child of its parent");
        return;
    }
    ShapeTreeNode* sibling = parent->first_ == leaf ? parent->second_ : parent->first_;
    replaceChild(grand, parent, sibling);
    --leafCount_;
    release(parent);
    release(leaf);
    refit(grand);
}

void AreaGrowthShapeTree::refit(ShapeTreeFork* node) {
    while (node) {
        node = balance(node);
        node->height_ = 1 + std::max(node->first_->height_, node->second_->height_);
        node->bounds_ = unite(node->first_->bounds_, node->second_->bounds_);
        node = node->parent_;
    }
}

// Lifts the taller grandchild when one child is two levels taller than the
// other; returns the fork now at a's place.
ShapeTreeFork* AreaGrowthShapeTree::balance(ShapeTreeFork* a) {
    if (a->height_ < 2) return a;
    ShapeTreeNode* b = a->first_;
    ShapeTreeNode* c = a->second_;
    const int difference = c->height_ - b->height_;
    if (difference > 1) {
        auto* up = static_cast<ShapeTreeFork*>(c);
        ShapeTreeNode* f = up->first_;
        ShapeTreeNode* g = up->second_;
        replaceChild(a->parent_, a, up);
        up->first_ = a;
        a->parent_ = up;
        ShapeTreeNode* keep = f->height_ > g->height_ ? f : g;
        ShapeTreeNode* move = keep == f ? g : f;
        up->second_ = keep;
        a->second_ = move;
        move->parent_ = a;
        a->bounds_ = unite(b->bounds_, move->bounds_);
        a->height_ = 1 + std::max(b->height_, move->height_);
        up->bounds_ = unite(a->bounds_, keep->bounds_);
        up->height_ = 1 + std::max(a->height_, keep->height_);
        return up;
    }
    if (difference < -1) {
        auto* up = static_cast<ShapeTreeFork*>(b);
        ShapeTreeNode* d = up->first_;
        ShapeTreeNode* e = up->second_;
        replaceChild(a->parent_, a, up);
        up->first_ = a;
        a->parent_ = up;
        ShapeTreeNode* keep = d->height_ > e->height_ ? d : e;
        ShapeTreeNode* move = keep == d ? e : d;
        up->second_ = keep;
        a->first_ = move;
        move->parent_ = a;
        a->bounds_ = unite(c->bounds_, move->bounds_);
        a->height_ = 1 + std::max(c->height_, move->height_);
        up->bounds_ = unite(a->bounds_, keep->bounds_);
        up->height_ = 1 + std::max(a->height_, keep->height_);
        return up;
    }
    return a;
}

std::vector<ShapeTreeLeaf*> AreaGrowthShapeTree::overlappingLeaves(const FixedSlopeShape& query) {
    std::vector<ShapeTreeLeaf*> result;
    overlappingLeaves(query, result);
    return result;
}

void AreaGrowthShapeTree::overlappingLeaves(const FixedSlopeShape& query, std::vector<ShapeTreeLeaf*>& result) {
    overlappingLeaves(TreeBounds::of(query.boundingOctagon()), result);
}

void AreaGrowthShapeTree::overlappingLeaves(const TreeBounds& query, std::vector<ShapeTreeLeaf*>& result) {
    result.clear();
    if (!root_) return;
    nodeStack_.reset();
    nodeStack_.push(root_);
    while (const ShapeTreeNode* node = nodeStack_.pop()) {
        if (!node->bounds_.overlaps(query)) continue;
        if (node->isLeaf()) {
            result.push_back(const_cast<ShapeTreeLeaf*>(static_cast<const ShapeTreeLeaf*>(node)));
        } else {
            const auto* fork = static_cast<const ShapeTreeFork*>(node);
            nodeStack_.push(fork->first_);
            nodeStack_.push(fork->second_);
        }
    }
    std::sort(result.begin(), result.end(), ShapeTreeLeaf::less);
}

} // namespace marrowick::geometry
