/*
 * Holds the items of a board and keeps the views of them in step: the item store with its undo
 * levels, the maps by id and by net, the search trees and the observer. Insertion, removal and
 * undo steps pass through each of these in a fixed order. Changes also stamp the nets concerned
 * with a rising number, by which net memos and copper logs tell whether earlier results still
 * hold. Net numbers of zero or below are left out of the net index, stamps and logs.
 */
#include "router/board/BoardContainer.h"

#include "router/board/BoardBoundary.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace marrowick::board {

namespace {

// The default rule book gets the layers passed in, so the caller must supply a structure that is
// not null.
std::shared_ptr<RuleBook> rulesOrDefault(std::shared_ptr<RuleBook> rules, const LayerStructurePtr& layers) {
    if (rules) return rules;
    geometry::Diagnostics::line("board: created without rules; a default rule book without clearances is used");
    return std::make_shared<RuleBook>(layers, ClearanceTable::createDefault(layers, 0));
}

LayerStructurePtr layersOrEmpty(LayerStructurePtr layers) {
    if (layers) return layers;
    geometry::Diagnostics::line("board: created without a layer structure; the board has no layers");
    return std::make_shared<const LayerStructure>();
}

} // namespace

// The rules read the layers pointer before layers_ moves it away, so rules_ has to be declared
// ahead of layers_ in the class. The boundary is created last, when trees, rules and layers are in
// place.
BoardContainer::BoardContainer(const geometry::AxisBox& boardBox, LayerStructurePtr layers,
                               std::vector<geometry::PolygonalShapePtr> outlineShapes, int outlineClearanceClass,
                               std::shared_ptr<RuleBook> rules, DesignContext designContext, DiagnosticsLevel testLevel)
    : rules_(rulesOrDefault(std::move(rules), layers ? layers : std::make_shared<const LayerStructure>())),
      library_(std::make_unique<designfile::PartLibrary>()), layers_(layersOrEmpty(std::move(layers))),
      designContext_(std::move(designContext)), boardBox_(boardBox), testLevel_(testLevel),
      boundingBox_(geometry::AxisBox::EMPTY) {
    searchTrees_ = std::make_unique<SearchTreeSet>(*this);
    rules_->netTable().setBoard(this);
    createBoardBoundary(std::move(outlineShapes), outlineClearanceClass);
}

// Another board may have taken over the same rule book since, so the link is cleared only if it
// still points here.
BoardContainer::~BoardContainer() {
    // The rule book may outlive the board.
    if (rules_->netTable().board() == this) rules_->netTable().setBoard(nullptr);
}

// Points on the border count as inside.
bool BoardContainer::isInsideBoardBox(const geometry::IntegerPoint& point) const {
    return point.x >= boardBox_.lowerLeft().x && point.y >= boardBox_.lowerLeft().y &&
           point.x <= boardBox_.upperRight().x && point.y <= boardBox_.upperRight().y;
}

void BoardContainer::extendBoundingBox(const geometry::AxisBox& box) { boundingBox_ = boundingBox_.unionWith(box); }

void BoardContainer::onItemChanged(BoardItem& item) { stampNets(item.nets()); }

int BoardContainer::clearanceValue(int class1, int class2, int layer) const {
    return rules_->clearanceTable().getValue(class1, class2, layer);
}

// ---- clearance classes

void BoardContainer::replaceClearanceClass(int from, int to) {
    rules_->replaceClearanceClass(from, to, allItems());
}

bool BoardContainer::removeClearanceClass(int classNo) {
    // A refusal by the rule book ends the call before the trees are touched.
    if (!rules_->removeClearanceClass(classNo, allItems())) return false;
    // The compensated trees hold shapes grown for classes that now have
    // other numbers; every shape cached for them is dropped too.
    searchTrees_->removeCompensatedTreesOnly();
    searchTrees_->rebuildAll();
    return true;
}

// ---- indexes

