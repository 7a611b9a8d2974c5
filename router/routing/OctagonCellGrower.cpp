/*
 * Completes a cell by octagon arithmetic and surrounds it with new growing cells. For each
 * attempt, complete queries the search tree, and scanHits classifies the hits and records where
 * obstacles touch the cell's border. A growing cell is then enlarged over its free sides and
 * scanned again until it grows no more. Only after that is the final cell made, joined to its
 * neighbours by joinHits, and given a growing cell in each border gap between obstacles. The
 * candidates must stay sorted counter-clockwise, because gaps are looked for between consecutive
 * ones.
 */
#include "router/routing/OctagonCellGrower.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellHost.h"
#include "router/routing/CellPortal.h"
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
#include <limits>

namespace marrowick::routing {

using geometry::IntegerPoint;
using geometry::OctagonBox;
using Bounds = std::array<std::int32_t, 8>;

namespace {

// Sides that nothing touches are pushed out to this coordinate.
constexpr std::int32_t LIMIT = geometry::CoordinateLimits::LIMIT;
// Attempts 0 to 63 may enlarge the cell; the next one builds it at the size reached.
constexpr int MAX_OCTAGON_ENLARGEMENTS = 64;
// A bound that a gap region leaves at the board octagon's value.
constexpr std::int32_t NO_BOUND = std::numeric_limits<std::int32_t>::min();

// Bound indices in octagon order.
enum : std::size_t { MIN_X, MIN_Y, MAX_X, MAX_Y, MIN_DIFF, MAX_DIFF, MIN_SUM, MAX_SUM };

// The bound that side s of an octagon lies on, and whether it is an upper
// bound: 0 minY, 1 maxDiff, 2 maxX, 3 maxSum, 4 maxY, 5 minDiff, 6 minX,
// 7 minSum.
constexpr std::size_t SIDE_BOUND[8] = {MIN_Y, MAX_DIFF, MAX_X, MAX_SUM, MAX_Y, MIN_DIFF, MIN_X, MIN_SUM};
// The bound of the region beyond side s that faces the side: beyond the
// bottom the region ends at maxY = the side's y, and so on.
constexpr std::size_t BEYOND_BOUND[8] = {MAX_Y, MIN_DIFF, MIN_X, MIN_SUM, MIN_Y, MAX_DIFF, MAX_X, MAX_SUM};

bool isUpper(std::size_t bound) { return bound == MAX_X || bound == MAX_Y || bound == MAX_DIFF || bound == MAX_SUM; }

std::shared_ptr<const OctagonBox> octagonPtr(const OctagonBox& o) { return std::make_shared<const OctagonBox>(o); }

// The values go in the order of the bound enum, which must match the constructor's parameters.
OctagonBox fromBounds(const Bounds& b) { return OctagonBox(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]); }

// The position of corner i of the piece along side s, counter-clockwise.
std::int64_t positionOnSide(const OctagonBox& piece, int corner, int side) {
    const std::int64_t x = piece.cornerX(corner), y = piece.cornerY(corner);
    switch (side) {
    case 0:
    case 1: return x;
    case 2:
    case 3: return y;
    case 4:
    case 5: return -x;
    default: return -y;
    }
}

} // namespace

// ---- candidates

