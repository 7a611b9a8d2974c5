/*
 * Keeps a board's items in a list of search trees, the default one at the front and the others
 * built per clearance class on request. Items enter and leave all trees together, with the item's
 * on-board flag as the shared state that guards against double insertion and needless removal.
 * Such changes are passed on to the board and, once recording has started, stored per layer under
 * a rising serial number. A caller keeps the serial it last saw and later asks what has changed
 * since; where the record does not reach back far enough, the answer is that everything changed.
 */
#include "router/board/SearchTreeSet.h"

#include "router/board/BoardContainer.h"
#include "router/board/DiagonalItemTree.h"
#include "router/board/OrthogonalItemTree.h"
#include "router/board/PathTrace.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctilinearBoundingScheme.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace marrowick::board {

namespace {

// Items keep a cache entry per tree; a dropped tree must leave none behind,
// or a tree built later at the same address would find it.
void forgetTreeEntries(const BoardContainer& board, const geometry::ShapeLookupTree& tree) {
    board.forEachItem([&tree](const BoardItemPtr& item) { item->forgetTree(tree); });
}

} // namespace

SearchTreeSet::SearchTreeSet(BoardContainer& board) : board_(&board) {
    // Class 0 asks for no clearance, so the default tree starts with plain shapes. It sits at
    // index 0 from here on, which defaultTree() and the loops that start at index 1 rely on.
    trees_.push_back(std::make_unique<ItemSearchTree>(geometry::OctilinearBoundingScheme::instance(), board, 0));
}

SearchTreeSet::~SearchTreeSet() = default;

bool SearchTreeSet::hasCompensatedTree() const {
    return std::any_of(trees_.begin(), trees_.end(), [](const auto& tree) { return tree->isCompensated(); });
}

// Picks the tree type from the angle rule in force now; trees already built keep their type. With
// uncompensatedTrees set, or an angle rule other than the two named, the general octilinear tree
// is used.
std::unique_ptr<ItemSearchTree> SearchTreeSet::makeTree(int clearanceClass) const {
    const RuleBook& rules = board_->rules();
    if (!rules.uncompensatedTrees()) {
        switch (rules.angleRule()) {
        case AngleRule::ORTHOGONAL_90:
            return std::make_unique<OrthogonalItemTree>(*board_, clearanceClass);
        case AngleRule::DIAGONAL_45:
            return std::make_unique<DiagonalItemTree>(*board_, clearanceClass);
        default:
            break;
        }
    }
    return std::make_unique<ItemSearchTree>(geometry::OctilinearBoundingScheme::instance(), *board_, clearanceClass);
}

// The search includes the default tree, so once that is compensated for class 1, a request for
// class 1 returns it and a request for class 0 builds a tree of its own. The reference survives
// later growth of trees_, because the vector holds pointers, but not the removal of the tree.
ItemSearchTree& SearchTreeSet::treeFor(int clearanceClass) {
    for (const auto& tree : trees_)
        if (tree->compensatedClass() == clearanceClass) return *tree;
    trees_.push_back(makeTree(clearanceClass));
    ItemSearchTree& tree = *trees_.back();
    board_->forEachItem([&tree](const BoardItemPtr& item) {
        // Items off the board are left out: insertItem will put them into every tree, this one
        // included, and would otherwise add them here a second time. No change is noted, since the
        // copper itself stays as it was.
        if (item->isOnBoard()) tree.insertObject(*item);
    });
    tree.regroup();
    return tree;
}

void SearchTreeSet::removeTree(int clearanceClass) {
    if (clearanceClass == defaultTree().compensatedClass()) {
        geometry::Diagnostics::line("search trees: the default tree of class " + std::to_string(clearanceClass) +
                                    " cannot be removed; kept");
        return;
    }
    // The default tree was ruled out above, so the search starts behind it.
    auto found = std::find_if(trees_.begin() + 1, trees_.end(), [clearanceClass](const auto& tree) {
        return tree->compensatedClass() == clearanceClass;
    });
    if (found == trees_.end()) return;
    // Has to come before the erase, which destroys the tree the items are asked to forget.
    forgetTreeEntries(*board_, **found);
    trees_.erase(found);
}

void SearchTreeSet::removeCompensatedTreesOnly() {
    if (trees_.size() == 1) return;
    for (std::size_t i = 1; i < trees_.size(); ++i) forgetTreeEntries(*board_, *trees_[i]);
    trees_.resize(1);
}

void SearchTreeSet::clearCompensatedTrees() {
    removeCompensatedTreesOnly();
    // Only a compensated default tree holds shapes that depend on clearance, so a plain one need
    // not be refilled.
    if (defaultTreeCompensated_) {
        removeAllItems();
        insertAllItems();
    }
}

