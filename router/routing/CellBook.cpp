/*
 * Moves free-space cells from growing to completed. createGrowingCell puts a cell at the end of
 * pending_; completeGrowingCell cuts it into pieces with CellSplitter, takes it off the list and
 * hands the pieces to CellGrower, whose results go into completed_ and the search tree together.
 * removeMaximalCell goes the other way and leaves new growing cells for the neighbours. A portal
 * is listed by both cells it joins, so a removal has to clear the far side too. Tree entries and
 * route data point into the arena, so they go before it is reset.
 */
#include "router/routing/CellBook.h"

#include "router/routing/CellGrower.h"
#include "router/routing/CellPortal.h"
#include "router/routing/CellSplitter.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/board/DiagonalItemTree.h"
#include "router/board/OrthogonalItemTree.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/Shape.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace marrowick::routing {

namespace {

// The border line of a that holds the whole segment (a's interior on its
// left); none when no line does.
std::optional<geometry::Line> borderLineHolding(const geometry::ConvexPolygonShape& a,
                                                const geometry::ConvexPolygonShape& segment) {
    const std::vector<geometry::Point> ends = segment.corners();
    // all_of is true for an empty list, so a segment without corners would match the first border
    // line.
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

} // namespace

CellBook::CellBook(board::RouterBoard& board, int clearanceClass, std::unique_ptr<CellArena> arena)
    : board_(&board), tree_(&board.searchTrees().treeFor(clearanceClass)), arena_(std::move(arena)) {
    if (!arena_) arena_ = std::make_unique<CellArena>();
}

CellBook::CellBook(board::RouterBoard& board, int clearanceClass)
    : CellBook(board, clearanceClass, std::make_unique<CellArena>()) {}

// After takeArena the pointer is null and the reset has already run; another one would go through
// the null arena.
CellBook::~CellBook() {
    // Completed cells leave the tree before the arena drops them.
    if (arena_) resetCells();
}

GrowingCell& CellBook::createGrowingCell(geometry::ConvexPolygonShapePtr shape, int layer,
                                         geometry::ConvexPolygonShapePtr containedShape) {
    GrowingCell& cell = arena_->newGrowingCell(std::move(shape), layer, std::move(containedShape));
    // The slot is the index the cell is about to get, holes counted: with five slots, two of them
    // null, it is 5.
    cell.setPendingSlot(static_cast<std::ptrdiff_t>(pending_.size()));
    pending_.push_back(&cell);
    return cell;
}

GrowingCell& CellBook::growingCellContaining(const geometry::ConvexPolygonShapePtr& shape, int layer) {
    const geometry::AxisBox& box = board_->getBoardBox();
    geometry::ConvexPolygonShapePtr region;
    if (dynamic_cast<board::OrthogonalItemTree*>(tree_)) {
        region = std::make_shared<const geometry::AxisBox>(box);
    } else if (dynamic_cast<board::DiagonalItemTree*>(tree_)) {
        region = std::make_shared<const geometry::OctagonBox>(box.toOctagon());
    } else {
        region = box.toLineBoundedShape();
    }
    return createGrowingCell(region, layer, shape);
}

void CellBook::detachCell(RouteCell& cell) {
    // Removing a growing neighbour changes this cell's list too: work on a
    // copy.
    const std::vector<CellPortal*> portals(cell.portals().begin(), cell.portals().end());
    for (CellPortal* portal : portals) {
        RouteCell* other = portal->otherCell(cell);
        if (!other) continue;
        // The neighbour gives up the portal before it is removed itself: removeGrowingCell calls
        // back into detachCell, and a portal still listed there would lead straight back to this
        // cell. A chain of growing cells is taken out the same way, one after another.
        other->removePortal(*portal);
        if (other->isGrowing()) removeGrowingCell(static_cast<GrowingCell&>(*other));
    }
    cell.clearPortals();
}

void CellBook::removeGrowingCell(GrowingCell& cell) {
    detachCell(cell);
    const std::ptrdiff_t slot = cell.pendingSlot();
    // The slot must still point back at this very cell. One already removed has slot -1 and is
    // only detached, so a second call does not count its hole twice.
    if (slot < 0 || static_cast<std::size_t>(slot) >= pending_.size() || pending_[static_cast<std::size_t>(slot)] != &cell)
        return;
    pending_[static_cast<std::size_t>(slot)] = nullptr;
    cell.setPendingSlot(-1);
    ++pendingHoles_;
    while (pendingHead_ < pending_.size() && !pending_[pendingHead_]) ++pendingHead_;
    // Holes are closed in bulk, which spares most removals a walk over the list: 64 holes in 128
    // slots compact it (2 * 64 >= 128), 64 in 129 do not, and neither do 40 in 50.
    if (pendingHoles_ >= MIN_HOLES_TO_CLOSE && 2 * pendingHoles_ >= pending_.size()) compactPending();
}

void CellBook::compactPending() const {
    if (pendingHoles_ == 0) return;
    std::size_t kept = 0;
    // Works in place, since kept never runs ahead of the read position. From [null, A, null, B], A
    // moves to slot 0 and B to slot 1, and the list shrinks to two. The stored slots must follow,
    // or removeGrowingCell would no longer find the cells.
    for (GrowingCell* cell : pending_) {
        if (!cell) continue;
        cell->setPendingSlot(static_cast<std::ptrdiff_t>(kept));
        pending_[kept++] = cell;
    }
    pending_.resize(kept);
    pendingHead_ = 0;
    pendingHoles_ = 0;
}

// The reference is to the live list: a cell removed later can leave a null in it, and a new one
// can move its storage.
const std::vector<GrowingCell*>& CellBook::pending() const {
    compactPending();
    return pending_;
}

MaximalCell* CellBook::completeAndRegister(GrowingCell& cell) {
    RouteCell* result = CellGrower::complete(cell, *this);
    if (!result) return nullptr;
    if (!result->isMaximal()) {
        geometry::Diagnostics::line("CellBook: the cell grower returned a cell that is not complete");
        return nullptr;
    }
    auto* maximal = static_cast<MaximalCell*>(result);
    if (!maximal->shape() || maximal->shape()->dimension() < 2) return nullptr;
    // The list and the tree must hold the same cells: resetCells takes out of the tree just those
    // it finds in completed_.
    completed_.push_back(maximal);
    maximal->insertIntoTree(*tree_);
    if (observer_) observer_->cellShown(*maximal, false);
    return maximal;
}

std::vector<MaximalCell*> CellBook::completeGrowingCell(GrowingCell& cell) {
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
        // The split comes before the removal because removeGrowingCell detaches the cell and
        // clears its portals, and with them its link to the overlapped neighbour found above.
        CellSplitter::splitGrowingCell(*this, cell, net_, neighbour, overlap.get(), pieces);
        removeGrowingCell(cell);
        bool first = true;
        for (GrowingCell* piece : pieces) {
            if (!piece->shape() || piece->shape()->dimension() < 2) continue;
            if (first) {
                first = false;
                if (MaximalCell* done = completeAndRegister(*piece)) result.push_back(done);
                continue;
            }
            // The first piece may have become a completed cell in the tree by now and cover part
            // of this one, which was cut before that. So the piece is split again, against the
            // tree as it stands.
            for (GrowingCell* again : CellSplitter::splitGrowingCell(*this, *piece, net_, nullptr, nullptr))
                if (MaximalCell* done = completeAndRegister(*again)) result.push_back(done);
        }
    } catch (const std::exception& e) {
        if (observer_)
            observer_->failed("completing a cell", e.what());
        else
            geometry::Diagnostics::line(std::string("CellBook: exception while completing a cell: ") + e.what());
        result.clear();
    }
    return result;
}