OctagonGrowthCandidate::OctagonGrowthCandidate(OctagonCellGrower& record, const OctagonBox& piece) : piece_(piece) {
    // The piece starts on the side whose bound it shares while it stays clear of the bound of the
    // side before. In a box from 0 to 10, a piece with x 4 to 6 and y 0 to 2 shares minY and has
    // minSum 4 against 0, so it starts on side 0.
    const OctagonBox& o = record.octagon_;
    const OctagonBox& p = piece;
    if (p.minY() == o.minY() && p.minSum() > o.minSum()) startSide_ = 0;
    else if (p.maxDiff() == o.maxDiff() && p.minY() > o.minY()) startSide_ = 1;
    else if (p.maxX() == o.maxX() && p.maxDiff() < o.maxDiff()) startSide_ = 2;
    else if (p.maxSum() == o.maxSum() && p.maxX() < o.maxX()) startSide_ = 3;
    else if (p.maxY() == o.maxY() && p.maxSum() < o.maxSum()) startSide_ = 4;
    else if (p.minDiff() == o.minDiff() && p.maxY() < o.maxY()) startSide_ = 5;
    else if (p.minX() == o.minX() && p.minDiff() > o.minDiff()) startSide_ = 6;
    else if (p.minSum() == o.minSum() && p.minX() > o.minX()) startSide_ = 7;
    // No start side is found for a piece that touches no bound, or for one that shares all eight;
    // such a piece marks no side.
    if (startSide_ < 0) return;

    // The end side mirrors this: the bound is shared, but that of the following side is not
    // reached. The piece above has maxDiff 6 against 10, so it also ends on side 0.
    if (p.minSum() == o.minSum() && p.minY() > o.minY()) endSide_ = 7;
    else if (p.minX() == o.minX() && p.minSum() > o.minSum()) endSide_ = 6;
    else if (p.minDiff() == o.minDiff() && p.minX() > o.minX()) endSide_ = 5;
    else if (p.maxY() == o.maxY() && p.minDiff() > o.minDiff()) endSide_ = 4;
    else if (p.maxSum() == o.maxSum() && p.maxY() < o.maxY()) endSide_ = 3;
    else if (p.maxX() == o.maxX() && p.maxSum() < o.maxSum()) endSide_ = 2;
    else if (p.maxDiff() == o.maxDiff() && p.maxX() < o.maxX()) endSide_ = 1;
    else if (p.minY() == o.minY() && p.maxDiff() < o.maxDiff()) endSide_ = 0;

    // The sides the piece lies on, but not a side it meets only in the
    // corner where it ends (start side) or begins (end side).
    const int last = endSide_ >= 0 ? endSide_ : startSide_;
    // The walk wraps past side 7: a piece from side 6 to side 1 visits 6, 7, 0 and 1. The marks go
    // into the record even if the candidate is later dropped, and tryEnlarge depends on them.
    for (int s = startSide_;; s = (s + 1) % 8) {
        const bool onlyCorner = (s == startSide_ && p.integerCorner(s) == o.integerCorner((s + 1) % 8)) ||
                                (s == endSide_ && p.integerCorner((s + 1) % 8) == o.integerCorner(s));
        if (!onlyCorner) record.sideTouched_[static_cast<std::size_t>(s)] = true;
        if (s == last) break;
    }
}

// Orders pieces counter-clockwise by start side, start position, number of sides covered and end
// position. A result of 0 makes addCandidate treat the two as duplicates.
std::int64_t OctagonGrowthCandidate::compareTo(const OctagonGrowthCandidate& other) const {
    if (startSide_ != other.startSide_) return startSide_ - other.startSide_;
    if (startSide_ < 0 || startSide_ > 7) {
        geometry::Diagnostics::line("OctagonGrowthCandidate.compareTo: invalid start side");
        return 0;
    }
    std::int64_t d = positionOnSide(piece_, startSide_, startSide_) -
                     positionOnSide(other.piece_, startSide_, startSide_);
    if (d != 0) return d;
    // Counts the sides from start to end across the wrap: from 6 to 1 gives 3.
    const int wrap = (endSide_ - startSide_ + 8) % 8, otherWrap = (other.endSide_ - other.startSide_ + 8) % 8;
    if (wrap != otherWrap) return wrap - otherWrap;
    if (endSide_ < 0 || endSide_ > 7 || other.endSide_ != endSide_) return 0;
    // Corner i begins side i, so the end of the piece on its end side is the next corner.
    const int corner = (endSide_ + 1) % 8;
    return positionOnSide(piece_, corner, endSide_) - positionOnSide(other.piece_, corner, endSide_);
}

// ---- the growth record

OctagonCellGrower::OctagonCellGrower(RouteCell& sourceCell, RouteCell& newCell)
    : octagon_(newCell.shape()->boundingOctagon().normalize()), newCell_(&newCell), sourceCell_(&sourceCell) {}