void BoardContainer::indexItem(const BoardItemPtr& item) {
    items_[item->getId()] = item;
    // Routing data made before the item came onto this board.
    item->noteConnectionCacheWith(*this);
    // An item on several nets is entered under each of them.
    for (int net : item->nets())
        if (net > 0) netIndex_[net].insert(item);
}

// The nets are a parameter because the item may already carry new ones, while the index still
// lists it under the old. An item whose id now belongs to another object is left alone.
void BoardContainer::unindexItem(const BoardItem& item, std::span<const int> nets) {
    auto found = items_.find(item.getId());
    if (found == items_.end() || found->second.get() != &item) return;
    // Holds a reference past the erase, which could otherwise destroy the item that the parameter
    // refers to.
    const BoardItemPtr held = found->second;
    items_.erase(found);
    for (int net : nets) {
        auto entry = netIndex_.find(net);
        if (entry == netIndex_.end()) continue;
        auto member = entry->second.find(held);
        if (member != entry->second.end() && member->get() == &item) entry->second.erase(member);
        // Empty sets are dropped so that netsWithItems() reports just the nets that have items.
        if (entry->second.empty()) netIndex_.erase(entry);
    }
}

// To be called after the item has received its new nets. A move from net 3 to net 5 logs the
// item's box for both, so readers of either net notice it, and then files the item again.
void BoardContainer::onNetsChanged(BoardItem& item, std::span<const int> oldNets) {
    auto found = items_.find(item.getId());
    if (found == items_.end() || found->second.get() != &item) return;
    const geometry::AxisBox box = item.boundingBox();
    noteCopperChange(oldNets, box);
    noteCopperChange(item.nets(), box);
    const BoardItemPtr held = found->second;
    unindexItem(item, oldNets);
    indexItem(held);
}