// The order matters: items leave while the old trees still exist, then the trees are replaced, and
// the item caches are cleared before the new tree is filled. The removal also resets the on-board
// flags, without which insertItem would refuse every item.
void SearchTreeSet::setDefaultTreeCompensated(bool compensated) {
    if (compensated == defaultTreeCompensated_) return;
    removeAllItems();
    trees_.clear();
    trees_.push_back(
        std::make_unique<ItemSearchTree>(geometry::OctilinearBoundingScheme::instance(), *board_, compensated ? 1 : 0));
    defaultTreeCompensated_ = compensated;
    board_->forEachItem([](const BoardItemPtr& item) { item->clearCaches(); });
    insertAllItems();
}

void SearchTreeSet::insertItem(BoardItem& item) {
    if (item.isOnBoard()) {
        geometry::Diagnostics::line("search trees: item " + std::to_string(item.getId()) +
                                    " is in the trees already; not inserted again");
        return;
    }
    for (const auto& tree : trees_) tree->insertObject(item);
    item.setOnBoard(true);
    // In a whole-board pass the board is told once at the end, so the box is needed here only for
    // the record. Recording still goes item by item.
    if (wholeBoard_ && !isRecordingChanges()) return;
    const geometry::AxisBox box = item.boundingBox();
    if (!wholeBoard_) board_->noteCopperChange(item.nets(), box);
    if (isRecordingChanges()) recordChange(item, box);
}

void SearchTreeSet::removeItem(BoardItem& item) {
    if (!item.isOnBoard()) return;
    if (!wholeBoard_ || isRecordingChanges()) {
        const geometry::AxisBox box = item.boundingBox();
        if (isRecordingChanges()) recordChange(item, box);
        if (!wholeBoard_) board_->noteCopperChange(item.nets(), box);
    }
    for (const auto& tree : trees_) {
        // The leaves are looked up through the item, so this must run before its cached shapes are
        // dropped. A tree in which the item has no entries is passed over.
        const std::optional<std::vector<geometry::ShapeTreeLeaf*>> leaves = item.treeEntries(*tree);
        if (leaves) tree->removeLeaves(*leaves);
    }
    item.dropTreeShapeCache();
    item.setOnBoard(false);
}

void SearchTreeSet::updateTraceEntries(PathTrace& trace, int keepFront, int keepBack,
                                       const geometry::AxisBox& before) {
    // A trace off the board has no entries to patch; insertItem will build them all from its
    // current line.
    if (!trace.isOnBoard()) return;
    for (const auto& tree : trees_) tree->updateTraceEntries(trace, keepFront, keepBack);
    // Where the old middle lay is gone: the box before and after, or the
    // whole layer when the box before is not known.
    const geometry::AxisBox box = before.isEmpty() ? before : before.unionWith(trace.boundingBox());
    board_->noteCopperChange(trace.nets(), box);
    if (isRecordingChanges()) recordChange(trace, box);
}

void SearchTreeSet::rebuildAll() {
    removeAllItems();
    board_->forEachItem([](const BoardItemPtr& item) { item->clearCaches(); });
    insertAllItems();
}

// Expects the items to be off the board, as after removeAllItems; one still flagged as on board is
// skipped with a diagnostic line.
void SearchTreeSet::insertAllItems() {
    wholeBoard_ = true;
    board_->forEachItem([this](const BoardItemPtr& item) { insertItem(*item); });
    wholeBoard_ = false;
    // The empty box stands for a change anywhere, reported once for all nets that have items.
    board_->noteCopperChange(board_->netsWithItems(), geometry::AxisBox::EMPTY);
    regroupTrees();
}

void SearchTreeSet::regroupTrees() {
    for (const auto& tree : trees_) tree->regroup();
}

void SearchTreeSet::removeAllItems() {
    wholeBoard_ = true;
    board_->forEachItem([this](const BoardItemPtr& item) { removeItem(*item); });
    wholeBoard_ = false;
    board_->noteCopperChange(board_->netsWithItems(), geometry::AxisBox::EMPTY);
}

void SearchTreeSet::startChangeRecord() {
    if (recordingSince_ != 0) return;
    // Raising the serial first makes the start differ from 0, which means not recording, and from
    // serials handed out earlier. If the first call moves it from 0 to 1, a caller holding 0 is
    // told that everything changed, while one holding 1 gets real answers.
    recordingSince_ = ++changeSerial_;
}

void SearchTreeSet::recordChange(const BoardItem& item, const geometry::AxisBox& box) {
    if (recordingSince_ == 0) return;
    if (item.isCopperArea() || item.firstLayer() < 0) return; // a fill never depends on another area
    // One serial covers the item on all its layers, so a layer's own records can skip numbers.
    ++changeSerial_;
    const int last = item.lastLayer();
    if (static_cast<int>(changes_.size()) <= last) changes_.resize(static_cast<std::size_t>(last) + 1);
    // A pin changes the pour whatever its net: pins of the plane's net sit
    // in rings of their own. So does a keepout, which has no net.
    // An item of several nets is one of each.
    const int net = item.isPin() || item.netCount() != 1 ? -1 : item.getNet(0);
    for (int layer = item.firstLayer(); layer <= last; ++layer) {
        std::deque<ChangeRecord>& records = changes_[static_cast<std::size_t>(layer)];
        // The oldest record makes room for the new one, which keeps each layer at no more than
        // KEPT_CHANGES entries and its serials in rising order.
        if (records.size() == KEPT_CHANGES) records.pop_front();
        records.push_back({changeSerial_, box, net, &item});
    }
}