RouteCell* OctagonCellGrower::complete(RouteCell& cell, CellHost& host) {
    if (!host.tree()) {
        geometry::Diagnostics::line("OctagonCellGrower.complete: the router has no search tree");
        return nullptr;
    }
    CellArena& arena = host.arena();
    std::vector<ScannedHit> scanned;
    for (int attempt = 0;; ++attempt) {
        // Spent also when the cell grows before it is made.
        const int id = host.nextCellId();
        if (!cell.shape()) return nullptr;
        if (!cell.isGrowing() && !cell.isObstacle()) {
            CellGrower::cellToBuild(cell, host, id, "OctagonCellGrower");
            return nullptr;
        }
        // Each attempt needs a fresh record: the octagon comes from the cell's present shape, and
        // touched sides and candidates must not carry over. Until the new cell is made, the source
        // cell fills its place.
        OctagonCellGrower record(cell, cell);
        CellArena::HitBuffer hits(arena);
        ++arena.counters().treeQueries;
        host.tree()->hitsAt(*cell.shape(), cell.layer(), *hits);
        if (!record.scanHits(host, *hits, scanned)) return nullptr;
        // Most growing cells grow: the new cell is made only once they no
        // longer do.
        if (attempt < MAX_OCTAGON_ENLARGEMENTS && cell.isGrowing() && record.tryEnlarge(host, *hits, scanned))
            continue;
        // Must be set before anything is joined, since the portals made below are attached to this
        // cell.
        record.newCell_ = CellGrower::cellToBuild(cell, host, id, "OctagonCellGrower");
        record.joinHits(host, *hits, scanned);
        if (record.candidates_.empty()) {
            // Nothing bounds the obstacle's border, so the space beyond all eight sides is opened.
            if (cell.isObstacle()) record.growAroundIsolatedObstacle(host, 0, 7);
        } else {
            record.addGrowingNeighbours(host);
        }
        if (cell.isGrowing()) ++arena.counters().cellsGrown;
        return record.newCell_;
    }
}

// Sorts the hits into kinds, one entry per hit in the same order, and gathers the border
// candidates. It makes no portals, so an attempt that ends in an enlargement leaves none to undo.
// False means that a shape was missing, and complete gives up.
bool OctagonCellGrower::scanHits(CellHost& host, std::span<const geometry::TreeSearchHit> hits,
                                 std::vector<ScannedHit>& scanned) {
    board::ItemSearchTree& tree = *host.tree();
    const int net = host.currentNet();
    const bool growing = sourceCell_->isGrowing();
    const bool obstacleCell = sourceCell_->isObstacle();
    scanned.clear();
    scanned.reserve(hits.size());
    // One allocation for the candidates, not one per doubling.
    candidates_.reserve(hits.size());
    for (const geometry::TreeSearchHit& hit : hits) {
        ScannedHit& scan = scanned.emplace_back();
        // What is no obstacle to the net neither touches a side nor becomes a candidate, so the
        // cell can grow across it; it may only get a door later.
        if (growing && !isObstacle(hit, net)) {
            scan.kind = ScannedHit::Kind::DOOR;
            continue;
        }
        board::BoardItem* item = itemOf(hit);
        // The hit holds the shape the tree stored: the item's shape cache
        // is searched (under its lock) only where it does not.
        geometry::ConvexPolygonShapePtr kept;
        const geometry::ConvexPolygonShape* shape = nullptr;
        if (item) {
            if (hit.shape) shape = hit.shape->asConvexPolygonShape();
            if (!shape) {
                kept = item->treeShapeIn(tree, hit.shapeIndex);
                shape = kept.get();
            }
        } else if (auto* other = MaximalCell::from(hit.object)) {
            shape = other->shape().get();
        }
        if (!shape) {
            geometry::Diagnostics::line("OctagonCellGrower.buildCell: a tree object has no shape");
            return false;
        }
        // Works on bounding octagons: below dimension 0 there is no contact, 0 is a point, 1 a
        // line and 2 an area.
        scan.piece = octagon_.intersection(shape->boundingOctagon());
        const int d = scan.piece.dimension();
        if (d < 0) continue;
        // Area overlaps with an obstacle cell are settled between the two items and do not divide
        // its border.
        if (d == 2 && obstacleCell) {
            scan.kind = ScannedHit::Kind::OVERLAP;
            continue;
        }
        // A contact in a single point still splits the free border, so it becomes a candidate, but
        // it is too small for a portal.
        addCandidate(scan.piece);
        if (d > 0) scan.kind = ScannedHit::Kind::LINK;
    }
    return true;
}

