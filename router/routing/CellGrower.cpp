/*
 * Sends a cell to the grower that fits the host's tree and drops a result that merely repeats a
 * completed neighbour. The other functions are the steps and tests for building a cell: linkTarget
 * turns a tree hit into a cell, and linkIfAllowed joins it after shouldLink and edgeAllowed agree.
 * enlargeInto tries a bigger region for a growing cell and changes that cell only on success.
 * Nothing is stored here; cells and portals come from the host's arena.
 */
#include "router/routing/CellGrower.h"

#include "router/routing/BoxCellGrower.h"
#include "router/routing/CellArena.h"
#include "router/routing/CellHost.h"
#include "router/routing/CellPortal.h"
#include "router/routing/CellSplitter.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/OctagonCellGrower.h"
#include "router/routing/PolygonCellGrower.h"
#include "router/board/BoardItem.h"
#include "router/board/DiagonalItemTree.h"
#include "router/board/OrthogonalItemTree.h"
#include "router/board/PathTrace.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/FixedSlopeShape.h"

namespace marrowick::routing {

namespace {

RouteCell* completeByTreeKind(RouteCell& cell, CellHost& host) {
    board::ItemSearchTree* tree = host.tree();
    if (tree && tree->form() == board::ItemSearchTree::Form::OCTAGONS) return OctagonCellGrower::complete(cell, host);
    if (tree && tree->form() == board::ItemSearchTree::Form::BOXES) return BoxCellGrower::complete(cell, host);
    return PolygonCellGrower::complete(cell, host);
}

// Closed containment. Boxes and octagons compare their bounds: their corner
// points are rounded and may lie just outside a shape that holds them.
bool holds(const geometry::ConvexPolygonShape& outer, const geometry::ConvexPolygonShape& inner) {
    const auto* fixedOuter = dynamic_cast<const geometry::FixedSlopeShape*>(&outer);
    const auto* fixedInner = dynamic_cast<const geometry::FixedSlopeShape*>(&inner);
    if (fixedOuter && fixedInner) return fixedOuter->containsShape(*fixedInner);
    return outer.contains(inner);
}

} // namespace

RouteCell* CellGrower::complete(RouteCell& cell, CellHost& host) {
    RouteCell* result = completeByTreeKind(cell, host);
    if (result && result->isMaximal() && duplicatesCompletedNeighbour(*result)) {
        // No new room: an enlargement allowed to overlap the neighbour can
        // grow into exactly the neighbour's shape. Kept, the copy would only
        // double the neighbour's portals, and the overlap between the two
        // has no border that one of them has alone, so it cannot be passed.
        host.detachCell(*result);
        return nullptr;
    }
    return result;
}

bool CellGrower::duplicatesCompletedNeighbour(const RouteCell& cell) {
    if (!cell.shape()) return false;
    // Looks only along portals, so it has to run after the grower has joined the cell to its
    // neighbours.
    for (const CellPortal* portal : cell.portals()) {
        if (portal->dimension() != 2) continue;
        const RouteCell* other = portal->otherCell(cell);
        // Holding each other both ways means equal shapes. A new cell of 10 by 8 inside a
        // neighbour of 10 by 10 passes the first test but not the second, and is kept.
        if (other && other->isMaximal() && other->shape() && holds(*other->shape(), *cell.shape()) &&
            holds(*cell.shape(), *other->shape()))
            return true;
    }
    return false;
}

std::optional<geometry::Line> CellGrower::firstProperBorderLine(const geometry::ConvexPolygonShape& shape) {
    const int n = shape.borderLineCount();
    for (int i = 1; i < n; ++i) {
        if (!(shape.corner(i - 1) == shape.corner(i))) return shape.borderLine(i - 1);
    }
    return std::nullopt;
}

bool CellGrower::edgeAllowed(const std::optional<geometry::Line>& line, const ObstacleCell& cell) {
    if (!line) {
        geometry::Diagnostics::line("CellGrower.edgeAllowed: no border line");
        return false;
    }
    const board::BoardItem& item = cell.item();
    if (!item.isTrace()) return true;
    const int index = cell.shapeIndex();
    // With three tree shapes, 0 and 2 are end segments and go on to the parallel test, while shape
    // 1 may be entered across any line.
    if (index != 0 && index != item.treeShapeCount() - 1) return true;
    const auto& polyline = static_cast<const board::PathTrace&>(item).getPolyline();
    if (index + 1 >= polyline->lineCount()) return true;
    return line->isParallel(polyline->line(index + 1));
}

bool CellGrower::shouldLink(const RouteCell& newCell, const RouteCell& other, const geometry::ConvexPolygonShape& piece) {
    if (newCell.hasPortalTo(other)) return false;
    if (newCell.isObstacle() && other.isObstacle()) {
        return static_cast<const ObstacleCell&>(newCell).item().sharesNet(
            static_cast<const ObstacleCell&>(other).item().nets());
    }
    if (!newCell.isObstacle() && !other.isObstacle()) return true;
    // A piece that is a single point yields no line, and edgeAllowed then refuses the link,
    // whatever kind of item the obstacle is.
    const std::optional<geometry::Line> line = firstProperBorderLine(piece);
    // Exactly one of the two is an obstacle by now, so the edge test runs once.
    for (const RouteCell* cell : {&newCell, &other}) {
        if (cell->isObstacle() && !edgeAllowed(line, static_cast<const ObstacleCell&>(*cell))) return false;
    }
    return true;
}

board::BoardItem* CellGrower::itemOf(const geometry::TreeSearchHit& hit) {
    // The item tree stores search-tree objects only.
    return hit.object ? static_cast<board::SearchTreeObject*>(hit.object)->asBoardItem() : nullptr;
}

bool CellGrower::isObstacle(const geometry::TreeSearchHit& hit, int net) {
    const board::BoardItem* item = itemOf(hit);
    return !item || item->isTraceObstacleForNet(net);
}

RouteCell* CellGrower::cellToBuild(RouteCell& cell, CellHost& host, int id, const char* grower) {
    if (cell.isGrowing()) return &host.arena().newMaximalCell(cell.shape(), cell.layer(), id);
    if (cell.isObstacle()) return &cell;
    geometry::Diagnostics::line(std::string(grower) + ".buildCell: the cell is neither growing nor an obstacle");
    return nullptr;
}

RouteCell* CellGrower::linkTarget(const geometry::TreeSearchHit& hit, CellHost& host) {
    if (auto* cell = MaximalCell::from(hit.object)) return cell;
    board::BoardItem* item = itemOf(hit);
    if (!item || !item->isPushable()) return nullptr;
    return ItemRouteData::of(*item).obstacleCell(host, hit.shapeIndex);
}

bool CellGrower::enlargeInto(GrowingCell& source, const RouteCell& newCell, geometry::ConvexPolygonShapePtr region,
                             double area, bool overlapNeighbour, CellHost& host, std::size_t* pieceCount) {
    MaximalCell* neighbour = nullptr;
    geometry::ConvexPolygonShapePtr overlap;
    if (overlapNeighbour) {
        // Starting from zero with a strict comparison leaves out overlaps without area and keeps
        // the first of equals: of 12, 30 and 30 the second is taken.
        double largest = 0.0;
        for (CellPortal* portal : newCell.portals()) {
            if (portal->dimension() != 2) continue;
            RouteCell* other = portal->otherCell(newCell);
            if (!other || !other->isMaximal()) continue;
            geometry::ConvexPolygonShapePtr s = portal->shape();
            if (s->area() > largest) {
                largest = s->area();
                neighbour = static_cast<MaximalCell*>(other);
                overlap = s;
            }
        }
    }
    CellArena& arena = host.arena();
    // Made in the arena directly and not through createGrowingCell, so this trial cell never
    // enters the host's pending list. It therefore has to be released here, as do the pieces
    // further down.
    GrowingCell& grown = arena.newGrowingCell(std::move(region), source.layer(), source.containedShape());
    std::vector<GrowingCell*> pieces;
    CellSplitter::splitGrowingCell(host, grown, host.currentNet(), neighbour, overlap.get(), pieces);
    arena.release(grown);
    if (pieceCount) *pieceCount = pieces.size();
    bool enlarged = false;
    // With an area of 100, one piece of 140 is taken; one piece of 100, or two of 90, leave the
    // source as it was. The source takes over the shapes before the pieces are released.
    if (pieces.size() == 1 && pieces.front()->shape()->area() > area) {
        source.setShape(pieces.front()->shape());
        source.setContainedShape(pieces.front()->containedShape());
        enlarged = true;
    }
    for (GrowingCell* piece : pieces) arena.release(*piece);
    return enlarged;
}

void CellGrower::linkIfAllowed(RouteCell& newCell, RouteCell& other, const geometry::ConvexPolygonShape& piece,
                               CellHost& host) {
    if (!shouldLink(newCell, other, piece)) return;
    // Both cells list the same portal object, which is what lets detachCell reach the neighbour
    // and take the portal off its list.
    CellPortal& portal = host.arena().newCellPortal(newCell, other);
    other.addPortal(portal);
    newCell.addPortal(portal);
}

} // namespace marrowick::routing
