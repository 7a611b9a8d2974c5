#include "router/geometry/AreaGrowthShapeTree.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/FixedSlopeShape.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <cstdint>

namespace marrowick::geometry {

AreaGrowthShapeTree::AreaGrowthShapeTree(const BoundingScheme& scheme)
    : ShapeLookupTree(scheme) {
    walkQueue_.reserve(QUEUE_CAPACITY);
}

ShapeTreeLeaf* AreaGrowthShapeTree::findLeafToSplit(ShapeTreeNode* start, const TreeBounds& bounds) const {
    const bool octagon = usesOctagons();
    ShapeTreeNode* node = start;
    while (node && !node->isLeaf()) {
        auto* fork = static_cast<ShapeTreeFork*>(node);
        const TreeBounds& first = fork->childBounds_[0];
        const TreeBounds& second = fork->childBounds_[1];
        const TreeBounds withFirst = unite(bounds, first);
        const TreeBounds withSecond = unite(bounds, second);
        // Exact: the doubled areas are integers.
        const __int128 growthFirst = withFirst.twiceArea(octagon) - first.twiceArea(octagon);
        const __int128 growthSecond = withSecond.twiceArea(octagon) - second.twiceArea(octagon);
        bool takeFirst;
        if (growthFirst < growthSecond) {
            takeFirst = true;
        } else if (growthFirst == growthSecond) {
            // Shapes without area grow nothing in area: keep them together by
            // their extent.
            takeFirst = withFirst.margin(octagon) - first.margin(octagon) <=
                        withSecond.margin(octagon) - second.margin(octagon);
        } else {
            takeFirst = false;
        }
        node = takeFirst ? fork->first_ : fork->second_;
    }
    return static_cast<ShapeTreeLeaf*>(node);
}

void AreaGrowthShapeTree::replaceChild(ShapeTreeFork* parent, ShapeTreeNode* oldChild, ShapeTreeNode* newChild) {
    if (!parent) {
        rootSlot(oldChild->group_) = newChild;
    } else if (parent->first_ == oldChild) {
        parent->first_ = newChild;
    } else {
        parent->second_ = newChild;
    }
    newChild->parent_ = parent;
}

void AreaGrowthShapeTree::insert(ShapeTreeLeaf& leaf) {
    ++changes_;
    ++leafCount_;
    leaf.parent_ = nullptr;
    leaf.height_ = 0;
    ShapeTreeNode*& root = rootSlot(leaf.group_);
    if (!root) {
        root = &leaf;
        return;
    }
    ShapeTreeLeaf* target = findLeafToSplit(root, leaf.bounds_);
    ShapeTreeFork* fork = createFork();
    fork->group_ = leaf.group_;
    replaceChild(target->parent_, target, fork);
    fork->first_ = target;
    fork->second_ = &leaf;
    target->parent_ = fork;
    leaf.parent_ = fork;
    update(fork);
    refit(fork->parent_, fork);
}

void AreaGrowthShapeTree::remove(ShapeTreeLeaf* leaf) {
    if (!leaf) return;
    ++changes_;
    if (!leaf->object_) {
        Diagnostics::line("geometry: shape tree: removing a leaf that is not in a tree");
        return;
    }
    ShapeTreeFork* parent = leaf->parent_;
    if (!parent) {
        if (rootOf(leaf->group_) != leaf) {
            Diagnostics::line("geometry: shape tree: removing a leaf without parent that is not the root");
            return;
        }
        rootSlot(leaf->group_) = nullptr;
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
    refit(grand, sibling);
}

void AreaGrowthShapeTree::update(ShapeTreeFork* fork) const {
    fork->height_ = static_cast<std::int16_t>(1 + std::max(fork->first_->height_, fork->second_->height_));
    fork->childBounds_ = {fork->first_->bounds_, fork->second_->bounds_};
    fork->childIsLeaf_ = {fork->first_->leaf_, fork->second_->leaf_};
    fork->bounds_ = unite(fork->childBounds_[0], fork->childBounds_[1]);
}

void AreaGrowthShapeTree::refit(ShapeTreeFork* node, const ShapeTreeNode* from) {
    while (node) {
        const TreeBounds bounds = node->bounds_;
        const std::int16_t height = node->height_;
        update(node);
        if (from && !from->isLeaf()) swapForArea(node, static_cast<const ShapeTreeFork*>(from));
        ShapeTreeFork* top = balance(node);
        // A fork that kept its place, bounds and height changes nothing in
        // the forks above it (they keep copies of its bounds only).
        if (top == node && node->bounds_ == bounds && node->height_ == height) return;
        from = top;
        node = top->parent_;
    }
}

namespace {

// Twice the area as TreeBounds::twiceArea works it out, in doubles: a swap
// only asks which area is smaller, and it runs on every level an insertion
// or removal climbs.
double roughTwiceArea(const TreeBounds& t, bool octagon) {
    using B = TreeBounds;
    const auto& b = t.b;
    const std::int64_t minX = b[B::MIN_X], minY = b[B::MIN_Y], maxX = b[B::MAX_X], maxY = b[B::MAX_Y];
    if (maxX < minX || maxY < minY) return 0.0;
    const double box = 2.0 * static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY);
    if (!octagon) return box;
    const auto corner = [](std::int64_t cut) { return static_cast<double>(cut) * static_cast<double>(cut); };
    return box - corner(b[B::MIN_SUM] - (minX + minY)) - corner((maxX - minY) - b[B::MAX_DIFF]) -
           corner((maxX + maxY) - b[B::MAX_SUM]) - corner(b[B::MIN_DIFF] - (minX - maxY));
}

} // namespace

// Swaps the child of a that the climb did not come from with a grandchild
// under the one it came from (from, just read, so the test loads no other
// fork) where that shrinks from's area most: descent by least growth leaves
// forks whose children overlap widely, and a query walks every fork it
// overlaps. a keeps its leaves, so its bounds stay.
void AreaGrowthShapeTree::swapForArea(ShapeTreeFork* a, const ShapeTreeFork* from) {
    const bool octagon = usesOctagons();
    const int side = a->first_ == from ? 1 : 0;
    const TreeBounds& moved = a->childBounds_[static_cast<std::size_t>(side)];
    const double area = roughTwiceArea(a->childBounds_[static_cast<std::size_t>(1 - side)], octagon);
    double bestGain = 0.0;
    int bestGrandchild = -1;
    for (int k = 0; k < 2; ++k) {
        // Grandchild k goes up, moved takes its place beside the other.
        const TreeBounds& stays = from->childBounds_[static_cast<std::size_t>(1 - k)];
        const double gain = area - roughTwiceArea(unite(moved, stays), octagon);
        if (gain > bestGain) {
            bestGain = gain;
            bestGrandchild = k;
        }
    }
    if (bestGrandchild < 0) return;
    ShapeTreeNode*& movedSlot = side == 0 ? a->first_ : a->second_;
    auto* other = static_cast<ShapeTreeFork*>(side == 0 ? a->second_ : a->first_);
    ShapeTreeNode*& upSlot = bestGrandchild == 0 ? other->first_ : other->second_;
    ShapeTreeNode* movedNode = movedSlot;
    ShapeTreeNode* up = upSlot;
    movedSlot = up;
    up->parent_ = a;
    upSlot = movedNode;
    movedNode->parent_ = other;
    update(other);
    update(a);
}

// Lifts the taller grandchild when one child is two levels taller than the
// other; returns the fork now at a's place.
ShapeTreeFork* AreaGrowthShapeTree::balance(ShapeTreeFork* a) {
    if (a->height_ < 2) return a;
    const int difference = a->second_->height_ - a->first_->height_;
    if (difference > MAX_IMBALANCE) return lift(a, true);
    if (difference < -MAX_IMBALANCE) return lift(a, false);
    return a;
}

// The taller child of a (its second when fromSecond) takes a's place; a keeps
// its other child and takes the lower grandchild.
ShapeTreeFork* AreaGrowthShapeTree::lift(ShapeTreeFork* a, bool fromSecond) {
    auto* up = static_cast<ShapeTreeFork*>(fromSecond ? a->second_ : a->first_);
    ShapeTreeNode* keep = up->first_->height_ > up->second_->height_ ? up->first_ : up->second_;
    ShapeTreeNode* move = keep == up->first_ ? up->second_ : up->first_;
    replaceChild(a->parent_, a, up);
    up->first_ = a;
    up->second_ = keep;
    a->parent_ = up;
    (fromSecond ? a->second_ : a->first_) = move;
    move->parent_ = a;
    update(a);
    update(up);
    return up;
}

// A leaf with its centre (doubled, so that it stays integral) and its place
// in the old tree, which decides between equal centres.
struct AreaGrowthShapeTree::PlacedLeaf {
    std::int64_t x;
    std::int64_t y;
    std::size_t order;
    ShapeTreeLeaf* leaf;
};

void AreaGrowthShapeTree::regroup() {
    if (leafCount_ < 3) return;
    ++changes_;
    std::vector<std::vector<PlacedLeaf>> groups(roots_.size());
    std::vector<ShapeTreeLeaf*> leaves;
    for (std::size_t g = 0; g < roots_.size(); ++g) {
        leaves.clear();
        appendLeaves(roots_[g], leaves);
        std::vector<PlacedLeaf>& placed = groups[g];
        placed.reserve(leaves.size());
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            const TreeBounds& b = leaves[i]->bounds_;
            placed.push_back({std::int64_t{b.b[TreeBounds::MIN_X]} + b.b[TreeBounds::MAX_X],
                              std::int64_t{b.b[TreeBounds::MIN_Y]} + b.b[TreeBounds::MAX_Y], i, leaves[i]});
        }
    }
    discardForks();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::vector<PlacedLeaf>& placed = groups[g];
        roots_[g] = placed.empty() ? nullptr
                                   : buildGroup(placed.data(), placed.data() + placed.size(), nullptr,
                                                static_cast<std::uint16_t>(g));
    }
}