// Carries out what scanHits decided; scanned[i] must belong to hits[i]. Doors are added only if
// the new cell is a maximal one.
void OctagonCellGrower::joinHits(CellHost& host, std::span<const geometry::TreeSearchHit> hits,
                                 const std::vector<ScannedHit>& scanned) {
    board::ItemSearchTree& tree = *host.tree();
    const int net = host.currentNet();
    CellArena& arena = host.arena();
    auto* maximal = newCell_->isMaximal() ? static_cast<MaximalCell*>(newCell_) : nullptr;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const geometry::TreeSearchHit& hit = hits[i];
        switch (scanned[i].kind) {
        case ScannedHit::Kind::DOOR:
            if (maximal) maximal->addItemPortalIfTouching(hit, net, tree, arena);
            break;
        case ScannedHit::Kind::OVERLAP: {
            board::BoardItem* item = itemOf(hit);
            // Comes before the test for pushable items, because it is the items that are not
            // pushable that set the flag. The cast relies on OVERLAP being recorded for obstacle
            // sources only, and on their new cell being an obstacle cell too.
            if (item) static_cast<ObstacleCell&>(*newCell_).noteOverlap(*item);
            if (item && item->isPushable()) {
                if (ObstacleCell* other = ItemRouteData::of(*item).obstacleCell(host, hit.shapeIndex))
                    static_cast<ObstacleCell&>(*newCell_).linkTo(*other, arena);
            }
            break;
        }
        case ScannedHit::Kind::LINK:
            if (RouteCell* other = linkTarget(hit, host)) linkIfAllowed(*newCell_, *other, scanned[i].piece, host);
            break;
        case ScannedHit::Kind::NONE: break;
        }
    }
}

void OctagonCellGrower::addCandidate(const OctagonBox& piece) {
    // Building the candidate marks the touched sides in this record, so that happens even for
    // pieces rejected below.
    OctagonGrowthCandidate candidate(*this, piece);
    if (candidate.endSide() < 0) return;
    // Inserting at the sorted place keeps the ring order that addGrowingNeighbours walks.
    auto it = std::lower_bound(
        candidates_.begin(), candidates_.end(), candidate,
        [](const OctagonGrowthCandidate& a, const OctagonGrowthCandidate& b) { return a.compareTo(b) < 0; });
    if (it != candidates_.end() && it->compareTo(candidate) == 0) return;
    candidates_.insert(it, candidate);
}

// Moves the bound of each untouched side out to the limit and keeps the others. If only side 2 of
// a box from 0 to 10 is touched, maxX stays 10 and the other seven bounds are opened.
OctagonBox OctagonCellGrower::extendFreeSides(const std::array<bool, 8>& sideTouched, const OctagonBox& octagon) {
    Bounds b = octagon.bounds();
    for (std::size_t s = 0; s < 8; ++s) {
        if (sideTouched[s]) continue;
        const std::size_t bound = SIDE_BOUND[s];
        b[bound] = isUpper(bound) ? LIMIT : -LIMIT;
    }
    return fromBounds(b).normalize();
}

// Tries to grow the source cell over its free sides; on true, complete scans again. The cast holds
// because complete calls this for growing cells only.
bool OctagonCellGrower::tryEnlarge(CellHost& host, std::span<const geometry::TreeSearchHit> hits,
                                   const std::vector<ScannedHit>& scanned) {
    auto& source = static_cast<GrowingCell&>(*sourceCell_);
    const OctagonBox* sourceOctagon = source.shape() ? source.shape()->asOctagonBox() : nullptr;
    if (!sourceOctagon) {
        geometry::Diagnostics::line("OctagonCellGrower.tryEnlarge: the growing cell is no octagon");
        return false;
    }
    bool usable = false;
    for (int s = 0; s < 8 && !usable; ++s) {
        if (sideTouched_[static_cast<std::size_t>(s)]) continue;
        // A free side counts only when it is longer than 1. The diagonal sides of a plain box have
        // length 0 and so do not make it usable.
        usable = octagon_.floatCorner(s).distanceSquare(octagon_.floatCorner((s + 1) % 8)) > 1.0;
    }
    if (!usable) return false;
    // Stands for the cell not made yet: its shape, and the portals with
    // area that it would have to completed cells, in the order of the hits;
    // the enlargement asks no more of it.
    CellArena& arena = host.arena();
    GrowingCell& stand = arena.newGrowingCell(source.shape(), source.layer(), nullptr);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (scanned[i].kind != ScannedHit::Kind::LINK) continue;
        MaximalCell* other = MaximalCell::from(hits[i].object);
        if (!other || source.shape()->intersection(*other->shape())->dimension() != 2) continue;
        CellPortal& portal = arena.newCellPortal(stand, *other, 2);
        // Entered on this side only: the completed cell never learns of a portal that is released
        // again below.
        stand.addPortal(portal);
    }
    const double a0 = sourceOctagon->area();
    const OctagonBox region = extendFreeSides(sideTouched_, octagon_);
    const bool enlarged = enlargeInto(source, stand, octagonPtr(region), a0, true, host);
    // The portals are released while the list still names them; then the list is emptied, and the
    // cell itself goes last.
    for (CellPortal* portal : stand.portals()) arena.release(*portal);
    stand.clearPortals();
    arena.release(stand);
    return enlarged;
}

