#include "router/routing/CellPathSearch.h"

#include "router/routing/CellArena.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/RouteCell.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/SearchHost.h"
#include "router/routing/SectionSearchState.h"
#include "router/board/BoardItem.h"
#include "router/board/ComponentPin.h"
#include "router/board/PathTrace.h"
#include "router/board/DiagonalItemTree.h"
#include "router/board/OrthogonalItemTree.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <vector>

namespace marrowick::routing {

namespace {

// The region in which the cell of a start item may grow: the board box in
// the form of the tree's cells (boxes, octagons or general convex shapes).
geometry::ConvexPolygonShapePtr startRegion(const geometry::AxisBox& boardBox, const board::ItemSearchTree* tree) {
    if (dynamic_cast<const board::OrthogonalItemTree*>(tree))
        return std::make_shared<const geometry::AxisBox>(boardBox);
    if (dynamic_cast<const board::DiagonalItemTree*>(tree))
        return std::make_shared<const geometry::OctagonBox>(boardBox.toOctagon());
    return boardBox.toLineBoundedShape();
}

} // namespace

std::unique_ptr<CellPathSearch> CellPathSearch::create(const board::ItemSet& startItems,
                                                       const board::ItemSet& destinationItems, SearchHost& host,
                                                       const RouteParameters& parameters) {
    auto search = std::make_unique<CellPathSearch>(host, parameters);
    if (!search->init(startItems, destinationItems)) return nullptr;
    return search;
}

CellPathSearch::CellPathSearch(SearchHost& host, const RouteParameters& parameters)
    : host_(&host), parameters_(&parameters),
      itemTree_(host.tree() ? host.tree() : &host.board().searchTrees().defaultTree()),
      estimator_(parameters.allLayerTraceCosts(), parameters.activeLayers(), parameters.viaCost()),
      random_(static_cast<std::uint64_t>(static_cast<std::int64_t>(parameters.ripupCost()))),
      stepLimit_(parameters.searchStepLimit()), pushLimit_(parameters.frontierPushLimit()) {
    host.searchScratch().clear();
}

CellPathSearch::~CellPathSearch() = default;

board::RouterBoard& CellPathSearch::board() const { return host_->board(); }

SearchScratch& CellPathSearch::scratch() const { return host_->searchScratch(); }

const SearchCounters& CellPathSearch::counters() const { return host_->searchScratch().counters; }

bool CellPathSearch::stopped() const { return host_->isStopped(); }

void CellPathSearch::push(const FrontierEntry& entry) {
    SearchScratch& s = scratch();
    s.frontier.push(entry);
    ++s.counters.frontierPushes;
}

void CellPathSearch::adjustForeignTracesAtPins(const board::ItemSet& items) {
    for (const board::BoardItemPtr& item : items) {
        if (!item->isPin() || item->netCount() < 2) continue;
        const auto& pin = static_cast<const board::ComponentPin&>(*item);
        for (const board::BoardItemPtr& contact : item->normalContacts()) {
            auto* trace = dynamic_cast<board::PathTrace*>(contact.get());
            if (!trace || trace->containsNet(parameters_->net())) continue;
            // Rooms grown against the trace's old entries go first.
            board().onItemChanged(*trace);
            itemTree_->adjustForeignTracesAtPins(pin, *trace);
        }
    }
}

bool CellPathSearch::init(const board::ItemSet& startItems, const board::ItemSet& destinationItems) {
    adjustForeignTracesAtPins(startItems);
    adjustForeignTracesAtPins(destinationItems);
    areaLanding_.emplace(destinationItems);
    for (const board::BoardItemPtr& item : destinationItems) {
        if (stopped()) return false;
        ItemRouteData::of(*item).setStart(false);
        const int count = item->treeShapeCountIn(*itemTree_);
        for (int i = 0; i < count; ++i) {
            const geometry::ConvexPolygonShapePtr shape = item->treeShapeIn(*itemTree_, i);
            if (shape) estimator_.addDestination(shape->boundingBox(), item->shapeLayer(i));
        }
    }
    // A copper area of the net in neither set was set aside by the caller:
    // no destination, and no start either (only start items' doors start).
    for (const board::BoardItemPtr& item : board().itemsOfNet(parameters_->net()))
        if (item->isCopperArea() && !destinationItems.contains(item) && !startItems.contains(item))
            ItemRouteData::of(*item).setStart(true);
    // Start doors are looked up in every room grown near a start; sorted
    // for the lookup only.
    std::vector<const board::BoardItem*>& starts = scratch().startItems;
    starts.clear();
    for (const board::BoardItemPtr& item : startItems) starts.push_back(item.get());
    std::sort(starts.begin(), starts.end());
    if (destinationItems.empty()) {
        if (!parameters_->fanoutMode()) return false;
        const geometry::AxisBox& box = board().getBoardBox();
        estimator_.addDestination(box, 0);
        estimator_.addDestination(box, parameters_->layerCount() - 1);
    }

    // From many start shapes (the rest of a large net), a shape's room grows
    // when the search first needs it: until then the shape waits in the
    // frontier with the estimate of its box, which no door of the shape
    // undercuts, and a search that ends near its destination leaves the
    // rooms of far start shapes ungrown. From a few, the rooms grow ahead:
    // that costs little, and rooms grown first around every start give
    // the start doors the widest rooms.
    std::vector<PendingStart>& pending = scratch().pendingStarts;
    pending.clear();
    for (const board::BoardItemPtr& item : startItems) {
        if (stopped()) return false;
        ItemRouteData::of(*item).setStart(true);
        if (!item->isNetMember()) continue;
        const int count = item->treeShapeCountIn(*itemTree_);
        for (int i = 0; i < count; ++i)
            if (item->treeShapeIn(*itemTree_, i)) pending.push_back({item, i});
    }
    if (pending.size() < LAZY_START_SHAPES) return growStartRoomsNow(startItems);
    bool added = false;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        const PendingStart& start = pending[k];
        const geometry::ConvexPolygonShapePtr shape = start.item->treeShapeIn(*itemTree_, start.shapeIndex);
        FrontierEntry entry;
        entry.portal = nullptr;
        entry.section = static_cast<int>(k);
        entry.sortValue = estimator_.estimate(shape->boundingBox(), start.item->shapeLayer(start.shapeIndex));
        push(entry);
        added = true;
    }
    if (host_->keepsCells()) {
        std::vector<MaximalCell*>& kept = scratch().completedCells;
        kept.clear();
        host_->cellsTouchingItems(startItems, kept);
        for (MaximalCell* cell : kept) {
            if (stopped()) return false;
            if (queueStartDoors(*cell)) added = true;
        }
    }
    return added;
}

