/*
 * Answers questions about the board without changing its items. Whole-board queries walk items_,
 * net queries start from netIndex_ through netMembers, and shape queries go to the default search
 * tree. The placement checks build on these: canPlaceTrace cuts a planned trace into segment
 * shapes and gives each to canPlaceShape, while canPlaceArea tests the convex pieces of an area by
 * itself. Lists returned by value are snapshots that stay usable while the board changes; the
 * visitor methods walk the live map.
 */
#include "router/board/BoardContainer.h"

#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/PathTrace.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Trace.h"
#include "router/board/Via.h"
#include "router/geometry/Area.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/IntegerMath.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace marrowick::board {

namespace {

// The id of items built only to be measured, never inserted.
constexpr int TEMPORARY_ITEM_ID = INT_MAX;

// The cast is unchecked, so the type given must be one that only Item objects report. The map
// sorts by descending id, so items 3, 7 and 12 come out as 12, 7, 3.
template <class Item>
std::vector<std::shared_ptr<Item>> itemsOfType(const std::map<int, BoardItemPtr, std::greater<>>& items,
                                               ItemType type) {
    std::vector<std::shared_ptr<Item>> result;
    for (const auto& [id, item] : items)
        if (item->type() == type) result.push_back(std::static_pointer_cast<Item>(item));
    return result;
}

// The degenerate box of a point; the box of its rounded neighbours for a
// point off the integer grid.
geometry::AxisBox pointBox(const geometry::Point& point) {
    if (const geometry::IntegerPoint* p = point.asInteger()) return geometry::AxisBox(*p, *p);
    // Rounding outwards keeps the point inside the box: (2.5, -1.2) becomes the box from (2, -2)
    // to (3, -1).
    const geometry::RealPoint q = point.toFloat();
    using M = geometry::IntegerMath;
    return geometry::AxisBox(M::floorSaturating(q.x), M::floorSaturating(q.y), M::ceilSaturating(q.x),
                             M::ceilSaturating(q.y));
}

// An empty shape counts as inside, since no part of it can stick out of the box.
bool insideBox(const geometry::Shape& shape, const geometry::AxisBox& box) {
    const geometry::AxisBox bounds = shape.boundingBox();
    return bounds.isEmpty() || bounds.isContainedIn(box);
}

} // namespace

// ---- all items

ItemList BoardContainer::allItems() const {
    ItemList result;
    result.reserve(items_.size());
    for (const auto& [id, item] : items_) result.push_back(item);
    return result;
}

void BoardContainer::forEachItem(const std::function<void(const BoardItemPtr&)>& visit) const {
    // The visitor must not insert or remove items, as erasing the current one would invalidate the
    // iterator. Use allItems for a walk that changes the board.
    for (const auto& [id, item] : items_) visit(item);
}