Bounds OctagonCellGrower::boardBounds(CellHost& host) const { return host.board().getBoardBox().toOctagon().bounds(); }

// With two candidates around an obstacle, each is the other's neighbour both ways round, so
// touching at one end does not close the other. If they meet in a point, there is no gap where c
// starts on the side prev ends on or on the one before: for an end side 2, starts 2 and 1 give
// none, while start 5 does.
bool OctagonCellGrower::hasGap(const OctagonGrowthCandidate& prev, const OctagonGrowthCandidate& c) const {
    if (newCell_->isObstacle() && candidates_.size() == 2) {
        const OctagonBox meet = prev.piece().intersection(c.piece());
        const int d = meet.dimension();
        if (d >= 1) return false;
        if (d == 0) return c.startSide() != prev.endSide() && (c.startSide() + 1) % 8 != prev.endSide();
        return true;
    }
    return !prev.piece().overlaps(c.piece());
}

void OctagonCellGrower::addGrowingNeighbours(CellHost& host) {
    if (candidates_.empty()) return;
    if (candidates_.size() == 1) {
        // The rest of the border around the one piece is free; a growing
        // cell too, whose piece would otherwise overlap itself and leave no
        // gap.
        addObstacleGap(host, candidates_.front(), candidates_.front());
        return;
    }
    // Starting with the last candidate closes the ring: for A, B and C the pairs are C-A, A-B and
    // B-C.
    const OctagonGrowthCandidate* prev = &candidates_.back();
    for (const OctagonGrowthCandidate& c : candidates_) {
        if (hasGap(*prev, c)) {
            // An obstacle's gap that spans several sides is split into regions that each lie
            // beyond one side, so none of them reaches into the obstacle. Other gaps are covered
            // by a single region.
            if (newCell_->isObstacle() && prev->endSide() != c.startSide()) {
                addObstacleGap(host, *prev, c);
            } else {
                Bounds region = gapRegion(*prev, c);
                const Bounds board = boardBounds(host);
                // Bounds the table leaves alone keep the board octagon's value.
                for (std::size_t i = 0; i < 8; ++i) {
                    if (region[i] == NO_BOUND) region[i] = board[i];
                }
                addGapCell(host, region);
            }
        }
        prev = &c;
    }
}