bool CellPathSearch::growStartRoomsNow(const board::ItemSet& startItems) {
    const geometry::ConvexPolygonShapePtr region = startRegion(board().getBoardBox(), itemTree_);
    std::vector<GrowingCell*> growing;
    for (const PendingStart& start : scratch().pendingStarts)
        growing.push_back(&host_->createGrowingCell(region, start.item->shapeLayer(start.shapeIndex),
                                                    start.item->treeShapeIn(*itemTree_, start.shapeIndex)));
    std::vector<MaximalCell*>& completed = scratch().completedCells;
    completed.clear();
    if (host_->keepsCells()) host_->cellsTouchingItems(startItems, completed);
    for (GrowingCell* cell : growing) {
        if (stopped()) return false;
        const std::vector<MaximalCell*> made = host_->completeGrowingCell(*cell);
        completed.insert(completed.end(), made.begin(), made.end());
    }
    bool added = false;
    for (MaximalCell* cell : completed) {
        if (stopped()) return false;
        if (queueStartDoors(*cell)) added = true;
    }
    return added;
}

void CellPathSearch::growStartRoom(const PendingStart& start) {
    const geometry::ConvexPolygonShapePtr shape = start.item->treeShapeIn(*itemTree_, start.shapeIndex);
    if (!shape) return;
    const int layer = start.item->shapeLayer(start.shapeIndex);
    // Rooms that the search grew over the shape meanwhile hold doors into
    // it: they start too, since the new room only fills what they left.
    {
        CellArena::HitBuffer hits(host_->arena());
        ++scratch().counters.treeQueries;
        itemTree_->hitsAt(*shape, layer, *hits);
        for (const geometry::TreeSearchHit& hit : *hits) {
            MaximalCell* cell = MaximalCell::from(hit.object);
            if (cell == nullptr) continue;
            for (ItemPortal* door : cell->itemPortals()) {
                if (&door->item() != start.item.get() || door->shapeIndex() != start.shapeIndex) continue;
                if (!pointDoorUsable(*door, layer)) continue;
                SectionSearchState& state = door->sectionState(0);
                if (state.occupied) {
                    // Taken as a start already.
                    if (state.backtrackPortal == nullptr) continue;
                    // A path from another start ended at the door; from
                    // this start it leads on.
                    state.reset();
                }
                queueStartDoor(*cell, *door);
            }
        }
    }
    GrowingCell& growing = host_->createGrowingCell(startRegion(board().getBoardBox(), itemTree_), layer, shape);
    for (MaximalCell* cell : host_->completeGrowingCell(growing)) queueStartDoors(*cell);
}

