/*
 * Looks after what a router holds around its searches: the cells with their arena, the via-site
 * grid and a picture of the cells for drawing. The arena and search buffers come from a
 * process-wide shelf in the constructor and go back to it in the destructor. The cell book reports
 * cells that appear or go through BookObserver, which updates the picture and the via sites. A
 * connection starts with prepare, which sets the net, the stop handle and the time limit that
 * isStopped later reads. The picture has its own lock, so a painting thread works from a copy
 * while the worker routes.
 */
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

// The arenas and search buffers of routers that went, for the next router.
// A routing pass makes a router per connection; this keeps their memory.
class MemoryShelf {
public:
    using Memory = ConnectionRouter::ShelvedMemory;

    // Built once on first use, even when several threads arrive together.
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
    // With four sets on the shelf a further one is dropped: it dies with the parameter, after the
    // lock has been released.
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
    : ConnectionRouter(board, clearanceClass, keepCells, MemoryShelf::instance().take()) {}

ConnectionRouter::ConnectionRouter(board::RouterBoard& board, int clearanceClass, bool keepCells,
                                   ShelvedMemory memory)
    : board_(&board), clearanceClass_(clearanceClass), cells_(board, clearanceClass, std::move(memory.arena)),
      viaSiteGrid_(board, tileSizeFor(board.rules().defaultViaSize())), keepCells_(keepCells) {
    // Set in the body and not earlier, because the callbacks use the via-site grid and the
    // picture, which are built after the book.
    cells_.setObserver(&bookObserver_);
    if (memory.scratch) searchScratch() = std::move(*memory.scratch);
}

ConnectionRouter::~ConnectionRouter() {
    // Completed cells leave the tree before the arena goes back on the shelf.
    viaSiteGrid_.reset();
    std::unique_ptr<CellArena> arena = cells_.takeArena();
    // The observer stays on while the arena is taken, so reports about leaving cells still reach a
    // whole router. It must be off before the members die: the picture and the grid are destroyed
    // before the book, and a late report would touch them.
    cells_.setObserver(nullptr);
    MemoryShelf::instance().put(ShelvedMemory{std::move(arena), std::move(searchScratch())});
}

// An extent of 1500 gives 7500, which is raised to 10000; an extent of 3000 gives 15000.
int ConnectionRouter::tileSizeFor(double largestViaExtent) {
    return std::max(geometry::IntegerMath::saturatingInt(5.0 * largestViaExtent), MIN_TILE_SIZE);
}

void ConnectionRouter::prepare(int net, const board::StopHandle* stopHandle,
                               std::optional<geometry::TimeBudget> timeLimit) {
    // The comparison needs the previous net, so it must come before setNet. For the same net the
    // kept cells stay as they are.
    if (keepCells_ && net != cells_.currentNet()) {
        // Collected first, because removing a cell changes the list that the loop runs over.
        std::vector<MaximalCell*> dependent;
        for (MaximalCell* cell : cells_.completed())
            if (cell->dependsOnNet()) dependent.push_back(cell);
        for (MaximalCell* cell : dependent) cells_.removeMaximalCell(*cell);
        // The items have not changed; the notice is what makes the kept cells touching them go.
        for (const board::BoardItemPtr& item : board_->itemsOfNet(net)) board_->onItemChanged(*item);
    }
    cells_.setNet(net);
    stopHandle_ = stopHandle;
    timeLimit_ = timeLimit;
}

bool ConnectionRouter::isStopped() const {
    if (timeLimit_ && timeLimit_->isExceeded()) return true;
    return stopHandle_ != nullptr && stopHandle_->isStopRequested();
}

// ---- cells

void ConnectionRouter::BookObserver::cellShown(const RouteCell& cell, bool obstacle) {
    router_->publish(cell, obstacle);
}

void ConnectionRouter::BookObserver::cellGone(const RouteCell& cell) {
    // Finds the entries by the address that publish stored as their owner.
    router_->unpublish(&cell);
    // The shape is read here, so a cell must be reported before its memory is given up.
    if (cell.shape()) router_->viaSiteGrid_.forgetViaSitesNear(*cell.shape());
}

// Clears the picture only; resetCells empties the via-site grid itself.
void ConnectionRouter::BookObserver::cellsCleared() { router_->clearPicture(); }

// Appends to result and sorts just the new part by id, so the order does not depend on how the
// book lists its cells, and entries already there keep their places. The break takes a cell once
// even if several of its doors lead to listed items.
void ConnectionRouter::cellsTouchingItems(const board::ItemSet& items, std::vector<MaximalCell*>& result) {
    const std::size_t first = result.size();
    for (MaximalCell* cell : cells_.completed()) {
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

void ConnectionRouter::forgetRoomsAt(const board::BoardItem& item) {
    auto& changed = const_cast<board::BoardItem&>(item);
    board::ItemSearchTree& tree = *cells_.tree();
    const int count = changed.treeShapeCountIn(tree);
    // An item may have several shapes in the tree, each on its own layer; via sites and cells are
    // looked up shape by shape.
    std::vector<MaximalCell*> overlapping;
    CellArena::HitBuffer hits(cells_.arena());
    for (int i = 0; i < count; ++i) {
        const geometry::ConvexPolygonShapePtr shape = changed.treeShapeIn(tree, i);
        if (!shape) continue;
        viaSiteGrid_.forgetViaSitesNear(*shape);
        hits->clear();
        tree.hitsAt(*shape, changed.shapeLayer(i), *hits);
        for (const geometry::TreeSearchHit& hit : *hits) {
            // The tree holds board items as well as cells; a hit that is no completed cell gives
            // null and is skipped.
            MaximalCell* cell = MaximalCell::from(hit.object);
            // One cell can overlap several shapes of the item; listed twice, it would be removed
            // twice.
            if (cell && std::find(overlapping.begin(), overlapping.end(), cell) == overlapping.end())
                overlapping.push_back(cell);
        }
    }
    // Removal waits until the queries are done, since it takes cells out of the tree being
    // searched and gives their neighbours new growing cells.
    for (MaximalCell* cell : overlapping) cells_.removeMaximalCell(*cell);
}

void ConnectionRouter::release() {
    resetCells();
    viaSiteGrid_.reset();
}

void ConnectionRouter::resetCells() {
    viaSiteGrid_.reset();
    cells_.resetCells();
}

// For a further search over the same cells: their shapes and tree entries stay, while the search
// states of cells and items, the stored detours and the via sites are cleared.
void ConnectionRouter::resetCellsKeepingTree() {
    cells_.resetSearchStates();
    const std::uint64_t generation = cells_.arena().generation();
    board_->forEachItem([generation](const board::BoardItemPtr& item) {
        if (ItemRouteData* data = ItemRouteData::peek(*item)) {
            data->resetSearchStates(generation);
            // ConnectionDetour::of returns a stored detour without checking it, so one left here
            // would describe the chain as it was before the board changed.
            data->setDetour(nullptr);
        }
    });
    viaSiteGrid_.reset();
}

// ---- drawing

void ConnectionRouter::publish(const RouteCell& cell, bool obstacle) {
    if (!cell.shape()) return;
    const std::lock_guard lock(pictureMutex_);
    // The entry carries the shape and layer that drawing needs. The cell's address serves only for
    // comparison in unpublish, so draw does not follow it into the arena.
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

// The worker may publish or remove shapes as soon as the lock is released, so the count holds for
// that moment only.
std::size_t ConnectionRouter::publishedShapeCount() const {
    const std::lock_guard lock(pictureMutex_);
    return picture_.size();
}

void ConnectionRouter::draw(board::Graphics* graphics, const board::DrawingContext& context,
                            double intensity) const {
    if (!graphics) return;
    // Copied under the lock and painted outside it: publish and unpublish take the same lock, and
    // a slow painter would otherwise hold up the routing.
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

// Phase "tracing", net 12 and what "no shape" give "ConnectionRouter: exception while tracing (net
// 12): no shape". Failures reported by the cell book come through here too, with the net that the
// book holds at that time.
void ConnectionRouter::printFailure(std::string_view phase, std::string_view what) const {
    std::string text = "ConnectionRouter: exception while ";
    text += phase;
    text += " (net ";
    text += std::to_string(cells_.currentNet());
    text += "): ";
    text += what;
    geometry::Diagnostics::line(text);
}

} // namespace marrowick::routing