void OctagonCellGrower::addObstacleGap(CellHost& host, const OctagonGrowthCandidate& prev,
                                       const OctagonGrowthCandidate& c) {
    // A gap within one side is left to gapRegion. A single candidate passed as both ends is let
    // through, as its gap runs all the way round.
    if (c.startSide() == prev.endSide() && &prev != &c) return;
    const Bounds cell = octagon_.bounds();
    const Bounds p = prev.piece().bounds(), q = c.piece().bounds();
    const int e = prev.endSide(), s = c.startSide();

    // The rest of the end side after prev. For a box from 0 to 10 and a contact from (4,0) to
    // (6,0), the end side is 0, and the region gets maxY 0 and minDiff 6: below the box, from x 6
    // to the right.
    Bounds beyondEnd = boardBounds(host);
    beyondEnd[BEYOND_BOUND[e]] = cell[SIDE_BOUND[e]];
    static constexpr std::size_t FROM_PREV[8] = {MAX_DIFF, MAX_X, MAX_SUM, MAX_Y, MIN_DIFF, MIN_X, MIN_SUM, MIN_Y};
    static constexpr std::size_t AT_PREV[8] = {MIN_DIFF, MIN_X, MIN_SUM, MIN_Y, MAX_DIFF, MAX_X, MAX_SUM, MAX_Y};
    beyondEnd[AT_PREV[e]] = p[FROM_PREV[e]];
    addGapCell(host, beyondEnd);

    // The part of the start side before c. The same contact gives maxY 0 and maxSum 4: below the
    // box, up to x 4.
    Bounds beyondStart = boardBounds(host);
    beyondStart[BEYOND_BOUND[s]] = cell[SIDE_BOUND[s]];
    static constexpr std::size_t FROM_NEXT[8] = {MIN_SUM, MIN_Y, MAX_DIFF, MAX_X, MAX_SUM, MAX_Y, MIN_DIFF, MIN_X};
    static constexpr std::size_t AT_NEXT[8] = {MAX_SUM, MAX_Y, MIN_DIFF, MIN_X, MIN_SUM, MIN_Y, MAX_DIFF, MAX_X};
    beyondStart[AT_NEXT[s]] = q[FROM_NEXT[s]];
    addGapCell(host, beyondStart);

    // Sides strictly between the two are free over their whole length: end 0 and start 3 leave 1
    // and 2, and a single contact on side 0 leaves 1 to 7.
    if (s != (e + 1) % 8) growBeyondSides(host, (e + 1) % 8, (s + 7) % 8);
}

// Returns the bounds of the free region between prev and c, chosen by the side on which c starts;
// bounds not set keep NO_BOUND for the caller to fill in. Each case is the one before it turned by
// one side, so a change to one must be carried through all eight.
Bounds OctagonCellGrower::gapRegion(const OctagonGrowthCandidate& prev, const OctagonGrowthCandidate& c) const {
    Bounds r;
    r.fill(NO_BOUND);
    const Bounds p = prev.piece().bounds(), q = c.piece().bounds();
    const int e = prev.endSide();
    switch (c.startSide()) {
    case 0:
        r[MAX_SUM] = q[MIN_SUM];
        // With prev at x 1 to 3 and c at x 6 to 8, both on the bottom y 0, this gives maxSum 6,
        // maxY 0 and minDiff 3: the region below the cell between x 3 and x 6.
        if (q[MIN_SUM] > p[MIN_SUM]) {
            r[MAX_Y] = p[MIN_Y];
            if (e == 0) r[MIN_DIFF] = p[MAX_DIFF];
        } else if (q[MIN_SUM] < p[MIN_SUM]) {
            r[MAX_X] = q[MIN_X];
            r[MAX_SUM] = p[MIN_SUM];
        }
        break;
    case 1:
        r[MAX_Y] = q[MIN_Y];
        if (q[MIN_Y] > p[MIN_Y]) {
            r[MIN_DIFF] = p[MAX_DIFF];
            if (e == 1) r[MIN_X] = p[MAX_X];
        } else if (q[MIN_Y] < p[MIN_Y]) {
            r[MAX_SUM] = q[MIN_SUM];
            r[MAX_Y] = p[MIN_Y];
        }
        break;
    case 2:
        r[MIN_DIFF] = q[MAX_DIFF];
        // Cases 2 to 5 compare upper bounds, so the test is reversed. On the right side x 10, prev
        // at y 1 to 3 and c at y 6 to 8, both from x 8, give minDiff 4, minX 10 and minSum 13,
        // which leaves y 3 to 6.
        if (q[MAX_DIFF] < p[MAX_DIFF]) {
            r[MIN_X] = p[MAX_X];
            if (e == 2) r[MIN_SUM] = p[MAX_SUM];
        } else if (q[MAX_DIFF] > p[MAX_DIFF]) {
            r[MAX_Y] = q[MIN_Y];
            r[MIN_DIFF] = p[MAX_DIFF];
        }
        break;
    case 3:
        r[MIN_X] = q[MAX_X];
        if (q[MAX_X] < p[MAX_X]) {
            r[MIN_SUM] = p[MAX_SUM];
            if (e == 3) r[MIN_Y] = p[MAX_Y];
        } else if (q[MAX_X] > p[MAX_X]) {
            r[MIN_DIFF] = q[MAX_DIFF];
            r[MIN_X] = p[MAX_X];
        }
        break;
    case 4:
        r[MIN_SUM] = q[MAX_SUM];
        if (q[MAX_SUM] < p[MAX_SUM]) {
            r[MIN_Y] = p[MAX_Y];
            if (e == 4) r[MAX_DIFF] = p[MIN_DIFF];
        } else if (q[MAX_SUM] > p[MAX_SUM]) {
            r[MIN_X] = q[MAX_X];
            r[MIN_SUM] = p[MAX_SUM];
        }
        break;
    case 5:
        r[MIN_Y] = q[MAX_Y];
        if (q[MAX_Y] < p[MAX_Y]) {
            r[MAX_DIFF] = p[MIN_DIFF];
            if (e == 5) r[MAX_X] = p[MIN_X];
        } else if (q[MAX_Y] > p[MAX_Y]) {
            r[MIN_SUM] = q[MAX_SUM];
            r[MIN_Y] = p[MAX_Y];
        }
        break;
    case 6:
        r[MAX_DIFF] = q[MIN_DIFF];
        // From here on lower bounds are compared again, as in cases 0 and 1.
        if (q[MIN_DIFF] > p[MIN_DIFF]) {
            r[MAX_X] = p[MIN_X];
            if (e == 6) r[MAX_SUM] = p[MIN_SUM];
        } else if (q[MIN_DIFF] < p[MIN_DIFF]) {
            r[MIN_Y] = q[MAX_Y];
            r[MAX_DIFF] = p[MIN_DIFF];
        }
        break;
    case 7:
        r[MAX_X] = q[MIN_X];
        if (q[MIN_X] > p[MIN_X]) {
            r[MAX_SUM] = p[MIN_SUM];
            if (e == 7) r[MAX_Y] = p[MIN_Y];
        } else if (q[MIN_X] < p[MIN_X]) {
            r[MAX_DIFF] = q[MIN_DIFF];
            r[MAX_X] = p[MIN_X];
        }
        break;
    default:
        geometry::Diagnostics::line("OctagonCellGrower.gapRegion: invalid start side");
        break;
    }
    return r;
}