namespace {

// One counter for every board: a stamp never comes again, not even on a
// board made where another was.
std::atomic<std::uint64_t> lastStamp{0};

// The first stamp is 1, which leaves 0 free to mean that a net was not stamped.
std::uint64_t nextStamp() { return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

// Changes kept per net; a reader older than all of them reads again.
constexpr std::size_t KEPT_COPPER_CHANGES = 256;

} // namespace

std::uint64_t BoardContainer::currentStamp() { return lastStamp.load(std::memory_order_relaxed); }

// One call gives the same stamp to its positive nets and returns it. An empty list uses up no
// stamp and returns 0.
std::uint64_t BoardContainer::stampNets(std::span<const int> nets) {
    if (nets.empty()) return 0;
    const std::uint64_t stamp = nextStamp();
    for (const int net : nets) {
        if (net <= 0) continue;
        netStamps_[net] = stamp;
    }
    return stamp;
}

// The newest stamp among the nets, or 0 if none of them has one.
std::uint64_t BoardContainer::netsStamp(std::span<const int> nets) const {
    std::uint64_t latest = 0;
    for (const int net : nets)
        if (net > 0)
            if (const auto found = netStamps_.find(net); found != netStamps_.end())
                latest = std::max(latest, found->second);
    return latest;
}

void BoardContainer::noteCopperChange(std::span<const int> nets, const geometry::AxisBox& box) {
    if (nets.empty()) return;
    const std::uint64_t stamp = stampNets(nets);
    for (const int net : nets) {
        if (net <= 0) continue;
        CopperLog& log = copperLogs_[net];
        if (log.changes.size() == KEPT_COPPER_CHANGES) {
            // The oldest entry loses its box, but its stamp stays as a mark of how far back the
            // log can answer. With 256 entries kept, the 257th change drops the first.
            log.dropped = log.changes.front().stamp;
            log.changes.pop_front();
        }
        log.changes.push_back({stamp, box});
    }
}

// A false answer means that copper may have changed, not that it surely did. A net without a log
// counts as unchanged.
bool BoardContainer::copperUnchangedSince(std::span<const int> nets, std::uint64_t stamp,
                                          const geometry::AxisBox& region) const {
    for (const int net : nets) {
        if (net <= 0) continue;
        const auto found = copperLogs_.find(net);
        if (found == copperLogs_.end()) continue;
        const CopperLog& log = found->second;
        // A change newer than the caller's stamp has been dropped and its place is unknown. With
        // dropped at 40, stamp 39 gets false, while stamp 40 goes on to the entries still kept.
        if (log.dropped > stamp) return false;
        // Stamps rise towards the back of the log, so the walk from the newest entry can stop at
        // the first one that is not newer than the caller's stamp. An empty box gives no place, so
        // it counts as touching any region.
        for (auto it = log.changes.rbegin(); it != log.changes.rend() && it->stamp > stamp; ++it)
            if (it->box.isEmpty() || it->box.overlaps(region)) return false;
    }
    return true;
}

std::vector<int> BoardContainer::netsWithItems() const {
    std::vector<int> nets;
    nets.reserve(netIndex_.size());
    for (const auto& [net, members] : netIndex_) nets.push_back(net);
    std::sort(nets.begin(), nets.end());
    return nets;
}

std::optional<ItemList> BoardContainer::recallNetMemo(int net) const {
    const std::uint64_t stamp = netsStamp(std::span<const int>(&net, 1));
    const std::lock_guard lock(netMemoMutex_);
    const auto found = netMemos_.find(net);
    // A memo holds only while the net's stamp equals the one it was kept under. Stamp 0 is refused
    // because no recorded change backs it.
    if (found == netMemos_.end() || found->second.stamp != stamp || stamp == 0) return std::nullopt;
    return found->second.items;
}

// The memo gets the stamp current at this moment, so the list must come from the net's present
// state. A net change between collecting the items and this call would make an outdated list look
// valid.
void BoardContainer::keepNetMemo(int net, ItemList items) const {
    const std::uint64_t stamp = netsStamp(std::span<const int>(&net, 1));
    const std::lock_guard lock(netMemoMutex_);
    netMemos_[net] = {stamp, std::move(items)};
}

void BoardContainer::noteConnectionCacheHolder(std::weak_ptr<BoardItem> item) {
    const std::lock_guard lock(cacheHoldersMutex_);
    // The weak pointer does not keep a removed item alive.
    cacheHolders_.push_back(std::move(item));
}

void BoardContainer::clearConnectionCaches() {
    std::vector<std::weak_ptr<BoardItem>> holders;
    {
        const std::lock_guard lock(cacheHoldersMutex_);
        // The list is taken over under the lock and worked through outside it, so items can be
        // noted again during the loop without waiting on this mutex.
        holders.swap(cacheHolders_);
    }
    for (const std::weak_ptr<BoardItem>& weak : holders) {
        const BoardItemPtr item = weak.lock();
        if (!item) continue;
        // Items that left the board keep their data, as before; they are
        // noted again when they come back.
        const auto found = items_.find(item->getId());
        item->forgetConnectionCacheNote(*this, found != items_.end() && found->second == item);
    }
}

void BoardContainer::rebuildIndexes() {
    items_.clear();
    // Both maps are emptied first because indexItem() only adds; an entry for an item no longer in
    // the store would otherwise remain.
    netIndex_.clear();
    auto cursor = itemStore_.startRead();
    while (BoardItemPtr item = itemStore_.readNext(cursor)) indexItem(item);
}

// A consistency check that changes nothing: it compares the store with the id map, then the net
// index with the items' own nets, and last the search trees with the store.
bool BoardContainer::indexesAgreeWithStore() const {
    ItemList stored;
    auto cursor = itemStore_.startRead();
    while (BoardItemPtr item = itemStore_.readNext(cursor)) stored.push_back(std::move(item));
    if (stored.size() != items_.size()) return false;
    std::size_t i = 0;
    for (const auto& [id, item] : items_)
        if (stored[i++] != item) return false;
    std::size_t members = 0;
    for (const auto& [net, set] : netIndex_) {
        for (const BoardItemPtr& item : set) {
            auto found = items_.find(item->getId());
            if (found == items_.end() || found->second != item || !item->containsNet(net)) return false;
        }
        members += set.size();
    }
    // Counts distinct positive nets per item, so nets 3, 3, 0, 5 add 2. The loop above showed that
    // each index entry is right; equal totals then show that none is missing.
    std::size_t expected = 0;
    for (const auto& [id, item] : items_) {
        std::vector<int> nets(item->nets().begin(), item->nets().end());
        std::sort(nets.begin(), nets.end());
        nets.erase(std::unique(nets.begin(), nets.end()), nets.end());
        expected += static_cast<std::size_t>(std::count_if(nets.begin(), nets.end(), [](int n) { return n > 0; }));
    }
    return members == expected && searchTrees_->holdsExactly(stored);
}

// ---- insertion and removal

void BoardContainer::insertItem(const BoardItemPtr& item) {
    if (!item) return;
    const int cls = item->getClearanceClass();
    if (cls < 0 || cls >= rules_->clearanceTable().classCount()) {
        geometry::Diagnostics::line("board: item " + std::to_string(item->getId()) + " has clearance class " +
                                    std::to_string(cls) + ", which the clearance table lacks; class 0 is used");
        // Corrected before the item enters the trees, whose shapes may depend on the clearance
        // class.
        item->setClearanceClassRaw(0);
    }
    // The board is set ahead of the tree insertion, since an item may need it for its shapes: the
    // boundary gets its layer count from the board.
    item->setBoard(this);
    itemStore_.insert(item);
    searchTrees_->insertItem(*item);
    indexItem(item);
    // Observers hear of the item once store, trees and indexes hold it.
    designContext_.observer().notifyNew(*item);
    onItemChanged(*item);
}

void BoardContainer::removeItem(const BoardItemPtr& item) {
    if (!item) return;
    // The nets are stamped while the item still carries them, so memos that list it become stale.
    onItemChanged(*item);
    searchTrees_->removeItem(*item);
    itemStore_.remove(*item);
    unindexItem(*item, item->nets());
    designContext_.observer().notifyDeleted(*item);
}

bool BoardContainer::removeItems(std::span<const BoardItemPtr> items, bool includingFixed) {
    bool all = true;
    for (const BoardItemPtr& item : items) {
        if (!item) continue;
        // The flag includingFixed overrides the undeletable state but not a user lock. A refused
        // item does not stop the loop; it only turns the result to false.
        if ((!includingFixed && item->isUndeletable()) || item->isUserLocked()) {
            all = false;
            continue;
        }
        removeItem(item);
    }
    return all;
}

bool BoardContainer::removeItems(const ItemSet& items, bool includingFixed) {
    // The copy holds its own references, so the loop does not depend on the caller's set staying
    // unchanged while items are removed.
    const ItemList list(items.begin(), items.end());
    return removeItems(std::span<const BoardItemPtr>(list), includingFixed);
}

// ---- undo

void BoardContainer::newSnapshot() {
    itemStore_.newSnapshot();
    components_.newSnapshot();
    componentLevels_.push_back(1);
    // A new snapshot starts a new branch, so the component counts kept for redo no longer apply.
    componentRedoLevels_.clear();
}

bool BoardContainer::popSnapshot() {
    if (!itemStore_.popSnapshot()) return false;
    // The component table keeps its levels; the merged item level stands for
    // both of its component levels from now on.
    if (componentLevels_.size() >= 2) {
        // Levels 1, 1, 1 become 1, 2, and the next undo then takes the component table back two
        // steps together with one step of the item store.
        const int top = componentLevels_.back();
        componentLevels_.pop_back();
        componentLevels_.back() += top;
    }
    return true;
}

bool BoardContainer::undo(std::set<int>* changedNets) { return stepBack(true, changedNets); }

bool BoardContainer::redo(std::set<int>* changedNets) { return stepBack(false, changedNets); }

bool BoardContainer::stepBack(bool undo, std::set<int>* changedNets) {
    ItemList cancelled;
    ItemList restored;
    // If the store has no step to take, nothing else is touched.
    if (!(undo ? itemStore_.undo(&cancelled, &restored) : itemStore_.redo(&cancelled, &restored))) return false;
    std::vector<int>& from = undo ? componentLevels_ : componentRedoLevels_;
    std::vector<int>& to = undo ? componentRedoLevels_ : componentLevels_;
    // One component step is assumed when no count was recorded.
    int levels = 1;
    if (!from.empty()) {
        levels = from.back();
        from.pop_back();
    }
    for (int i = 0; i < levels; ++i) {
        if (undo)
            components_.undo({});
        else
            components_.redo({});
    }
    // The same count goes to the opposite list, so the reverse step moves the component table by
    // as many levels.
    to.push_back(levels);
    applyStoreChange(cancelled, restored, changedNets);
    return true;
}

// Cancelled items leave before restored ones enter. If an id is in both lists, the reverse order
// would overwrite the id map first, and unindexItem() would then skip the old object and leave it
// in the net index.
void BoardContainer::applyStoreChange(const ItemList& cancelled, const ItemList& restored, std::set<int>* changedNets) {
    auto noteNets = [changedNets](const BoardItem& item) {
        if (changedNets)
            for (int net : item.nets()) changedNets->insert(net);
    };
    for (const BoardItemPtr& item : cancelled) {
        onItemChanged(*item);
        searchTrees_->removeItem(*item);
        unindexItem(*item, item->nets());
        designContext_.observer().notifyDeleted(*item);
        noteNets(*item);
    }
    for (const BoardItemPtr& item : restored) {
        item->setBoard(this);
        searchTrees_->insertItem(*item);
        // Connections remembered from before the step may not match the items now on the board.
        // This comes before indexItem(), which notes cached data with the board.
        item->clearConnectionCache();
        indexItem(item);
        designContext_.observer().notifyNew(*item);
        noteNets(*item);
        onItemChanged(*item);
    }
}

// ---- observer

bool BoardContainer::observerActive() const { return designContext_.observer().isActive(); }
void BoardContainer::activateObserver() { designContext_.observer().activate(); }
void BoardContainer::deactivateObserver() { designContext_.observer().deactivate(); }

// ---- drawing

void BoardContainer::drawItems(Graphics* graphics, const DrawingContext& context) const {
    if (!graphics) return;
    // One pass is made per priority, so higher ones are painted later and lie on top; the boundary
    // has 3. An item with a priority outside 1 to 3 is not drawn.
    for (int priority = 1; priority <= 3; ++priority)
        for (const auto& [id, item] : items_)
            if (item->drawPriority() == priority) item->draw(graphics, context);
}

// ---- restore

void BoardContainer::restoreAfterLoad() {
    auto cursor = itemStore_.startRead();
    while (BoardItemPtr item = itemStore_.readNext(cursor)) {
        // Cached shapes and the on-board flag belong to the old search trees, which are replaced
        // below, so both are reset before the items are inserted again.
        item->dropTreeShapeCache();
        item->setOnBoard(false);
        item->setBoard(this);
    }
    searchTrees_ = std::make_unique<SearchTreeSet>(*this);
    rebuildIndexes();
    searchTrees_->insertAllItems();
    boundary_.reset();
    // The boundary pointer is found again by item type among the restored items; it stays null if
    // there is none.
    for (const auto& [id, item] : items_)
        if (item->type() == ItemType::BOARD_OUTLINE) boundary_ = std::static_pointer_cast<BoardBoundary>(item);
    rules_->netTable().setBoard(this);
}

} // namespace marrowick::board