// Halves the leaves at the median centre along the wider extent of the
// centres, recursively; each fork is taken before its children, so that
// forks near each other in the tree lie near each other in memory.
ShapeTreeNode* AreaGrowthShapeTree::buildGroup(PlacedLeaf* begin, PlacedLeaf* end, ShapeTreeFork* parent,
                                               std::uint16_t group) {
    if (end - begin == 1) {
        ShapeTreeLeaf* leaf = begin->leaf;
        leaf->parent_ = parent;
        leaf->height_ = 0;
        return leaf;
    }
    std::int64_t minX = begin->x, maxX = begin->x, minY = begin->y, maxY = begin->y;
    for (const PlacedLeaf* p = begin + 1; p != end; ++p) {
        minX = std::min(minX, p->x);
        maxX = std::max(maxX, p->x);
        minY = std::min(minY, p->y);
        maxY = std::max(maxY, p->y);
    }
    PlacedLeaf* middle = begin + (end - begin) / 2;
    if (maxX - minX >= maxY - minY) {
        std::nth_element(begin, middle, end, [](const PlacedLeaf& a, const PlacedLeaf& b) {
            return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.order < b.order;
        });
    } else {
        std::nth_element(begin, middle, end, [](const PlacedLeaf& a, const PlacedLeaf& b) {
            return a.y != b.y ? a.y < b.y : a.x != b.x ? a.x < b.x : a.order < b.order;
        });
    }
    ShapeTreeFork* fork = createFork();
    fork->parent_ = parent;
    fork->group_ = group;
    fork->first_ = buildGroup(begin, middle, fork, group);
    fork->second_ = buildGroup(middle, end, fork, group);
    update(fork);
    return fork;
}

