/*
 * Keeps an item's nets, lock level, clearance class and id in step with its board, and caches its
 * shapes and leaves per search tree. A change of nets or lock on the board is reported to the
 * board, while a move, or a class change that alters stored shapes, takes the item out of the
 * trees and back in. Shapes are computed on first request and kept until the caches are cleared.
 * One non-recursive mutex guards both the shape cache and the routing data: the methods that touch
 * them lock it themselves, whereas findEntry and noteConnectionCacheLocked expect it to be held
 * already.
 */
#include "router/board/BoardItem.h"

#include "router/board/BoardContainer.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace marrowick::board {

using geometry::Diagnostics;

// Higher ids come first. Two distinct objects with the same id, such as an item and its clone,
// count as equivalent, so a set with this order keeps just one of them.
bool ItemOrder::operator()(const BoardItemPtr& a, const BoardItemPtr& b) const { return a->getId() > b->getId(); }

BoardItem::BoardItem(std::span<const int> nets, int clearanceClass, int id, int componentNo, LockLevel lockLevel,
                     BoardContainer* board)
    : clearanceClass_(clearanceClass), board_(board), nets_(nets.begin(), nets.end()), lockLevel_(lockLevel),
      componentNo_(componentNo), id_(takeId(id, board)) {}

// The board pointer is copied but onBoard_ starts false, so changes to the copy go unreported
// until it enters the trees. The enable_shared_from_this base is built afresh because the copy
// gets an owner of its own.
BoardItem::BoardItem(const BoardItem& other, int id)
    : SearchTreeObject(other), InfoPrintable(other), std::enable_shared_from_this<BoardItem>(),
      clearanceClass_(other.clearanceClass_), board_(other.board_), nets_(other.nets_),
      lockLevel_(other.lockLevel_), componentNo_(other.componentNo_), id_(takeId(id, other.board_)) {}

BoardItem::~BoardItem() = default;

// A positive id is taken as given, with no check that it is unused; this is how clone keeps the id
// of its source.
int BoardItem::takeId(int id, BoardContainer* board) {
    if (id > 0) return id;
    if (board) return board->designContext().idSource().nextId();
    Diagnostics::line("board item: no board to take an id from; the item keeps id 0");
    return 0;
}

void BoardItem::setLockLevel(LockLevel level) {
    lockLevel_ = level;
    // Stamped after the new level is stored, so that the board sees the item with its new lock.
    if (board_ && onBoard_) board_->stampNets(nets());
}

int BoardItem::compareTo(const geometry::TreeStorable& other) const {
    const auto* item = dynamic_cast<const BoardItem*>(&other);
    // dynamic_cast yields null for a storable that is not a board item, and the 1 puts such
    // objects on a fixed side of all items.
    return item ? compareTo(*item) : 1;
}

bool BoardItem::isKeepoutFamily() const {
    switch (type()) {
    case ItemType::KEEPOUT:
    case ItemType::VIA_KEEPOUT:
    case ItemType::PLACEMENT_KEEPOUT:
    case ItemType::COPPER_AREA: return true;
    default: return false;
    }
}

// shared_from_this throws std::bad_weak_ptr while no shared pointer owns the item, so this must
// not be called from a constructor. The cast is needed because a const method gets a pointer to
// const.
BoardItemPtr BoardItem::sharedItem() const { return std::const_pointer_cast<BoardItem>(shared_from_this()); }

ComponentPtr BoardItem::getComponent() const {
    if (componentNo_ <= 0 || !board_) return nullptr;
    return board_->components().get(componentNo_);
}

void BoardItem::releaseLock() {
    // Goes through setLockLevel rather than writing the field, so that the nets are stamped here
    // too.
    if (lockLevel_ != LockLevel::SYSTEM_LOCKED) setLockLevel(LockLevel::NOT_LOCKED);
}

// ---- nets

int BoardItem::getNet(int i) const {
    if (i < 0 || i >= netCount())
        throw std::out_of_range("board item " + std::to_string(id_) + ": net index " + std::to_string(i) +
                                " outside 0.." + std::to_string(netCount() - 1));
    return nets_[static_cast<std::size_t>(i)];
}

bool BoardItem::containsNet(int net) const {
    // Zero and negative numbers are refused before the search, so even a stored 0 is not reported
    // as carried.
    return net > 0 && std::find(nets_.begin(), nets_.end(), net) != nets_.end();
}