// Makes a growing cell for the region and joins it to the new cell. The region must have area, and
// its overlap with the cell must be at least a line; contact in a point gives no way through.
void OctagonCellGrower::addGapCell(CellHost& host, const Bounds& bounds) {
    const OctagonBox region = fromBounds(bounds).normalize();
    if (region.dimension() != 2) return;
    // The door is the part shared with the cell: a line for a region beyond a side, an area where
    // the region reaches into the cell. Its dimension becomes the portal's.
    const OctagonBox door = octagon_.intersection(region);
    const int dim = door.dimension();
    if (dim <= 0) return;
    GrowingCell& grown = host.createGrowingCell(octagonPtr(region), sourceCell_->layer(), octagonPtr(door));
    CellPortal& portal = host.arena().newCellPortal(*newCell_, grown, dim);
    newCell_->addPortal(portal);
    grown.addPortal(portal);
}

void OctagonCellGrower::growAroundIsolatedObstacle(CellHost& host, int fromSide, int toSide) {
    if (!sourceCell_->isObstacle()) {
        geometry::Diagnostics::line("OctagonCellGrower.growAroundIsolatedObstacle: the cell is no obstacle cell");
        return;
    }
    growBeyondSides(host, fromSide, toSide);
}

// Opens the board area beyond each side from fromSide to toSide, both included, wrapping past 7.
// For side 2 the region starts at the cell's maxX.
void OctagonCellGrower::growBeyondSides(CellHost& host, int fromSide, int toSide) {
    const Bounds cell = octagon_.bounds();
    for (int s = fromSide;; s = (s + 1) % 8) {
        // Sides of no length are skipped, so a plain box gets four regions instead of eight.
        if (octagon_.integerCorner(s) != octagon_.integerCorner((s + 1) % 8)) {
            Bounds region = boardBounds(host);
            region[BEYOND_BOUND[s]] = cell[SIDE_BOUND[s]];
            addGapCell(host, region);
        }
        if (s == toSide) break;
    }
}

} // namespace marrowick::routing