std::vector<ShapeTreeLeaf*> AreaGrowthShapeTree::overlappingLeaves(const FixedSlopeShape& query) {
    std::vector<ShapeTreeLeaf*> result;
    overlappingLeaves(query, result);
    return result;
}

void AreaGrowthShapeTree::overlappingLeaves(const FixedSlopeShape& query, std::vector<ShapeTreeLeaf*>& result) {
    overlappingLeaves(TreeBounds::of(query.boundingOctagon()), result);
}

void AreaGrowthShapeTree::overlappingLeaves(const TreeBounds& query, std::vector<ShapeTreeLeaf*>& result,
                                            LeafOrder order) {
    collectInGroups(query, {}, true, result);
    if (order == LeafOrder::SORTED) sortLeaves(result);
}

void AreaGrowthShapeTree::overlappingLeavesInGroup(const TreeBounds& query, int group,
                                                   std::vector<ShapeTreeLeaf*>& result, LeafOrder order) {
    collectInGroups(query, std::span<const int>(&group, 1), false, result);
    if (order == LeafOrder::SORTED) sortLeaves(result);
}

void AreaGrowthShapeTree::overlappingLeavesInGroups(const TreeBounds& query, std::span<const int> groups,
                                                    std::vector<ShapeTreeLeaf*>& result, LeafOrder order) {
    collectInGroups(query, groups, false, result);
    if (order == LeafOrder::SORTED) sortLeaves(result);
}