bool BoardItem::sharesNet(std::span<const int> nets) const {
    for (int a : nets_)
        for (int b : nets)
            if (a == b) return true;
    return false;
}

bool BoardItem::hasSameNets(std::span<const int> nets) const {
    if (nets.size() != nets_.size()) return false;
    // Order does not count: {3, 5} matches {5, 3}.
    return std::all_of(nets.begin(), nets.end(), [this](int net) { return containsNet(net); });
}

bool BoardItem::hasValidNets() const {
    return std::all_of(nets_.begin(), nets_.end(), [](int net) { return net >= 1 && net <= MAX_NET; });
}

void BoardItem::assignNet(int net) {
    if (net <= 0 || net > MAX_NET) return;
    if (board_) {
        // With 12 nets in the table, 12 is accepted and 13 is refused. Without a board only the
        // range up to MAX_NET is checked.
        if (board_->rules().netTable().count() < net) {
            Diagnostics::line("board item " + std::to_string(id_) + ": net " + std::to_string(net) +
                              " is not in the net table; not assigned");
            return;
        }
        // Has to come before nets_ is touched, since the undo store needs the state before the
        // change.
        if (onBoard_) board_->itemStore().saveForChange(*this);
    }
    // The old nets are copied because the board is told after the change: it gets them as an
    // argument and can read the new ones from the item.
    const NetNumbers before = nets_;
    if (nets_.empty()) {
        nets_.push_back(net);
    } else {
        if (nets_.size() > 1)
            Diagnostics::line("board item " + std::to_string(id_) +
                              ": item with several nets gets a new first net only");
        // Later entries stay: assigning 3 to an item with {5, 8} gives {3, 8}.
        nets_[0] = net;
    }
    if (board_ && onBoard_) board_->onNetsChanged(*this, std::span<const int>(before.data(), before.size()));
}

bool BoardItem::removeNet(int net) {
    auto last = std::find(nets_.rbegin(), nets_.rend(), net);
    if (last == nets_.rend()) return false;
    const NetNumbers before = nets_;
    // A reverse iterator's base() lies one element behind the one it refers to, hence the step
    // with std::next. For {4, 7, 4} and net 4, last refers to index 2, next(last).base() is index
    // 2 as well, and {4, 7} remains.
    nets_.erase(std::next(last).base());
    if (board_ && onBoard_) board_->onNetsChanged(*this, std::span<const int>(before.data(), before.size()));
    return true;
}

// ---- clearance class

namespace {

// The class is in the board's clearance table (without board: not negative).
bool classInRange(const BoardContainer* board, int cls) {
    if (cls < 0) return false;
    // With 4 classes in the table, 0 to 3 are valid.
    return !board || cls < board->rules().clearanceTable().classCount();
}

} // namespace

void BoardItem::setClearanceClassRaw(int cls) {
    if (!classInRange(board_, cls)) {
        Diagnostics::line("board item " + std::to_string(id_) + ": clearance class " + std::to_string(cls) +
                          " outside the clearance table; unchanged");
        return;
    }
    clearanceClass_ = cls;
}

void BoardItem::setClearanceClass(int cls) {
    if (!classInRange(board_, cls)) {
        Diagnostics::line("board item " + std::to_string(id_) + ": clearance class " + std::to_string(cls) +
                          " outside the clearance table; unchanged");
        return;
    }
    clearanceClass_ = cls;
    // Shapes cached for the old class must go before the trees ask for them again. The leaves
    // stay, as clearCaches keeps them.
    clearCaches();
    // Every compensated tree holds shapes grown for the item's class, not only
    // a compensated default tree.
    if (board_ && board_->searchTrees().hasCompensatedTree()) reinsertIntoTrees();
}

void BoardItem::reinsertIntoTrees() {
    if (!board_ || !onBoard_) return;
    SearchTreeSet& trees = board_->searchTrees();
    board_->onItemChanged(*this);
    trees.removeItem(*this);
    trees.insertItem(*this);
    board_->onItemChanged(*this);
}

// ---- layers