void CellBook::completeNeighbours(RouteCell& cell) {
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
                CellGrower::complete(obstacle, *this);
                obstacle.setPortalsComplete();
                if (observer_) observer_->cellShown(obstacle, true);
                // The obstacle's new portals may join this cell's list too.
                changed = true;
                break;
            }
        }
    }
}

// The head is either past the end or on a live cell, because removeGrowingCell moves it over the
// holes. The limit counts all completed cells of the book, not those of this call: with 40 present
// and a limit of 50, ten more end the loop. One growing cell can yield several, so the total may
// pass the limit.
void CellBook::completeAll(std::size_t limit) {
    while (pendingHead_ < pending_.size() && completed_.size() < limit) completeGrowingCell(*pending_[pendingHead_]);
}

void CellBook::removeMaximalCell(MaximalCell& cell) {
    const std::vector<CellPortal*> portals(cell.portals().begin(), cell.portals().end());
    for (CellPortal* portal : portals) {
        RouteCell* other = portal->otherCell(cell);
        if (!other) continue;
        other->removePortal(*portal);
        // A growing neighbour gets no replacement. This cell's own list still names it, so
        // detachCell below removes it.
        if (other->isGrowing() || !other->shape() || !cell.shape()) continue;
        // The neighbour grows again into the space beyond the shared edge.
        const geometry::ConvexPolygonShapePtr edge = cell.shape()->intersection(*other->shape());
        if (!edge || edge->dimension() != 1) continue;
        const std::optional<geometry::Line> line = borderLineHolding(*cell.shape(), *edge);
        if (!line) continue;
        // The line comes from this cell's border, so the half plane lies on this cell's side. For
        // a cell over x 0 to 10 and a neighbour over x 10 to 20, the shared edge is at x = 10 and
        // the new cell may grow over x <= 10, starting from that edge. It is joined to the
        // neighbour alone, so detaching this cell leaves it in place.
        auto halfPlane = std::make_shared<const geometry::LineBoundedShape>(std::vector<geometry::Line>{*line});
        GrowingCell& grown = createGrowingCell(halfPlane, cell.layer(), edge);
        CellPortal& joint = arena_->newCellPortal(*other, grown, 1);
        other->addPortal(joint);
        grown.addPortal(joint);
    }
    detachCell(cell);
    cell.removeFromTree();
    const auto it = std::find(completed_.begin(), completed_.end(), &cell);
    if (it == completed_.end())
        geometry::Diagnostics::line("CellBook: a cell to remove is not among the completed cells");
    else
        completed_.erase(it);
    if (observer_) observer_->cellGone(cell);
}

bool CellBook::validate() {
    bool valid = true;
    for (MaximalCell* cell : completed_)
        if (!cell->validate(*this)) valid = false;
    return valid;
}

void CellBook::resetCells() {
    for (MaximalCell* cell : completed_) cell->removeFromTree();
    completed_.clear();
    pending_.clear();
    pendingHead_ = 0;
    pendingHoles_ = 0;
    cellIdCounter_ = 0;
    if (observer_) observer_->cellsCleared();
    // Route data refers to obstacle cells of the arena.
    board_->clearConnectionCaches();
    arena_->reset();
}

void CellBook::resetSearchStates() {
    for (MaximalCell* cell : completed_) cell->resetSearchStates();
}

std::unique_ptr<CellArena> CellBook::takeArena() {
    resetCells();
    return std::move(arena_);
}

} // namespace marrowick::routing
