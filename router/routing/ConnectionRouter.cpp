#include "router/routing/ConnectionRouter.h"

#include "router/routing/CellDrawing.h"
#include "router/routing/CellGrower.h"
#include "router/routing/CellPortal.h"
#include "router/routing/CellSplitter.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/SearchScratch.h"
#include "router/board/BoardItem.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/StopHandle.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/Shape.h"

#include <algorithm>
#include <exception>
#include <string>

namespace marrowick::routing {

namespace {

constexpr int MIN_TILE_SIZE = 10000;

// The border line of a that holds the whole segment (a's interior on its
// left); none when no line does.
std::optional<geometry::Line> borderLineHolding(const geometry::ConvexPolygonShape& a,
                                                const geometry::ConvexPolygonShape& segment) {
    const std::vector<geometry::Point> ends = segment.corners();
    if (ends.empty()) return std::nullopt;
    for (int i = 0; i < a.borderLineCount(); ++i) {
        const geometry::Line line = a.borderLine(i);
        const bool holdsAll = std::all_of(ends.begin(), ends.end(), [&](const geometry::Point& p) {
            return line.sideOf(p) == geometry::LineSide::ON_LINE;
        });
        if (holdsAll) return line;
    }
    return std::nullopt;
}

// The arenas and search buffers of routers that went, for the next router.
// A routing pass makes a router per connection; this keeps their memory.
class MemoryShelf {
public:
    struct Memory {
        std::unique_ptr<CellArena> arena;
        // The frontier and buffers grown by the router's searches.
        std::optional<SearchScratch> scratch;
    };

    static MemoryShelf& instance() {
        static MemoryShelf shelf;
        return shelf;
    }