int BoardItem::firstCommonLayer(const BoardItem& other) const {
    // The common range runs from the higher first layer to the lower last layer. Ranges 0..3 and
    // 2..5 give 2..3; ranges 0..1 and 2..3 give first 2 and last 1, which means no common layer.
    const int first = std::max(firstLayer(), other.firstLayer());
    const int last = std::min(lastLayer(), other.lastLayer());
    return first <= last ? first : -1;
}

int BoardItem::lastCommonLayer(const BoardItem& other) const {
    const int first = std::max(firstLayer(), other.firstLayer());
    const int last = std::min(lastLayer(), other.lastLayer());
    return last >= first ? last : -1;
}

bool BoardItem::sharesLayer(const BoardItem& other) const {
    return std::max(firstLayer(), other.firstLayer()) <= std::min(lastLayer(), other.lastLayer());
}

// ---- geometry on the board

void BoardItem::translateBy(geometry::IntegerVector vector) {
    if (!board_ || !onBoard_) {
        moveBy(vector);
        return;
    }
    // The order matters: the undo store needs the item before the move, and the trees must let go
    // of it while its entries still match its old geometry. Inserting it after moveBy stores the
    // new shapes.
    board_->itemStore().saveForChange(*this);
    SearchTreeSet& trees = board_->searchTrees();
    // The board is told on both sides of the move, once with the item at its old place and once at
    // its new one.
    board_->onItemChanged(*this);
    trees.removeItem(*this);
    moveBy(vector);
    trees.insertItem(*this);
    board_->onItemChanged(*this);
    board_->designContext().observer().notifyChanged(*this);
}

// ---- rules

bool BoardItem::isUndeletable() const {
    if (componentNo_ > 0 || isUserLocked()) return true;
    if (!isCopperArea() || !board_) return false;
    const int layer = firstLayer();
    // The layer number is checked against the board before it is used as an index. A copper area
    // on a layer that is not a signal layer is a plane and stays undeletable.
    return layer >= 0 && layer < board_->layerCount() && !board_->layers().layer(layer).isSignal;
}

std::optional<ItemKind> BoardItem::itemKind() const {
    switch (type()) {
    case ItemType::TRACE: return ItemKind::TRACES;
    case ItemType::VIA: return ItemKind::VIAS;
    case ItemType::PIN: return ItemKind::PINS;
    case ItemType::COPPER_AREA: return ItemKind::COPPER_AREAS;
    case ItemType::KEEPOUT: return ItemKind::KEEPOUTS;
    case ItemType::VIA_KEEPOUT: return ItemKind::VIA_KEEPOUTS;
    case ItemType::PLACEMENT_KEEPOUT: return ItemKind::PLACEMENT_KEEPOUTS;
    case ItemType::BOARD_OUTLINE: return ItemKind::BOARD_OUTLINE;
    case ItemType::COMPONENT_OUTLINE: return std::nullopt;
    }
    // Reached only for a value outside the enumeration. The switch has no default, so compilers
    // can warn when a new item type is not handled.
    return std::nullopt;
}

bool BoardItem::isSelectedByLock(const ItemKindFilter& filter) const {
    return filter.isSet(isUserLocked() ? ItemKind::LOCKED : ItemKind::UNLOCKED);
}

bool BoardItem::isSelectedBy(const ItemKindFilter& filter) const {
    const std::optional<ItemKind> kind = itemKind();
    // An item without a kind fails here whatever the filter holds; otherwise both the lock state
    // and the kind must be set.
    return kind && isSelectedByLock(filter) && filter.isSet(*kind);
}

// ---- tree-shape cache

BoardItem::TreeCacheEntry* BoardItem::findEntry(const geometry::ShapeLookupTree& tree) const {
    if (!treeShapeCache_) return nullptr;
    for (TreeCacheEntry& entry : *treeShapeCache_)
        if (entry.tree == &tree) return &entry;
    return nullptr;
}