SearchTreeSet::LayerChanges SearchTreeSet::changesSince(std::uint64_t serial, int layer, const geometry::AxisBox& box,
                                                        int net) const {
    LayerChanges result;
    if (recordingSince_ == 0 || serial < recordingSince_) return {true, true, true, {}};
    // Nothing newer than the serial, or a layer that no recorded item has reached: the empty
    // result means unchanged.
    if (serial >= changeSerial_ || layer < 0 || layer >= static_cast<int>(changes_.size())) return result;
    const std::deque<ChangeRecord>& records = changes_[static_cast<std::size_t>(layer)];
    // Records dropped after the serial: anything may have changed.
    if (records.size() == KEPT_CHANGES && records.front().serial > serial + 1) return {true, true, true, {}};
    // Walks from newest to oldest and can stop at the first record the caller already knows,
    // because serials rise towards the back.
    for (auto it = records.rbegin(); it != records.rend() && it->serial > serial; ++it) {
        // Collected before the box test, since the list covers the whole layer and not just the
        // box.
        result.items.push_back(it->item);
        if (!it->box.isEmpty() && !it->box.overlaps(box)) continue;
        result.any = true;
        if (it->net == net) continue;
        result.foreign = true;
        if (it->box.isEmpty()) {
            result.foreignAnywhere = true;
            result.foreignBoxes.clear();
            // Older records could add nothing to a foreign change that lies anywhere, so the item
            // list stays incomplete in this case.
            break;
        }
        result.foreignBoxes.push_back(it->box);
    }
    return result;
}

bool SearchTreeSet::netChangedSince(std::uint64_t serial, int net) const {
    if (recordingSince_ == 0 || serial < recordingSince_) return true;
    if (serial >= changeSerial_) return false;
    for (const std::deque<ChangeRecord>& records : changes_) {
        // A full layer may have lost records. With a front serial of 5000, a caller at 4999 has
        // missed nothing, but for one at 4998 change 4999 may have been dropped, so the answer is
        // yes.
        if (records.size() == KEPT_CHANGES && records.front().serial > serial + 1) return true;
        for (auto it = records.rbegin(); it != records.rend() && it->serial > serial; ++it)
            if (it->net == net || it->net == -1) return true;
    }
    return false;
}

bool SearchTreeSet::validate(const BoardItem& item) const {
    return std::all_of(trees_.begin(), trees_.end(), [&item](const auto& tree) { return tree->validateEntries(item); });
}

// Checks both directions: each item leaf in a tree must belong to a given item, and each current
// shape of an item must have its leaf. Shapes are compared by bounding box only.
bool SearchTreeSet::holdsExactly(std::span<const BoardItemPtr> items) const {
    std::unordered_set<const BoardItem*> wanted;
    for (const BoardItemPtr& item : items) {
        if (!item->isOnBoard()) return false;
        wanted.insert(item.get());
    }
    for (const auto& tree : trees_) {
        std::unordered_set<const geometry::ShapeTreeLeaf*> held;
        for (const geometry::ShapeTreeLeaf* leaf : tree->allLeaves()) {
            const auto* object = dynamic_cast<const SearchTreeObject*>(leaf->object());
            const BoardItem* item = object ? object->asBoardItem() : nullptr;
            // A leaf whose object is no SearchTreeObject fails the check; a room, which has no
            // board item, is passed over and not counted.
            if (!object || (item && !wanted.contains(item))) return false;
            if (item) held.insert(leaf);
        }
        std::size_t known = 0;
        for (const BoardItemPtr& item : items) {
            const std::optional<std::vector<geometry::ShapeTreeLeaf*>> leaves = item->treeEntries(*tree);
            // The shapes the item has now, not those cached: a leaf must not
            // keep an earlier state of its item.
            const TreeShapes shapes = item->computeTreeShapes(*tree);
            if (!leaves) {
                if (!shapes.empty()) return false;
                continue;
            }
            if (leaves->size() != shapes.size()) return false;
            for (std::size_t i = 0; i < shapes.size(); ++i) {
                const geometry::ShapeTreeLeaf* leaf = (*leaves)[i];
                // A missing shape is fine as long as its leaf is missing too, so that the indexes
                // of both lists stay aligned.
                if (!leaf || !shapes[i]) {
                    if (leaf || shapes[i]) return false;
                    continue;
                }
                if (!held.contains(leaf) || leaf->object() != static_cast<const geometry::TreeStorable*>(item.get()) ||
                    leaf->shapeIndex() != static_cast<int>(i) || !leaf->shape() ||
                    !(leaf->shape()->boundingBox() == shapes[i]->boundingBox()))
                    return false;
                ++known;
            }
        }
        // Catches leaves left behind in the tree: with three held and only two matched through the
        // items, one is unknown to its item.
        if (known != held.size()) return false;
    }
    return true;
}

} // namespace marrowick::board