    // A reset arena, used before or new, and the buffers of a router that
    // went (none at first).
    Memory take() {
        const std::lock_guard lock(mutex_);
        if (shelf_.empty()) return Memory{std::make_unique<CellArena>(), std::nullopt};
        Memory memory = std::move(shelf_.back());
        shelf_.pop_back();
        return memory;
    }
    void put(Memory memory) {
        const std::lock_guard lock(mutex_);
        if (shelf_.size() < MAX_KEPT) shelf_.push_back(std::move(memory));
    }

private:
    // One per worker thread is plenty; a few more cost nothing.
    static constexpr std::size_t MAX_KEPT = 4;
    std::mutex mutex_;
    std::vector<Memory> shelf_;
};

} // namespace

ConnectionRouter::ConnectionRouter(board::RouterBoard& board, int clearanceClass, bool keepCells)
    : board_(&board), tree_(&board.searchTrees().treeFor(clearanceClass)), clearanceClass_(clearanceClass),
      viaSiteGrid_(board, tileSizeFor(board.rules().defaultViaSize())), keepCells_(keepCells) {
    MemoryShelf::Memory memory = MemoryShelf::instance().take();
    arena_ = std::move(memory.arena);
    if (memory.scratch) searchScratch() = std::move(*memory.scratch);
}

ConnectionRouter::~ConnectionRouter() {
    // Completed cells leave the tree before the arena drops them.
    resetCells();
    MemoryShelf::instance().put(MemoryShelf::Memory{std::move(arena_), std::move(searchScratch())});
}

int ConnectionRouter::tileSizeFor(double largestViaExtent) {
    return std::max(geometry::IntegerMath::saturatingInt(5.0 * largestViaExtent), MIN_TILE_SIZE);
}

void ConnectionRouter::prepare(int net, const board::StopHandle* stopHandle,
                               std::optional<geometry::TimeBudget> timeLimit) {
    if (keepCells_ && net != currentNet_) {
        std::vector<MaximalCell*> dependent;
        for (MaximalCell* cell : completedCells_)
            if (cell->dependsOnNet()) dependent.push_back(cell);
        for (MaximalCell* cell : dependent) removeMaximalCell(*cell);
        for (const board::BoardItemPtr& item : board_->itemsOfNet(net)) board_->onItemChanged(*item);
    }
    currentNet_ = net;
    stopHandle_ = stopHandle;
    timeLimit_ = timeLimit;
}

bool ConnectionRouter::isStopped() const {
    if (timeLimit_ && timeLimit_->isExceeded()) return true;
    return stopHandle_ != nullptr && stopHandle_->isStopRequested();
}

// ---- cells

GrowingCell& ConnectionRouter::createGrowingCell(geometry::ConvexPolygonShapePtr shape, int layer,
                                                 geometry::ConvexPolygonShapePtr containedShape) {
    GrowingCell& cell = arena_->newGrowingCell(std::move(shape), layer, std::move(containedShape));
    pendingCells_.push_back(&cell);
    return cell;
}

void ConnectionRouter::detachCell(RouteCell& cell) {
    // Removing a growing neighbour changes this cell's list too: work on a
    // copy.
    const std::vector<CellPortal*> portals(cell.portals().begin(), cell.portals().end());
    for (CellPortal* portal : portals) {
        RouteCell* other = portal->otherCell(cell);
        if (!other) continue;
        other->removePortal(*portal);
        if (other->isGrowing()) removeGrowingCell(static_cast<GrowingCell&>(*other));
    }
    cell.clearPortals();
}

void ConnectionRouter::removeGrowingCell(GrowingCell& cell) {
    detachCell(cell);
    pendingCells_.erase(std::remove(pendingCells_.begin(), pendingCells_.end(), &cell), pendingCells_.end());
}

RouteCell* ConnectionRouter::completeByGrower(ConnectionRouter& router, RouteCell& cell) {
    return CellGrower::complete(cell, router);
}

MaximalCell* ConnectionRouter::completeAndRegister(ConnectionRouter& router, GrowingCell& cell) {
    RouteCell* result = completeByGrower(router, cell);
    if (!result) return nullptr;
    if (!result->isMaximal()) {
        geometry::Diagnostics::line("ConnectionRouter: the cell grower returned a cell that is not complete");
        return nullptr;
    }
    auto* maximal = static_cast<MaximalCell*>(result);
    if (!maximal->shape() || maximal->shape()->dimension() < 2) return nullptr;
    router.completedCells_.push_back(maximal);
    maximal->insertIntoTree(*router.tree_);
    router.publish(*maximal, false);
    return maximal;
}

std::vector<MaximalCell*> ConnectionRouter::completeGrowingCell(GrowingCell& cell) {
    std::vector<MaximalCell*> result;
    try {
        MaximalCell* neighbour = nullptr;
        geometry::ConvexPolygonShapePtr overlap;
        for (CellPortal* portal : cell.portals()) {
            RouteCell* other = portal->otherCell(cell);
            if (other && other->isMaximal() && portal->dimension() == 2) {
                neighbour = static_cast<MaximalCell*>(other);
                overlap = portal->shape();
                break;
            }
        }
        std::vector<GrowingCell*> pieces;
        CellSplitter::splitGrowingCell(*this, cell, currentNet_, neighbour, overlap.get(), pieces);
        removeGrowingCell(cell);
        bool first = true;
        for (GrowingCell* piece : pieces) {
            if (!piece->shape() || piece->shape()->dimension() < 2) continue;
            if (first) {
                first = false;
                if (MaximalCell* done = completeAndRegister(*this, *piece)) result.push_back(done);
                continue;
            }
            for (GrowingCell* again : CellSplitter::splitGrowingCell(*this, *piece, currentNet_, nullptr, nullptr))
                if (MaximalCell* done = completeAndRegister(*this, *again)) result.push_back(done);
        }
    } catch (const std::exception& e) {
        printFailure("completing a cell", e.what());
        result.clear();
    }
    return result;
}

void ConnectionRouter::completeNeighbours(RouteCell& cell) {
    // Completing a neighbour changes the portal list: start over.
    for (bool changed = true; changed;) {
        changed = false;
        for (CellPortal* portal : cell.portals()) {
            RouteCell* other = portal->otherCell(cell);
            if (!other) continue;
            if (other->isGrowing()) {
                completeGrowingCell(static_cast<GrowingCell&>(*other));
                changed = true;
                break;
            }
            if (other->isObstacle()) {
                auto& obstacle = static_cast<ObstacleCell&>(*other);
                if (obstacle.portalsComplete()) continue;
                completeByGrower(*this, obstacle);
                obstacle.setPortalsComplete();
                publish(obstacle, true);
                // The obstacle's new portals may join this cell's list too.
                changed = true;
                break;
            }
        }
    }
}

void ConnectionRouter::cellsTouchingItems(const board::ItemSet& items, std::vector<MaximalCell*>& result) {
    const std::size_t first = result.size();
    for (MaximalCell* cell : completedCells_) {
        for (ItemPortal* door : cell->itemPortals()) {
            if (items.contains(door->item().sharedItem())) {
                result.push_back(cell);
                break;
            }
        }
    }
    std::sort(result.begin() + static_cast<std::ptrdiff_t>(first), result.end(),
              [](const MaximalCell* a, const MaximalCell* b) { return a->id() < b->id(); });
}

void ConnectionRouter::removeMaximalCell(MaximalCell& cell) {
    const std::vector<CellPortal*> portals(cell.portals().begin(), cell.portals().end());
    for (CellPortal* portal : portals) {
        RouteCell* other = portal->otherCell(cell);
        if (!other) continue;
        other->removePortal(*portal);
        if (other->isGrowing() || !other->shape() || !cell.shape()) continue;
        // The neighbour grows again into the space beyond the shared edge.
        const geometry::ConvexPolygonShapePtr edge = cell.shape()->intersection(*other->shape());
        if (!edge || edge->dimension() != 1) continue;
        const std::optional<geometry::Line> line = borderLineHolding(*cell.shape(), *edge);
        if (!line) continue;
        auto halfPlane = std::make_shared<const geometry::LineBoundedShape>(std::vector<geometry::Line>{*line});
        GrowingCell& grown = createGrowingCell(halfPlane, cell.layer(), edge);
        CellPortal& joint = arena_->newCellPortal(*other, grown, 1);
        other->addPortal(joint);
        grown.addPortal(joint);
    }
    detachCell(cell);
    cell.removeFromTree();
    const auto it = std::find(completedCells_.begin(), completedCells_.end(), &cell);
    if (it == completedCells_.end())
        geometry::Diagnostics::line("ConnectionRouter: a cell to remove is not among the completed cells");
    else
        completedCells_.erase(it);
    unpublish(&cell);
    if (cell.shape()) viaSiteGrid_.forgetViaSitesNear(*cell.shape());
}

bool ConnectionRouter::validateCells() {
    bool valid = true;
    for (MaximalCell* cell : completedCells_)
        if (!cell->validate(*this)) valid = false;
    return valid;
}

void ConnectionRouter::forgetRoomsAt(const board::BoardItem& item) {
    auto& changed = const_cast<board::BoardItem&>(item);
    const int count = changed.treeShapeCountIn(*tree_);
    std::vector<MaximalCell*> overlapping;
    CellArena::HitBuffer hits(*arena_);
    for (int i = 0; i < count; ++i) {
        const geometry::ConvexPolygonShapePtr shape = changed.treeShapeIn(*tree_, i);
        if (!shape) continue;
        viaSiteGrid_.forgetViaSitesNear(*shape);
        hits->clear();
        tree_->hitsAt(*shape, changed.shapeLayer(i), *hits);
        for (const geometry::TreeSearchHit& hit : *hits) {
            MaximalCell* cell = MaximalCell::from(hit.object);
            if (cell && std::find(overlapping.begin(), overlapping.end(), cell) == overlapping.end())
                overlapping.push_back(cell);
        }
    }
    for (MaximalCell* cell : overlapping) removeMaximalCell(*cell);
}

void ConnectionRouter::release() {
    resetCells();
    viaSiteGrid_.reset();
}

void ConnectionRouter::resetCells() {
    for (MaximalCell* cell : completedCells_) cell->removeFromTree();
    completedCells_.clear();
    pendingCells_.clear();
    cellIdCounter_ = 0;
    clearPicture();
    // Route data refers to obstacle cells of the arena.
    board_->clearConnectionCaches();
    viaSiteGrid_.reset();
    arena_->reset();
}

void ConnectionRouter::resetCellsKeepingTree() {
    for (MaximalCell* cell : completedCells_) cell->resetSearchStates();
    const std::uint64_t generation = arena_->generation();
    board_->forEachItem([generation](const board::BoardItemPtr& item) {
        if (ItemRouteData* data = ItemRouteData::peek(*item)) {
            data->resetSearchStates(generation);
            data->setDetour(nullptr);
        }
    });
    viaSiteGrid_.reset();
}

// ---- drawing

void ConnectionRouter::publish(const RouteCell& cell, bool obstacle) {
    if (!cell.shape()) return;
    const std::lock_guard lock(pictureMutex_);
    picture_.push_back(PictureEntry{cell.shape(), cell.layer(), obstacle, &cell});
}

void ConnectionRouter::unpublish(const void* owner) {
    const std::lock_guard lock(pictureMutex_);
    std::erase_if(picture_, [owner](const PictureEntry& entry) { return entry.owner == owner; });
}

void ConnectionRouter::clearPicture() {
    const std::lock_guard lock(pictureMutex_);
    picture_.clear();
}

std::size_t ConnectionRouter::publishedShapeCount() const {
    const std::lock_guard lock(pictureMutex_);
    return picture_.size();
}

void ConnectionRouter::draw(board::Graphics* graphics, const board::DrawingContext& context,
                            double intensity) const {
    if (!graphics) return;
    std::vector<PictureEntry> picture;
    {
        const std::lock_guard lock(pictureMutex_);
        picture = picture_;
    }
    // Free space first, then the obstacles the search opened on top.
    for (const PictureEntry& entry : picture)
        if (!entry.obstacle)
            fillRouteShape(graphics, context, entry.shape, entry.layer, context.getTraceColours(false), intensity);
    for (const PictureEntry& entry : picture)
        if (entry.obstacle)
            fillRouteShape(graphics, context, entry.shape, entry.layer, context.getKeepoutColours(), intensity);
}

void ConnectionRouter::printFailure(std::string_view phase, std::string_view what) const {
    std::string text = "ConnectionRouter: exception while ";
    text += phase;
    text += " (net ";
    text += std::to_string(currentNet_);
    text += "): ";
    text += what;
    geometry::Diagnostics::line(text);
}

} // namespace marrowick::routing