TreeShapesPtr BoardItem::treeShapesIn(const geometry::ShapeLookupTree& tree) const {
    if (!board_) return nullptr;
    {
        std::lock_guard lock(cacheMutex_);
        // An entry may hold leaves but no shapes, after storeTreeEntries or clearCaches, so
        // finding the entry is not enough.
        if (const TreeCacheEntry* entry = findEntry(tree); entry && entry->shapes) return entry->shapes;
    }
    const auto* itemTree = dynamic_cast<const ItemSearchTree*>(&tree);
    if (!itemTree) throw std::logic_error("board item: shapes asked for by a tree that does not store board items");
    // Computed without the lock: the builders ask this item for its geometry,
    // which has caches of its own.
    auto shapes = std::make_shared<const TreeShapes>(computeTreeShapes(*itemTree));
    std::lock_guard lock(cacheMutex_);
    if (!treeShapeCache_) treeShapeCache_ = std::make_unique<TreeShapeCache>();
    TreeCacheEntry* entry = findEntry(tree);
    if (!entry) entry = &treeShapeCache_->emplace_back(TreeCacheEntry{&tree, {}, nullptr});
    // Two readers may have computed the shapes at the same time. The first result stored wins and
    // both return it, so callers share one set.
    if (!entry->shapes) entry->shapes = std::move(shapes);
    return entry->shapes;
}

geometry::ConvexPolygonShapePtr BoardItem::treeShapeIn(const geometry::ShapeLookupTree& tree, int index) const {
    {
        // The common case of every query hit: the shapes are cached.
        std::lock_guard lock(cacheMutex_);
        const TreeCacheEntry* entry = findEntry(tree);
        if (entry && entry->shapes && index >= 0 && static_cast<std::size_t>(index) < entry->shapes->size())
            return (*entry->shapes)[static_cast<std::size_t>(index)];
    }
    // The block above has released the mutex by now, which is needed because treeShapesIn locks it
    // again. An index out of range also comes this way, to be reported below.
    const TreeShapesPtr shapes = treeShapesIn(tree);
    if (!shapes) return nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= shapes->size()) {
        Diagnostics::line("board item " + std::to_string(id_) + ": no tree shape " + std::to_string(index) +
                          " among " + std::to_string(shapes->size()));
        return nullptr;
    }
    return (*shapes)[static_cast<std::size_t>(index)];
}

int BoardItem::treeShapeCountIn(const geometry::ShapeLookupTree& tree) const {
    const TreeShapesPtr shapes = treeShapesIn(tree);
    return shapes ? static_cast<int>(shapes->size()) : 0;
}

geometry::ConvexPolygonShapePtr BoardItem::treeShape(int index) const {
    // Checked here because the default tree is reached through the board.
    if (!board_) {
        Diagnostics::line("board item " + std::to_string(id_) + ": tree shape asked without a board");
        return nullptr;
    }
    return treeShapeIn(board_->searchTrees().defaultTree(), index);
}

geometry::ShapePtr BoardItem::treeShape(const geometry::ShapeLookupTree& tree, int index) {
    return treeShapeIn(tree, index);
}

void BoardItem::storeTreeEntries(const geometry::ShapeLookupTree& tree, std::vector<geometry::ShapeTreeLeaf*> leaves) {
    std::lock_guard lock(cacheMutex_);
    if (!treeShapeCache_) treeShapeCache_ = std::make_unique<TreeShapeCache>();
    TreeCacheEntry* entry = findEntry(tree);
    if (!entry) entry = &treeShapeCache_->emplace_back(TreeCacheEntry{&tree, {}, nullptr});
    // Only the leaves are replaced; shapes already cached for the tree stay valid.
    entry->leaves = std::move(leaves);
}

std::optional<std::vector<geometry::ShapeTreeLeaf*>> BoardItem::treeEntries(const geometry::ShapeLookupTree& tree) const {
    std::lock_guard lock(cacheMutex_);
    const TreeCacheEntry* entry = findEntry(tree);
    if (!entry) return std::nullopt;
    // Returns a copy. An entry made by treeShapesIn alone gives an empty list, which differs from
    // the nullopt for a tree without an entry.
    return entry->leaves;
}

void BoardItem::putTreeShapes(const geometry::ShapeLookupTree& tree, TreeShapes shapes) {
    std::lock_guard lock(cacheMutex_);
    if (!treeShapeCache_) {
        Diagnostics::line("board item " + std::to_string(id_) + ": tree shapes given without a shape cache");
        return;
    }
    TreeCacheEntry* entry = findEntry(tree);
    if (!entry) entry = &treeShapeCache_->emplace_back(TreeCacheEntry{&tree, {}, nullptr});
    // A new vector is put in place rather than the old one changed, so callers still holding the
    // earlier TreeShapesPtr keep a consistent set.
    entry->shapes = std::make_shared<const TreeShapes>(std::move(shapes));
}