bool CellPathSearch::queueStartDoors(MaximalCell& cell) {
    bool added = false;
    const std::vector<const board::BoardItem*>& starts = scratch().startItems;
    for (ItemPortal* door : cell.itemPortals()) {
        // Only the start items' own doors: an item set aside, or of the net
        // but in neither set, is no destination but no start either.
        if (door->isDestination()) continue;
        if (!std::binary_search(starts.begin(), starts.end(), &door->item())) continue;
        if (!pointDoorUsable(*door, cell.layer())) continue;
        queueStartDoor(cell, *door);
        added = true;
    }
    return added;
}

void CellPathSearch::queueStartDoor(MaximalCell& cell, ItemPortal& door) {
    const geometry::ConvexPolygonShapePtr itemShape = door.item().treeShapeIn(*itemTree_, door.shapeIndex());
    const geometry::ConvexPolygonShapePtr piece = itemShape ? itemShape->intersection(*cell.shape()) : nullptr;
    const geometry::RealPoint p = piece && !piece->isEmpty() ? piece->centreOfGravity() : door.shape()->centreOfGravity();
    FrontierEntry entry;
    entry.portal = &door;
    entry.section = 0;
    entry.expansionValue = 0.0;
    entry.sortValue = estimator_.estimateAtPoint(p, cell.layer());
    entry.nextCell = &cell;
    entry.entryLine = geometry::RealLine(p, p);
    push(entry);
}

bool CellPathSearch::step() {
    SearchScratch& s = scratch();
    if (hitPortal_ != nullptr || s.frontier.empty()) return false;
    FrontierEntry e;
    for (;;) {
        if (stopped()) return false;
        // The effort of this pass is spent: no hit, tried again later. The
        // entries added count too: a search that adds hundreds per step
        // spends its time and memory on the frontier, not on its steps.
        if ((stepLimit_ > 0 && s.counters.searchSteps >= stepLimit_) ||
            (pushLimit_ > 0 && s.counters.frontierPushes >= pushLimit_)) {
            s.counters.stepLimitReached = true;
            return false;
        }
        e = s.frontier.pop();
        ++s.counters.searchSteps;
        if (e.portal == nullptr) {
            growStartRoom(s.pendingStarts[static_cast<std::size_t>(e.section)]);
            if (s.frontier.empty()) return false;
            continue;
        }
        if (!e.portal->sectionState(e.section).occupied) break;
        if (s.frontier.empty()) return false;
    }
    SectionSearchState& state = e.portal->sectionState(e.section);
    state.backtrackPortal = e.backtrackPortal;
    state.backtrackSection = e.backtrackSection;
    state.ripped = e.ripped;
    state.shoveSide = e.shoveSide;

    if (e.portal->isViaSiteTile()) {
        expandViaSiteTile(e);
        return true;
    }
    if (e.portal->isItemPortal() && static_cast<ItemPortal*>(e.portal)->isDestination()) {
        // A door to a plane ends the path only where the pour has copper
        // that joins the destination.
        auto& door = static_cast<ItemPortal&>(*e.portal);
        if (areaLanding_ && AreaLanding::decides(door)) {
            const int layer = door.cell() != nullptr ? door.cell()->layer() : door.item().shapeLayer(door.shapeIndex());
            hitAreaEnd_ = areaLanding_->endAt(door, *itemTree_, parameters_->compensatedHalfWidth(layer));
            if (!hitAreaEnd_) {
                state.occupied = true;
                return true;
            }
        }
        hitPortal_ = e.portal;
        hitSection_ = e.section;
        s.counters.hit = true;
        return false;
    }
    // The path has just passed a via from one layer to another: it comes
    // from another section of the same via site. (A via site reached from
    // another via site on one layer is a new via.)
    const bool passedVia = e.portal->isViaSite() && e.backtrackPortal == e.portal;
    if (parameters_->fanoutMode() && passedVia) {
        hitPortal_ = e.portal;
        hitSection_ = e.section;
        s.counters.hit = true;
        return false;
    }
    if (parameters_->viasAllowed() && e.portal->isViaSite() && !passedVia) expandVia(e);
    if (e.nextCell == nullptr) {
        state.occupied = true;
        return true;
    }
    // Expanding may give the portal fresh section states; look the state
    // up again.
    if (expandCell(e)) e.portal->sectionState(e.section).occupied = true;
    return true;
}

std::optional<SearchHit> CellPathSearch::run() {
    while (step()) {
    }
    return hit();
}

std::optional<SearchHit> CellPathSearch::hit() const {
    if (hitPortal_ == nullptr) return std::nullopt;
    return SearchHit{hitPortal_, hitSection_, hitAreaEnd_};
}

} // namespace marrowick::routing