// An unknown id gives nullptr.
BoardItemPtr BoardContainer::getItemById(int id) const {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<Trace>> BoardContainer::allTraces() const {
    return itemsOfType<Trace>(items_, ItemType::TRACE);
}

std::vector<ViaPtr> BoardContainer::allVias() const { return itemsOfType<Via>(items_, ItemType::VIA); }

std::vector<ComponentPinPtr> BoardContainer::allPins() const {
    return itemsOfType<ComponentPin>(items_, ItemType::PIN);
}

// Keeps the pins that occupy a single layer: one from layer 0 to 0 stays, one from 0 to 1 is
// dropped.
std::vector<ComponentPinPtr> BoardContainer::surfacePins() const {
    std::vector<ComponentPinPtr> result = allPins();
    std::erase_if(result, [](const ComponentPinPtr& pin) { return pin->firstLayer() != pin->lastLayer(); });
    return result;
}

std::vector<std::shared_ptr<CopperArea>> BoardContainer::copperAreas() const {
    return itemsOfType<CopperArea>(items_, ItemType::COPPER_AREA);
}

// Component number 0 is what the short overloads pass for keepouts and copper areas without a
// component, so asking for 0 finds those.
ItemList BoardContainer::itemsOfComponent(int componentNo) const {
    ItemList result;
    for (const auto& [id, item] : items_)
        if (item->getComponentNo() == componentNo) result.push_back(item);
    return result;
}

// The pins come in descending id order, not in the order of their pin index.
std::vector<ComponentPinPtr> BoardContainer::pinsOfComponent(int componentNo) const {
    std::vector<ComponentPinPtr> result;
    for (const auto& [id, item] : items_)
        if (item->isPin() && item->getComponentNo() == componentNo)
            result.push_back(std::static_pointer_cast<ComponentPin>(item));
    return result;
}

// Walks the items until the first match; if two pins had the same component and index, the one
// with the higher id would be returned.
ComponentPinPtr BoardContainer::findPin(int componentNo, int pinIndex) const {
    for (const auto& [id, item] : items_) {
        if (!item->isPin() || item->getComponentNo() != componentNo) continue;
        auto pin = std::static_pointer_cast<ComponentPin>(item);
        if (pin->getPinIndex() == pinIndex) return pin;
    }
    return nullptr;
}

double BoardContainer::totalTraceLength() const {
    double sum = 0.0;
    for (const auto& [id, item] : items_)
        if (item->isTrace()) sum += static_cast<const Trace&>(*item).length();
    return sum;
}

// Starting from the empty box makes an empty span give EMPTY. The span must hold no null pointers.
geometry::AxisBox BoardContainer::boundingBoxOf(std::span<const BoardItemPtr> items) {
    geometry::AxisBox result = geometry::AxisBox::EMPTY;
    for (const BoardItemPtr& item : items) result = result.unionWith(item->boundingBox());
    return result;
}

geometry::AxisBox BoardContainer::boundingBoxOf(const ItemSet& items) {
    geometry::AxisBox result = geometry::AxisBox::EMPTY;
    for (const BoardItemPtr& item : items) result = result.unionWith(item->boundingBox());
    return result;
}

// Relies on every trace on the board being a PathTrace, the kind that createPathTrace inserts,
// because the cast is unchecked. This is the walk behind BoardDiagnostics::checkTraces.
void BoardContainer::forEachPathTrace(const std::function<void(bool octilinear)>& visit) const {
    for (const auto& [id, item] : items_)
        if (item->isTrace()) visit(static_cast<const PathTrace&>(*item).isOctilinear());
}

// ---- per net

const ItemSet& BoardContainer::netMembers(int net) const {
    // The method returns a reference, so the empty set for an unknown net has to outlive the call.
    // For a known net the reference leads into the live index, so do not hold it while items of
    // that net are added or removed.
    static const ItemSet none;
    auto found = netIndex_.find(net);
    return found == netIndex_.end() ? none : found->second;
}

// Copies the members, which lets callers such as tracesOfNet change the board while they walk the
// list.
ItemList BoardContainer::itemsOfNet(int net) const {
    const ItemSet& members = netMembers(net);
    return ItemList(members.begin(), members.end());
}

int BoardContainer::countItemsOfNet(int net) const { return static_cast<int>(netMembers(net).size()); }

NetItemQueries::PinList BoardContainer::pinsOfNet(int net) const {
    PinList result;
    for (const BoardItemPtr& item : netMembers(net))
        if (item->isPin()) result.push_back(std::static_pointer_cast<ComponentPin>(item));
    return result;
}

// Members that can be connected but not pushed aside.
ItemList BoardContainer::fixedMembersOfNet(int net) const {
    ItemList result;
    for (const BoardItemPtr& item : netMembers(net))
        if (item->isConnectable() && !item->isPushable()) result.push_back(item);
    return result;
}

ItemList BoardContainer::connectableItemsOfNet(int net) const {
    ItemList result;
    for (const BoardItemPtr& item : netMembers(net))
        if (item->isConnectable()) result.push_back(item);
    return result;
}

double BoardContainer::traceLengthOfNet(int net) const {
    double sum = 0.0;
    for (const BoardItemPtr& item : netMembers(net))
        if (item->isTrace()) sum += static_cast<const Trace&>(*item).length();
    return sum;
}

int BoardContainer::viaCountOfNet(int net) const {
    const ItemSet& members = netMembers(net);
    return static_cast<int>(
        std::count_if(members.begin(), members.end(), [](const BoardItemPtr& item) { return item->isVia(); }));
}

// Splits the net into its connected parts: if A touches B and C touches D, with nothing between
// the pairs, the result is {A, B} and {C, D}. A net that is fully joined gives one group, and net
// numbers of 0 or less give none.
std::vector<ItemSet> BoardContainer::connectedGroupsOfNet(int net) const {
    std::vector<ItemSet> groups;
    if (net <= 0) return groups;
    ItemSet remaining;
    for (const BoardItemPtr& item : netMembers(net))
        if (item->isNetMember()) remaining.insert(item);
    while (!remaining.empty()) {
        // Held by value, because erasing it below would destroy the set's own pointer.
        const BoardItemPtr first = *remaining.begin();
        ItemSet group = first->connectedItems(net, false);
        // Erased separately so that the loop ends even if the group does not contain its starting
        // item.
        remaining.erase(first);
        for (const BoardItemPtr& item : group) remaining.erase(item);
        // The move has to follow the erasing loop, which still reads the group.
        groups.push_back(std::move(group));
    }
    return groups;
}

// ---- shape queries

ItemSet BoardContainer::overlappingItems(const geometry::Shape& shape, int layer) const {
    // Ignores no nets and uses clearance class 0; the overload below lets the caller choose both.
    return searchTrees_->defaultTree().overlappingItems(shape, layer, {}, 0);
}

ItemSet BoardContainer::overlappingItems(const geometry::Shape& shape, int layer, std::span<const int> ignoredNets,
                                         int clearanceClass) const {
    return searchTrees_->defaultTree().overlappingItems(shape, layer, ignoredNets, clearanceClass);
}

// An item hit by several convex pieces appears once, because the results are merged as sets.
ItemSet BoardContainer::overlappingItemsOfArea(const geometry::Area& area, int layer) const {
    ItemSet result;
    for (const geometry::ConvexPolygonShapePtr& piece : area.convexPieces())
        if (piece) result.merge(overlappingItems(*piece, layer));
    return result;
}

// Searches with a box shrunk to the point itself. Without a filter everything found is returned.
ItemSet BoardContainer::pickItems(const geometry::IntegerPoint& point, int layer, const ItemKindFilter* filter) const {
    ItemSet found = overlappingItems(geometry::AxisBox(point, point), layer);
    return filter ? filter->filterItems(found) : found;
}

// Finds a trace with exactly these nets that has a loose end at the point. removeRedundantTrace
// asks before and after a removal to see which ends were left dangling by it.
std::shared_ptr<Trace> BoardContainer::traceEndingAt(const geometry::Point& point, int layer,
                                                     std::span<const int> nets) const {
    // The box may be larger than an off-grid point, so the tree gives only candidates; the exact
    // corner comparison below decides.
    for (const BoardItemPtr& item : overlappingItems(pointBox(point), layer)) {
        if (!item->isTrace() || !item->hasSameNets(nets)) continue;
        auto trace = std::static_pointer_cast<Trace>(item);
        const bool freeStart = trace->firstCorner() == point && trace->contactsAt(point, false).empty();
        const bool freeEnd = trace->lastCorner() == point && trace->contactsAt(point, false).empty();
        if (freeStart || freeEnd) return trace;
    }
    return nullptr;
}

// ---- placement checks

bool BoardContainer::canPlaceTrace(const geometry::LineChainPtr& polyline, int layer, int halfWidth,
                                   std::span<const int> nets, int clearanceClass) const {
    if (!polyline) return false;
    // With 4 layers, layer 7 becomes 3 and layer -1 becomes 0. The inner max keeps the upper bound
    // from falling below the lower one on a board without layers, for which std::clamp is
    // undefined.
    const int clamped = std::clamp(layer, 0, std::max(layerCount() - 1, 0));
    // The PathTrace constructor takes a non-const board pointer, though this method is const.
    auto self = const_cast<BoardContainer*>(this);
    // Built to find the pins at its ends, never inserted.
    const PathTrace probe(polyline, clamped, halfWidth, nets, clearanceClass, TEMPORARY_ITEM_ID, 0,
                          LockLevel::NOT_LOCKED, self);
    // Handing over this set, even an empty one, also switches on the stricter rules for pins and
    // traces in canPlaceShape.
    const ItemSet endPins = probe.endPins();
    const ItemSearchTree& tree = searchTrees_->defaultTree();
    // One blocked segment refuses the whole trace, as does a segment without a shape.
    for (int i = 0; i < polyline->segmentCount(); ++i) {
        const geometry::ConvexPolygonShapePtr shape = tree.segmentTreeShape(i, halfWidth, *polyline);
        if (!shape || !canPlaceShape(*shape, clamped, nets, clearanceClass, &endPins)) return false;
    }
    return true;
}

// An overlapping item is tolerated if it is no via obstacle for at least one of the nets: with
// nets 3 and 5, an item that blocks only 3 does not count. With no nets given, any overlap refuses
// the area.
bool BoardContainer::canPlaceArea(const geometry::Area& area, int layer, std::span<const int> nets,
                                  int clearanceClass) const {
    for (const geometry::ConvexPolygonShapePtr& piece : area.convexPieces()) {
        if (!piece) continue;
        if (!insideBox(*piece, boardBox_)) return false;
        for (const BoardItemPtr& item : overlappingItems(*piece, layer, {}, clearanceClass)) {
            const bool ownNet =
                std::any_of(nets.begin(), nets.end(), [&item](int net) { return !item->isViaObstacleForNet(net); });
            if (!ownNet) return false;
        }
    }
    return true;
}

bool BoardContainer::canPlaceShape(const geometry::ConvexPolygonShape& shape, int layer, std::span<const int> nets,
                                   int clearanceClass, const ItemSet* ignoredItems) const {
    if (!insideBox(shape, boardBox_)) return false;
    ItemSearchTree& tree = searchTrees_->defaultTree();
    std::vector<geometry::TreeSearchHit> hits;
    // No net is ignored in the search, so items of the trace's own nets are among the hits and
    // must be sorted out below.
    tree.overlappingObjectsBoth(shape, layer, {}, clearanceClass, hits, ItemSearchTree::StoredObjects::ITEMS);
    for (const geometry::TreeSearchHit& hit : hits) {
        auto* found = ItemSearchTree::itemOf(hit);
        if (!found) continue;
        const BoardItemPtr item = found->sharedItem();
        // This has to precede the pin test, or the pins at the trace's own ends would refuse it.
        if (ignoredItems && ignoredItems->contains(item)) continue;
        // When an ignore set is given, any pin outside it blocks, even one of the same net.
        if (ignoredItems && item->isPin()) return false;
        // Blocking requires an obstacle for every net; one net that tolerates the item is enough
        // to pass. An empty net list makes all_of true, so each such hit counts as an obstacle.
        const bool obstacle =
            std::all_of(nets.begin(), nets.end(), [&item](int net) { return item->isTraceObstacleForNet(net); });
        if (!obstacle) continue;
        if (item->isTrace() && ignoredItems) {
            // A trace of another net of a multi-net pin at the new trace's end
            // that lies within that pin does not block.
            const geometry::ConvexPolygonShapePtr traceShape = item->treeShapeIn(tree, hit.shapeIndex);
            // Say the new trace has net 3 and ends at a pin with nets 3 and 5. An existing trace
            // of net 5 is excused if the shape that was hit lies inside that pin's pad on this
            // layer; a shape reaching beyond the pad still blocks.
            const bool excused =
                traceShape && std::any_of(ignoredItems->begin(), ignoredItems->end(), [&](const BoardItemPtr& other) {
                    if (!other->isPin() || other->netCount() <= 1 || !other->sharesNetWith(*item)) return false;
                    const geometry::ConvexPolygonShapePtr pad =
                        static_cast<const ComponentPin&>(*other).treeShapeOnBoardLayer(layer);
                    return pad && pad->containsInterior(*traceShape);
                });
            if (excused) continue;
        }
        return false;
    }
    return true;
}

} // namespace marrowick::board