void BoardItem::dropTreeShapeCache() {
    std::lock_guard lock(cacheMutex_);
    // The leaves go too, so treeEntries finds nothing afterwards. Call it only once the trees no
    // longer need them to remove the item.
    treeShapeCache_.reset();
}

void BoardItem::forgetTree(const geometry::ShapeLookupTree& tree) {
    std::lock_guard lock(cacheMutex_);
    if (!treeShapeCache_) return;
    auto& entries = *treeShapeCache_;
    // Entries are found by the tree's address alone. One left behind would be taken for that of a
    // later tree built at the same address.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const TreeCacheEntry& entry) { return entry.tree == &tree; }),
                  entries.end());
}

void BoardItem::clearCaches() {
    std::lock_guard lock(cacheMutex_);
    if (treeShapeCache_)
        for (TreeCacheEntry& entry : *treeShapeCache_) entry.shapes.reset();
    // References from getConnectionInfo and pointers from peekConnectionInfo dangle from here on.
    // The note in cacheNotedWith_ stays, so routing data made later does not enter the item with
    // the same board again.
    connectionCache_.reset();
}

void BoardItem::clearConnectionCache() {
    std::lock_guard lock(cacheMutex_);
    connectionCache_.reset();
}

void BoardItem::noteConnectionCacheWith(BoardContainer& board) {
    std::lock_guard lock(cacheMutex_);
    if (connectionCache_) noteConnectionCacheLocked(board);
}

void BoardItem::noteConnectionCacheLocked(BoardContainer& board) {
    // Keeps the item from being entered twice with the same board. Just one board is remembered,
    // so noting with another replaces the first.
    if (cacheNotedWith_ == &board) return;
    // An item not owned by a shared pointer cannot be on a board.
    std::weak_ptr<BoardItem> self = weak_from_this();
    if (self.expired()) return;
    cacheNotedWith_ = &board;
    // The board gets a weak pointer, so being noted does not keep the item alive. This call runs
    // with cacheMutex_ held; calling back into a method that locks it would deadlock.
    board.noteConnectionCacheHolder(std::move(self));
}

void BoardItem::forgetConnectionCacheNote(const BoardContainer& board, bool dropData) {
    std::lock_guard lock(cacheMutex_);
    // A note with a different board is left alone, while dropData below applies whichever board
    // asks.
    if (cacheNotedWith_ == &board) cacheNotedWith_ = nullptr;
    if (dropData) connectionCache_.reset();
}

ItemRouteData* BoardItem::peekConnectionInfo() const {
    std::lock_guard lock(cacheMutex_);
    // The lock covers only the reading of the pointer. It stays usable until the data is cleared
    // or replaced by data of another class.
    return connectionCache_.get();
}

// ---- drawing

void BoardItem::draw(Graphics* graphics, const DrawingContext& context) const {
    if (!graphics) return;
    const ItemColourTable::ColoursPtr colours = drawColours(context);
    if (!colours) return;
    drawWithColours(graphics, *colours, drawIntensity(context), context);
}

void BoardItem::drawInColour(Graphics* graphics, Colour colour, double intensity, const DrawingContext& context) const {
    if (!graphics) return;
    const int layers = board_ ? board_->layerCount() : context.layerCount();
    // One entry per layer, all with the same colour. The lower bound of 0 keeps a negative count
    // from turning into a huge size_t.
    const ItemColourTable::Colours colours(static_cast<std::size_t>(std::max(layers, 0)), colour);
    drawWithColours(graphics, colours, intensity, context);
}

// ---- checks

bool BoardItem::validate() const {
    if (!board_) return true;
    bool ok = board_->searchTrees().validate(*this);
    const int count = treeShapeCountIn(board_->searchTrees().defaultTree());
    for (int i = 0; i < count; ++i) {
        // Null shapes are skipped, as an item may have none on some layer. The loop goes on after
        // a failure so that each empty shape gets its own warning.
        const geometry::ConvexPolygonShapePtr shape = treeShape(i);
        if (shape && shape->isEmpty()) {
            Diagnostics::line("board item " + std::to_string(id_) + ": tree shape " + std::to_string(i) +
                              " is empty");
            ok = false;
        }
    }
    return ok;
}

} // namespace marrowick::board
