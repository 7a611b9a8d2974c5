/*
 * Drives cells by hand on a board: growing cells wait in a list, are split, completed by the
 * grower and entered in the board's search tree as maximal cells. From a given cell, its growing
 * and obstacle neighbours are finished through its portals. The arena holds the cells and both
 * lists only point to them, so a growing cell that is removed stays in the arena until
 * resetCells(). The board has to outlive the host, because the destructor takes the completed
 * cells out of its tree.
 */
#include "router/routing/tests/CellTestHost.h"

#include "router/routing/CellGrower.h"
#include "router/routing/CellPortal.h"
#include "router/routing/CellSplitter.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/board/DiagonalItemTree.h"
#include "router/board/OrthogonalItemTree.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/LineBoundedShape.h"

#include <algorithm>

namespace marrowick::routing::testing {

CellTestHost::CellTestHost(board::RouterBoard& board, int clearanceClass, int net)
    : board_(&board), tree_(&board.searchTrees().treeFor(clearanceClass)), net_(net) {}

CellTestHost::~CellTestHost() { resetCells(); }

GrowingCell& CellTestHost::createGrowingCell(geometry::ConvexPolygonShapePtr shape, int layer,
                                             geometry::ConvexPolygonShapePtr containedShape) {
    GrowingCell& cell = arena_.newGrowingCell(std::move(shape), layer, std::move(containedShape));
    pending_.push_back(&cell);
    return cell;
}

GrowingCell& CellTestHost::growingCellContaining(const geometry::ConvexPolygonShapePtr& shape, int layer) {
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

void CellTestHost::detachCell(RouteCell& cell) {
    // Works on a copy: removing a growing neighbour detaches that one in turn, which can take
    // portals off this cell while the loop runs.
    const std::vector<CellPortal*> portals(cell.portals().begin(), cell.portals().end());
    for (CellPortal* portal : portals) {
        RouteCell* other = portal->otherCell(cell);
        if (!other) continue;
        other->removePortal(*portal);
        if (other->isGrowing()) removeGrowingCell(static_cast<GrowingCell&>(*other));
    }
    cell.clearPortals();
}

void CellTestHost::removeGrowingCell(GrowingCell& cell) {
    detachCell(cell);
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &cell), pending_.end());
}

MaximalCell* CellTestHost::completeAndRegister(GrowingCell& cell) {
    RouteCell* result = CellGrower::complete(cell, *this);
    if (!result || !result->isMaximal()) return nullptr;
    auto* maximal = static_cast<MaximalCell*>(result);
    if (maximal->shape()->dimension() < 2) return nullptr;
    // Each cell put into the tree is also listed here, because resetCells() takes out of the tree
    // only what it finds in this list.
    completed_.push_back(maximal);
    maximal->insertIntoTree(*tree_);
    return maximal;
}

std::vector<MaximalCell*> CellTestHost::completeGrowingCell(GrowingCell& cell) {
    std::vector<MaximalCell*> result;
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
    CellSplitter::splitGrowingCell(*this, cell, net_, neighbour, overlap.get(), pieces);
    removeGrowingCell(cell);
    bool first = true;
    for (GrowingCell* piece : pieces) {
        if (piece->shape()->dimension() < 2) continue;
        // The first piece with an area is completed as it is. The later ones were cut before its
        // result was in the tree, so they are split once more before they are completed.
        if (first) {
            first = false;
            if (MaximalCell* done = completeAndRegister(*piece)) result.push_back(done);
            continue;
        }
        for (GrowingCell* again : CellSplitter::splitGrowingCell(*this, *piece, net_, nullptr, nullptr)) {
            if (MaximalCell* done = completeAndRegister(*again)) result.push_back(done);
        }
    }
    return result;
}

void CellTestHost::completeNeighbours(RouteCell& cell) {
    for (bool changed = true; changed;) {
        changed = false;
        for (CellPortal* portal : cell.portals()) {
            RouteCell* other = portal->otherCell(cell);
            if (!other) continue;
            if (other->isGrowing()) {
                completeGrowingCell(static_cast<GrowingCell&>(*other));
                // Completing the neighbour removed it and its portal from the list being walked,
                // so the iterator is no longer valid and the walk starts over. It ends with a pass
                // that meets no growing neighbour.
                changed = true;
                break;
            }
            if (other->isObstacle() && !static_cast<ObstacleCell*>(other)->portalsComplete()) {
                CellGrower::complete(*other, *this);
                static_cast<ObstacleCell*>(other)->setPortalsComplete();
            }
        }
    }
}

// Each round removes the front cell from the pending list, so the loop advances even if nothing
// was completed. The limit is checked between rounds, and a cell split into several pieces can
// exceed it.
void CellTestHost::completeAll(std::size_t limit) {
    while (!pending_.empty() && completed_.size() < limit) completeGrowingCell(*pending_.front());
}

void CellTestHost::resetCells() {
    // The cells leave the tree before the arena is reset, or the tree would point to destroyed
    // cells.
    for (MaximalCell* cell : completed_) cell->removeFromTree();
    completed_.clear();
    pending_.clear();
    cellIdCounter_ = 0;
    board_->clearConnectionCaches();
    arena_.reset();
}

} // namespace marrowick::routing::testing
