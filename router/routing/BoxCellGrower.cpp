/*
 * Turns an incomplete routing cell into a finished axis box, or wires an obstacle cell, by asking
 * the search tree what meets its box and opening new growing cells where the border stays free.
 * Each hit that bounds the cell becomes a piece, sorted counter-clockwise along the border, and
 * marks the sides it touches in the shared record. A growing source is first enlarged over an
 * untouched side and the record rebuilt, until that fails or the retry bound is met. Only then do
 * the gaps between neighbouring pieces become regions reaching to the board's edge, joined to the
 * cell by portals.
 */
#include "router/routing/BoxCellGrower.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellHost.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/board/BoardItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <string>

namespace marrowick::routing {

using geometry::AxisBox;
using geometry::IntegerPoint;

namespace {

constexpr std::int32_t LIMIT = geometry::CoordinateLimits::LIMIT;
// Enlargements of one completion; each takes a strictly larger box, so the
// loop ends long before.
constexpr int MAX_BOX_ENLARGEMENTS = 64;

std::shared_ptr<const AxisBox> boxPtr(const AxisBox& box) { return std::make_shared<const AxisBox>(box); }

} // namespace

// ---- candidates

BoxGrowthCandidate::BoxGrowthCandidate(BoxCellGrower& record, const AxisBox& obstacleShape, const AxisBox& piece)
    : obstacleShape_(obstacleShape), piece_(piece) {
    const IntegerPoint L = record.box_.lowerLeft(), U = record.box_.upperRight();
    const IntegerPoint pl = piece.lowerLeft(), pu = piece.upperRight();
    std::array<bool, 4>& touched = record.sideTouched_;
    // The strict comparisons leave out mere corner contact: in a box (0,0)-(10,10) a piece that is
    // only the point (10,10) marks no side, so tryEnlarge may still move the top or the right
    // side.
    if (pl.y == L.y && pu.x > L.x && pl.x < U.x) touched[0] = true;
    if (pu.x == U.x && pu.y > L.y && pl.y < U.y) touched[1] = true;
    if (pu.y == U.y && pu.x > L.x && pl.x < U.x) touched[2] = true;
    if (pl.x == L.x && pu.y > L.y && pl.y < U.y) touched[3] = true;

    // A piece over a corner begins on the side walked before that corner. In a box (0,0)-(10,10)
    // the piece (0,0)-(4,3) fails side 0 because its x is not above 0, and begins on side 3
    // instead.
    if (pl.y == L.y && pl.x > L.x) startSide_ = 0;
    else if (pu.x == U.x && pl.y > L.y) startSide_ = 1;
    else if (pu.y == U.y) startSide_ = 2;
    else if (pl.x == L.x) startSide_ = 3;
    else geometry::Diagnostics::line("BoxGrowthCandidate: the piece begins on no side of the cell");

    // The sides are tried in reverse order here, so that the last side reached counter-clockwise
    // wins: (7,0)-(10,5) in the same box begins on side 0 but ends on side 1.
    if (pl.x == L.x && pl.y > L.y) endSide_ = 3;
    else if (pu.y == U.y && pl.x > L.x) endSide_ = 2;
    else if (pu.x == U.x) endSide_ = 1;
    else if (pl.y == L.y) endSide_ = 0;
    else geometry::Diagnostics::line("BoxGrowthCandidate: the piece ends on no side of the cell");
}

std::int64_t BoxGrowthCandidate::compareTo(const BoxGrowthCandidate& other) const {
    if (startSide_ != other.startSide_) return startSide_ - other.startSide_;
    const IntegerPoint pl = piece_.lowerLeft(), pu = piece_.upperRight();
    const IntegerPoint ol = other.piece_.lowerLeft(), ou = other.piece_.upperRight();
    // Coordinates are widened to 64 bits before subtracting, so the difference cannot overflow.
    std::int64_t d = 0;
    switch (startSide_) {
    case 0: d = static_cast<std::int64_t>(pl.x) - ol.x; break;
    case 1: d = static_cast<std::int64_t>(pl.y) - ol.y; break;
    // Top and left are walked towards smaller coordinates, so the operands swap: on side 2 a piece
    // starting at x 9 comes before one starting at x 4.
    case 2: d = static_cast<std::int64_t>(ou.x) - pu.x; break;
    case 3: d = static_cast<std::int64_t>(ou.y) - pu.y; break;
    default:
        geometry::Diagnostics::line("BoxGrowthCandidate.compareTo: invalid start side");
        return 0;
    }
    if (d != 0) return d;
    // Adding 4 keeps the remainder non-negative: a piece from side 3 to side 0 gives (0 - 3 + 4) %
    // 4 = 1, one corner wrapped.
    const int wrap = (endSide_ - startSide_ + 4) % 4, otherWrap = (other.endSide_ - other.startSide_ + 4) % 4;
    if (wrap != otherWrap) return wrap - otherWrap;
    switch (endSide_) {
    case 0: d = static_cast<std::int64_t>(pu.x) - ou.x; break;
    case 1: d = static_cast<std::int64_t>(pu.y) - ou.y; break;
    case 2: d = static_cast<std::int64_t>(ol.x) - pl.x; break;
    case 3: d = static_cast<std::int64_t>(ol.y) - pl.y; break;
    default:
        geometry::Diagnostics::line("BoxGrowthCandidate.compareTo: invalid end side");
        return 0;
    }
    return d;
}

// ---- the growth record

BoxCellGrower::BoxCellGrower(RouteCell& sourceCell, RouteCell& newCell)
    : newCell_(&newCell), sourceCell_(&sourceCell), fromObstacle_(sourceCell.isObstacle()) {
    const auto* box = dynamic_cast<const AxisBox*>(newCell.shape().get());
    // A record cannot exist without a box, so another shape throws; buildCell tests the source's
    // shape beforehand and reports it without an exception.
    if (!box) throw std::logic_error("BoxCellGrower: the cell is no axis box");
    box_ = *box;
}

RouteCell* BoxCellGrower::complete(RouteCell& cell, CellHost& host) {
    if (!host.tree()) {
        geometry::Diagnostics::line("BoxCellGrower.complete: the router has no search tree");
        return nullptr;
    }
    // Each pass starts from the source's current shape with a fresh id and a new tree query,
    // because a larger box can meet other objects. After 64 enlargements tryEnlarge is no longer
    // called and the latest build is wired as it stands.
    for (int attempt = 0;; ++attempt) {
        std::optional<BoxCellGrower> record = buildCell(cell, host, host.nextCellId());
        if (!record) return nullptr;
        if (attempt < MAX_BOX_ENLARGEMENTS && record->tryEnlarge(host)) {
            // The cell just built has the box from before the enlargement, so it is given up
            // before the next pass builds its successor.
            host.detachCell(record->newCell());
            continue;
        }
        // Overlaps give an obstacle cell no candidates, so one that is overlapped but touched by
        // nothing is also treated as isolated. A growing source with an empty list gets no
        // neighbours.
        if (record->candidates_.empty()) {
            if (record->fromObstacle_) growAroundIsolatedObstacle(static_cast<ObstacleCell&>(cell), host);
        } else {
            record->addGrowingNeighbours(host);
        }
        // Wiring an obstacle cell makes no new completed cell, so it is not counted.
        if (cell.isGrowing()) ++host.arena().counters().cellsGrown;
        return record->newCell_;
    }
}

// Needs a host with a search tree, which complete makes sure of. Besides filling the record, it
// puts portals and links on the new cell while it goes through the hits.
std::optional<BoxCellGrower> BoxCellGrower::buildCell(RouteCell& cell, CellHost& host, int id) {
    const auto* box = dynamic_cast<const AxisBox*>(cell.shape().get());
    if (!box) {
        geometry::Diagnostics::line("BoxCellGrower.buildCell: the cell is no axis box");
        return std::nullopt;
    }
    CellArena& arena = host.arena();
    RouteCell* newCell = CellGrower::cellToBuild(cell, host, id, "BoxCellGrower");
    if (!newCell) return std::nullopt;
    std::optional<BoxCellGrower> record(std::in_place, cell, *newCell);
    board::ItemSearchTree& tree = *host.tree();
    const int net = host.currentNet();
    CellArena::HitBuffer hits(arena);
    ++arena.counters().treeQueries;
    tree.hitsAt(*box, cell.layer(), *hits);
    auto* maximal = newCell->isMaximal() ? static_cast<MaximalCell*>(newCell) : nullptr;
    for (const geometry::TreeSearchHit& hit : *hits) {
        // The query can report the new cell itself; as a candidate it would touch all four sides
        // and stop every enlargement.
        if (maximal && hit.object == static_cast<geometry::TreeStorable*>(maximal)) continue;
        // What does not block the current net gets no candidate, so it marks no side as touched
        // and ends no gap: the box may grow over it.
        if (maximal && !isObstacle(hit, net)) {
            maximal->addItemPortalIfTouching(hit, net, tree, arena);
            continue;
        }
        board::BoardItem* item = itemOf(hit);
        geometry::ConvexPolygonShapePtr shape;
        if (item) {
            shape = item->treeShapeIn(tree, hit.shapeIndex);
        } else if (auto* other = MaximalCell::from(hit.object)) {
            shape = other->shape();
        }
        // A hit that is neither an item nor a completed cell leaves shape null and ends here too,
        // since casting null gives null.
        const auto* obstacleBox = dynamic_cast<const AxisBox*>(shape.get());
        if (!obstacleBox) {
            geometry::Diagnostics::line("BoxCellGrower.buildCell: a tree shape is no axis box");
            return std::nullopt;
        }
        const AxisBox piece = record->box_.intersection(*obstacleBox);
        // Below 0 the boxes miss each other; 0 is a common point, 1 a common edge, 2 a common
        // area.
        const int d = piece.dimension();
        if (d < 0) {
            geometry::Diagnostics::line("BoxCellGrower.buildCell: a tree hit does not meet the cell");
            continue;
        }
        // Only for an obstacle cell is an overlap no boundary: it is noted, and the obstacle cell
        // of a pushable item is linked. For a cell grown in free space the overlapping shape stays
        // a candidate.
        if (d == 2 && record->fromObstacle_) {
            if (item) static_cast<ObstacleCell&>(*newCell).noteOverlap(*item);
            if (item && item->isPushable()) {
                if (ObstacleCell* other = ItemRouteData::of(*item).obstacleCell(host, hit.shapeIndex))
                    static_cast<ObstacleCell&>(*newCell).linkTo(*other, arena);
            }
            continue;
        }
        record->addCandidate(*obstacleBox, piece);
        // A contact in a single point still divides the border, but it offers no passage, so only
        // an edge or an area is linked.
        if (d > 0) {
            if (RouteCell* other = linkTarget(hit, host)) linkIfAllowed(*newCell, *other, piece, host);
        }
    }
    return record;
}

void BoxCellGrower::addCandidate(const AxisBox& obstacleShape, const AxisBox& piece) {
    // Constructing the candidate already marks the touched sides, so the marks remain even when it
    // is dropped as a duplicate.
    BoxGrowthCandidate candidate(*this, obstacleShape, piece);
    auto it = std::lower_bound(candidates_.begin(), candidates_.end(), candidate,
                               [](const BoxGrowthCandidate& a, const BoxGrowthCandidate& b) { return a.compareTo(b) < 0; });
    // Equal means the same stretch of border, not the same piece: in a box (0,0)-(10,10),
    // (2,0)-(5,3) and (2,0)-(5,6) both run from x 2 to x 5 on side 0, and one is enough to end a
    // gap.
    if (it != candidates_.end() && it->compareTo(candidate) == 0) return;
    candidates_.insert(it, candidate);
}

AxisBox BoxCellGrower::extendSide(const AxisBox& box, int side) {
    IntegerPoint ll = box.lowerLeft(), ur = box.upperRight();
    switch (side) {
    case 0: ll.y = -LIMIT; break;
    case 1: ur.x = LIMIT; break;
    case 2: ur.y = LIMIT; break;
    case 3: ll.x = -LIMIT; break;
    // A side outside 0 to 3 gives the box back unchanged.
    default: break;
    }
    return AxisBox(ll, ur);
}

bool BoxCellGrower::tryEnlarge(CellHost& host) {
    if (!sourceCell_->isGrowing()) return false;
    auto& source = static_cast<GrowingCell&>(*sourceCell_);
    const auto* sourceBox = dynamic_cast<const AxisBox*>(source.shape().get());
    if (!sourceBox) {
        geometry::Diagnostics::line("BoxCellGrower.tryEnlarge: the growing cell is no axis box");
        return false;
    }
    // Measured before enlargeInto, which may give the source a new shape.
    const double a0 = sourceBox->area();
    // Relies on the flags buildCell has filled. The first false one wins in the order bottom,
    // right, top, left: with only bottom and top touched the index is 1, and the right side alone
    // moves out to LIMIT.
    const auto free = std::find(sideTouched_.begin(), sideTouched_.end(), false);
    if (free == sideTouched_.end()) return false;
    const AxisBox region = extendSide(box_, static_cast<int>(free - sideTouched_.begin()));
    return enlargeInto(source, *newCell_, boxPtr(region), a0, true, host);
}

void BoxCellGrower::addGrowingNeighbours(CellHost& host) {
    if (candidates_.empty()) return;
    if (candidates_.size() == 1) {
        // A single piece overlaps itself, so the ring below would find no gap
        // at all: the rest of the border is free.
        addRingGap(host, candidates_.front());
        return;
    }
    // Starting with the last piece closes the ring, so the gap across the walk's starting point is
    // examined as well.
    const BoxGrowthCandidate* prev = &candidates_.back();
    for (const BoxGrowthCandidate& c : candidates_) {
        // Overlapping pieces leave no free border between them.
        if (!c.piece().overlaps(prev->piece())) {
            if (c.startSide() < 0 || c.startSide() > 3) {
                geometry::Diagnostics::line("BoxCellGrower.addGrowingNeighbours: invalid start side");
            } else if (prev->endSide() == c.startSide()) {
                addSideGap(host, *prev, c);
            } else {
                addCornerGap(host, *prev, c);
            }
        }
        prev = &c;
    }
}

void BoxCellGrower::addSideGap(CellHost& host, const BoxGrowthCandidate& prev, const BoxGrowthCandidate& c) {
    const AxisBox& board = host.board().getBoardBox();
    const IntegerPoint B0 = board.lowerLeft(), B1 = board.upperRight();
    const IntegerPoint L = box_.lowerLeft(), U = box_.upperRight();
    const IntegerPoint pl = prev.piece().lowerLeft(), pu = prev.piece().upperRight();
    const IntegerPoint cl = c.piece().lowerLeft(), cu = c.piece().upperRight();
    // The free stretch lies on one side, so a single slab from there to the board's edge covers
    // it. For a cell (0,0)-(10,10) with prev ending at x 3 and c starting at x 7 on the bottom, it
    // is (3,B0.y)-(7,0). On top and left the walk runs backwards, so c's piece gives the lower
    // bound.
    switch (c.startSide()) {
    case 0:
        if (pu.x < cl.x) addGapCell(host, pu.x, B0.y, cl.x, L.y);
        break;
    case 1:
        if (pu.y < cl.y) addGapCell(host, U.x, pu.y, B1.x, cl.y);
        break;
    case 2:
        if (cu.x < pl.x) addGapCell(host, cu.x, U.y, pl.x, B1.y);
        break;
    default:
        if (cu.y < pl.y) addGapCell(host, B0.x, cu.y, L.x, pl.y);
        break;
    }
}

void BoxCellGrower::addCornerGap(CellHost& host, const BoxGrowthCandidate& prev, const BoxGrowthCandidate& c) {
    const AxisBox& board = host.board().getBoardBox();
    const IntegerPoint B0 = board.lowerLeft(), B1 = board.upperRight();
    const IntegerPoint L = box_.lowerLeft(), U = box_.upperRight();
    const IntegerPoint pl = prev.piece().lowerLeft(), pu = prev.piece().upperRight();
    const IntegerPoint cl = c.piece().lowerLeft(), cu = c.piece().upperRight();
    const int s = c.startSide();
    bool gap = false;
    switch (s) {
    case 0: gap = pl.y > L.y || cl.x > L.x; break;
    case 1: gap = pu.x < U.x || cl.y > L.y; break;
    case 2: gap = pu.y < U.y || cu.x < U.x; break;
    default: gap = cu.y < U.y || pl.x > L.x; break;
    }
    if (!gap) return;
    // Free space may be shared with the region. With a cell (0,0)-(10,10), a board
    // (-100,-100)-(100,100), prev ending at y 4 on the left and c starting at x 6 on the bottom,
    // the region (-100,-100)-(6,4) meets the cell in (0,0)-(6,4), a door of dimension 2.
    if (!fromObstacle_) {
        switch (s) {
        case 0: addGapCell(host, B0.x, B0.y, cl.x, pl.y); break;
        case 1: addGapCell(host, pu.x, B0.y, B1.x, cl.y); break;
        case 2: addGapCell(host, cu.x, pu.y, B1.x, B1.y); break;
        default: addGapCell(host, B0.x, cu.y, pl.x, B1.y); break;
        }
        return;
    }
    // Around an obstacle: the strip along the side before, when prev ends
    // there, then the strip along c's start side.
    if (prev.endSide() == (s + 3) % 4) {
        // The same numbers for an obstacle give (-100,0)-(0,4) here and (0,-100)-(6,0) below; both
        // meet its box only along an edge and do not reach into it.
        switch (s) {
        case 0: addGapCell(host, B0.x, L.y, L.x, pl.y); break;
        case 1: addGapCell(host, pu.x, B0.y, U.x, L.y); break;
        case 2: addGapCell(host, U.x, pu.y, B1.x, U.y); break;
        default: addGapCell(host, L.x, U.y, pl.x, B1.y); break;
        }
    }
    switch (s) {
    case 0: addGapCell(host, L.x, B0.y, cl.x, L.y); break;
    case 1: addGapCell(host, U.x, L.y, B1.x, cl.y); break;
    case 2: addGapCell(host, cu.x, U.y, U.x, B1.y); break;
    default: addGapCell(host, B0.x, cu.y, L.x, U.y); break;
    }
}

void BoxCellGrower::addRingGap(CellHost& host, const BoxGrowthCandidate& c) {
    const AxisBox& board = host.board().getBoardBox();
    const IntegerPoint B0 = board.lowerLeft(), B1 = board.upperRight();
    const IntegerPoint L = box_.lowerLeft(), U = box_.upperRight();
    const IntegerPoint pl = c.piece().lowerLeft(), pu = c.piece().upperRight();
    // For a cell (0,0)-(10,10) on a board (-100,-100)-(100,100), the piece (4,0)-(6,2) has s = e =
    // 0. The result is (6,-100)-(10,0), the whole slabs right, top and left, and finally
    // (0,-100)-(4,0).
    const int s = c.startSide(), e = c.endSide();
    if (s < 0 || e < 0) return;
    // Beyond the stretch of side e after the piece's end.
    switch (e) {
    case 0: addGapCell(host, pu.x, B0.y, U.x, L.y); break;
    case 1: addGapCell(host, U.x, pu.y, B1.x, U.y); break;
    case 2: addGapCell(host, L.x, U.y, pl.x, B1.y); break;
    default: addGapCell(host, B0.x, L.y, L.x, pl.y); break;
    }
    // The whole sides between.
    for (int side = (e + 1) % 4; side != s; side = (side + 1) % 4) {
        // A whole side's slab spans the full board, so neighbouring slabs overlap beyond the
        // cell's corners.
        switch (side) {
        case 0: addGapCell(host, B0.x, B0.y, B1.x, L.y); break;
        case 1: addGapCell(host, U.x, B0.y, B1.x, B1.y); break;
        case 2: addGapCell(host, B0.x, U.y, B1.x, B1.y); break;
        default: addGapCell(host, B0.x, B0.y, L.x, B1.y); break;
        }
    }
    // Beyond the stretch of side s before the piece's start.
    switch (s) {
    case 0: addGapCell(host, L.x, B0.y, pl.x, L.y); break;
    case 1: addGapCell(host, U.x, L.y, B1.x, pl.y); break;
    case 2: addGapCell(host, pu.x, U.y, U.x, B1.y); break;
    default: addGapCell(host, B0.x, pu.y, L.x, U.y); break;
    }
}

void BoxCellGrower::addGapCell(CellHost& host, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const AxisBox region(x1, y1, x2, y2);
    // Callers do not test for the board's edge: where the cell already lies on it the rectangle is
    // flat and is dropped here.
    if (region.dimension() != 2) return;
    const AxisBox door = box_.intersection(region);
    const int dim = door.dimension();
    // Regions that miss the cell or meet it in one point open no way into it.
    if (dim <= 0) return;
    GrowingCell& grown = host.createGrowingCell(boxPtr(region), sourceCell_->layer(), boxPtr(door));
    CellPortal& portal = host.arena().newCellPortal(*newCell_, grown, dim);
    // Both cells hold the portal, so it can be found from either side.
    newCell_->addPortal(portal);
    grown.addPortal(portal);
}

void BoxCellGrower::growAroundIsolatedObstacle(ObstacleCell& cell, CellHost& host) {
    const auto* shape = dynamic_cast<const AxisBox*>(cell.shape().get());
    if (!shape) {
        geometry::Diagnostics::line("BoxCellGrower.growAroundIsolatedObstacle: the obstacle is no axis box");
        return;
    }
    const AxisBox& board = host.board().getBoardBox();
    const IntegerPoint B0 = board.lowerLeft(), B1 = board.upperRight();
    const IntegerPoint Sl = shape->lowerLeft(), Su = shape->upperRight();
    // The slabs overlap at the corners: around (40,30)-(60,50) on a board (0,0)-(100,100), the
    // bottom (0,0)-(100,30) and the right (60,0)-(100,100) share (60,0)-(100,30).
    const AxisBox regions[4] = {AxisBox(B0.x, B0.y, B1.x, Sl.y), AxisBox(Su.x, B0.y, B1.x, B1.y),
                                AxisBox(B0.x, Su.y, B1.x, B1.y), AxisBox(B0.x, B0.y, Sl.x, B1.y)};
    const int layer = cell.item().shapeLayer(cell.shapeIndex());
    for (const AxisBox& region : regions) {
        GrowingCell& grown = host.createGrowingCell(boxPtr(region), layer, boxPtr(shape->intersection(region)));
        // Each slab borders one full side of the obstacle, so the dimension is given as 1 without
        // computing it.
        CellPortal& portal = host.arena().newCellPortal(cell, grown, 1);
        cell.addPortal(portal);
        grown.addPortal(portal);
    }
}

} // namespace marrowick::routing