void AreaGrowthShapeTree::collectInGroups(const TreeBounds& query, std::span<const int> groups, bool allGroups,
                                          std::vector<ShapeTreeLeaf*>& result) {
    result.clear();
    const bool sameGroups =
        allGroups ? memoAllGroups_
                  : !memoAllGroups_ && groups.size() == memoGroupCount_ &&
                        std::equal(groups.begin(), groups.end(), memoGroups_.begin());
    if (memoValid_ && memoChanges_ == changes_ && sameGroups && memoBounds_.contains(query)) {
        // The walk of the smaller query would visit a subset of the forks
        // in the same order: its leaves are the memo's that overlap, in the
        // memo's order. The memo stays: it covers more.
        for (std::size_t i = 0; i < memoCount_; ++i) {
            if (memoLeaves_[i].bounds.overlaps(query)) result.push_back(memoLeaves_[i].leaf);
        }
        return;
    }
    memoCount_ = 0;
    if (allGroups) {
        for (const ShapeTreeNode* root : roots_) collectOverlapping(root, query, result);
    } else {
        for (const int group : groups) collectOverlapping(rootOf(group), query, result);
    }
    memoValid_ = memoCount_ <= MEMO_CAPACITY && groups.size() <= MEMO_GROUPS;
    if (!memoValid_) return;
    memoChanges_ = changes_;
    memoAllGroups_ = allGroups;
    memoGroupCount_ = groups.size();
    std::copy(groups.begin(), groups.end(), memoGroups_.begin());
    memoBounds_ = query;
}

void AreaGrowthShapeTree::collectOverlapping(const ShapeTreeNode* root, const TreeBounds& query,
                                             std::vector<ShapeTreeLeaf*>& result) {
    if (!root || !root->bounds_.overlaps(query)) return;
    if (root->isLeaf()) {
        auto* leaf = const_cast<ShapeTreeLeaf*>(static_cast<const ShapeTreeLeaf*>(root));
        result.push_back(leaf);
        note(leaf, root->bounds_);
        return;
    }
    // Only forks go in the queue, each tested already; their children are
    // tested by the copies of their bounds in the fork. First in, first out:
    // a fork is read only after every fork queued before it, by which time
    // the prefetch issued when it was queued has loaded it (taken last in,
    // first out, most forks were read right after being queued and the walk
    // waited for memory at nearly every one). The order of the leaves found
    // is no concern here: callers sort them.
    walkQueue_.clear();
    walkQueue_.push_back(static_cast<const ShapeTreeFork*>(root));
    for (std::size_t head = 0; head < walkQueue_.size(); ++head) {
        const ShapeTreeFork* fork = walkQueue_[head];
        const bool meets[2] = {fork->childBounds_[0].overlaps(query), fork->childBounds_[1].overlaps(query)};
        for (std::size_t i = 0; i < 2; ++i) {
            if (!meets[i]) continue;
            ShapeTreeNode* child = i == 0 ? fork->first_ : fork->second_;
            if (fork->childIsLeaf_[i]) {
                auto* leaf = static_cast<ShapeTreeLeaf*>(child);
                // The caller reads every leaf found (object, shape, order
                // key): start loading both its lines now.
                __builtin_prefetch(leaf);
                __builtin_prefetch(reinterpret_cast<const char*>(leaf) + sizeof(ShapeTreeLeaf) - 1);
                result.push_back(leaf);
                note(leaf, fork->childBounds_[i]);
            } else {
                // The fork is read when its turn comes: start loading both
                // its lines now.
                __builtin_prefetch(child);
                __builtin_prefetch(&static_cast<const ShapeTreeFork*>(child)->childBounds_);
                walkQueue_.push_back(static_cast<const ShapeTreeFork*>(child));
            }
        }
    }
}

namespace {

// A leaf with its order copied next to it: the sort compares these without
// reaching into the leaves, which lie all over the heap.
struct KeyedLeaf {
    std::int64_t key;
    int shapeIndex;
    ShapeTreeLeaf* leaf;
};

} // namespace

void AreaGrowthShapeTree::sortLeaves(std::vector<ShapeTreeLeaf*>& leaves) {
    if (leaves.size() < 2) return;
    // One buffer per thread, kept between queries.
    thread_local std::vector<KeyedLeaf> keyed;
    keyed.clear();
    for (ShapeTreeLeaf* leaf : leaves) {
        if (!leaf->keyed_) {
            std::sort(leaves.begin(), leaves.end(), ShapeTreeLeaf::less);
            return;
        }
        keyed.push_back({leaf->orderKey_, leaf->shapeIndex_, leaf});
    }
    // The order of ShapeTreeLeaf::less for leaves that all have keys.
    std::sort(keyed.begin(), keyed.end(), [](const KeyedLeaf& a, const KeyedLeaf& b) {
        return a.key != b.key ? a.key < b.key : a.shapeIndex < b.shapeIndex;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) leaves[i] = keyed[i].leaf;
}

} // namespace marrowick::geometry
