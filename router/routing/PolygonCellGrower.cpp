/*
 * Completes a cell of the routing search as a convex polygon and surrounds it with new growing
 * cells. buildCell queries the search tree and turns each object that touches the cell in a point
 * or segment into a candidate, kept sorted along the cell's border. While a side has no candidate,
 * tryEnlarge removes it and complete builds the cell again from the larger source. Once that ends,
 * addGrowingNeighbours walks the gaps between consecutive candidates and places a growing cell
 * with a portal beyond each open stretch. Items of the current net do not limit a maximal cell but
 * get portals of their own at the end.
 */
#include "router/routing/PolygonCellGrower.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellHost.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/board/BoardItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/RealPoint.h"

#include <algorithm>
#include <cmath>

namespace marrowick::routing {

using board::DiagnosticsLevel;
using geometry::ConvexPolygonShape;
using geometry::ConvexPolygonShapePtr;
using geometry::Line;
using geometry::LineBoundedShape;
using geometry::LineBoundedShapePtr;
using geometry::LineSide;
using geometry::Point;

namespace {

// Bounds the rebuilding in complete: after this many enlargements the next cell built is accepted
// even if a side is still free.
constexpr int MAX_POLYGON_ENLARGEMENTS = 64;

void warn(DiagnosticsLevel level, DiagnosticsLevel threshold, const char* text) {
    if (board::atLeast(level, threshold)) geometry::Diagnostics::line(text);
}

int signOf(double v) { return v > 0.0 ? 1 : v < 0.0 ? -1 : 0; }

geometry::Direction directionOf(const Line& line) { return geometry::Direction(line.direction()); }

} // namespace

// ---- candidates

PolygonGrowthCandidate::PolygonGrowthCandidate(ConvexPolygonShapePtr cellShape, ConvexPolygonShapePtr obstacleShape,
                                               ConvexPolygonShapePtr piece, int cellIndex, int obstacleIndex,
                                               bool atCellCorner, bool atObstacleCorner)
    : cellShape_(std::move(cellShape)), obstacleShape_(std::move(obstacleShape)), piece_(std::move(piece)),
      cellIndex_(cellIndex), obstacleIndex_(obstacleIndex), atCellCorner_(atCellCorner),
      atObstacleCorner_(atObstacleCorner) {}

// Border lines run from corner i to corner i + 1, and the obstacle's touching line runs against
// the cell's, so its end is where the piece begins. If the obstacle reaches past the side, the
// cell's own corner bounds the piece. With a cell side from (0,0) to (10,0) and an obstacle line
// from (14,0) to (4,0), the piece starts at (4,0), and endPoint replaces (14,0) by (10,0).
const Point& PolygonGrowthCandidate::startPoint() const {
    if (startPoint_) return *startPoint_;
    const ConvexPolygonShape& cell = *cellShape_;
    const ConvexPolygonShape& obstacle = *obstacleShape_;
    if (atCellCorner_) {
        startPoint_ = cell.corner(cellIndex_);
    } else if (atObstacleCorner_) {
        // The corner where the obstacle's border line ends: the point itself.
        startPoint_ = obstacle.corner(obstacle.nextIndex(obstacleIndex_));
    } else {
        const Point p = obstacle.corner(obstacle.nextIndex(obstacleIndex_));
        const Line before = cell.borderLine(cell.previousIndex(cellIndex_));
        startPoint_ = before.sideOf(p) == LineSide::RIGHT ? p : cell.corner(cellIndex_);
    }
    return *startPoint_;
}

const Point& PolygonGrowthCandidate::endPoint() const {
    if (endPoint_) return *endPoint_;
    const ConvexPolygonShape& cell = *cellShape_;
    const ConvexPolygonShape& obstacle = *obstacleShape_;
    // A touching point begins and ends at the same place, which lets addGrowingNeighbours compare
    // ends with starts without a special case.
    if (atCellCorner_ || atObstacleCorner_) {
        endPoint_ = startPoint();
    } else {
        const Point q = obstacle.corner(obstacleIndex_);
        const Line after = cell.borderLine(cell.nextIndex(cellIndex_));
        endPoint_ = after.sideOf(q) == LineSide::RIGHT ? q : cell.corner(cell.nextIndex(cellIndex_));
    }
    return *endPoint_;
}

// Both candidates must belong to the same cell shape, since positions are measured from a corner
// of this one's shape. A result of 0 has a consequence: insertCandidate drops the newcomer as a
// duplicate.
int PolygonGrowthCandidate::compareTo(const PolygonGrowthCandidate& other) const {
    if (cellIndex_ != other.cellIndex_) return cellIndex_ < other.cellIndex_ ? -1 : 1;
    // Without a border line there is no corner to measure from, so all such candidates count as
    // equal and sort ahead of the rest.
    if (cellIndex_ < 0) return 0;
    const geometry::RealPoint q = cellShape_->floatCorner(cellIndex_);
    const double diff = q.distance(startPoint().toFloat()) - q.distance(other.startPoint().toFloat());
    // Distances are floating point, so a difference of up to 1.0 is not trusted by itself; the
    // exact points are compared first, and the ends matter only if the starts are the same point.
    if (std::fabs(diff) > 1.0) return signOf(diff);
    if (!(startPoint() == other.startPoint())) return signOf(diff);
    const double diff2 = q.distance(endPoint().toFloat()) - q.distance(other.endPoint().toFloat());
    if (std::fabs(diff2) > 1.0) return signOf(diff2);
    // Several obstacles can meet the cell in one point, where distances cannot separate them. They
    // are ordered by the direction of their border lines, turning from the cell's line taken
    // backwards; at a cell corner that is the line arriving there.
    if (atObstacleCorner_ && other.atObstacleCorner_) {
        const int lineIndex = atCellCorner_ ? cellShape_->previousIndex(cellIndex_) : cellIndex_;
        const geometry::Direction from = directionOf(cellShape_->borderLine(lineIndex)).negate();
        const int around = from.compareAround(directionOf(obstacleShape_->borderLine(obstacleIndex_)),
                                              directionOf(other.obstacleShape_->borderLine(other.obstacleIndex_)));
        return around > 0 ? 1 : around < 0 ? -1 : 0;
    }
    return signOf(diff2);
}

// ---- the growth record

PolygonCellGrower::PolygonCellGrower(RouteCell& sourceCell, RouteCell& newCell)
    : shape_(newCell.shape()->toLineBoundedShape()), sourceCell_(&sourceCell), newCell_(&newCell) {}

// An index outside the range leaves the shape as it was.
LineBoundedShapePtr PolygonCellGrower::withoutBorderLine(const LineBoundedShape& shape, int i) {
    std::vector<Line> lines = shape.borderLines();
    if (i >= 0 && i < static_cast<int>(lines.size())) lines.erase(lines.begin() + i);
    return LineBoundedShape::fromBorderLines(std::move(lines));
}

// Returns null when buildCell yields no record. Each attempt takes a fresh cell id, and only the
// cell of the last attempt gets neighbours and item portals.
RouteCell* PolygonCellGrower::complete(RouteCell& cell, CellHost& host) {
    const DiagnosticsLevel level = host.board().getTestLevel();
    for (int attempt = 0;; ++attempt) {
        std::optional<PolygonCellGrower> record = buildCell(cell, host, host.nextCellId(), level);
        if (!record) return nullptr;
        // The attempt test comes first so that the source is not enlarged after the final build;
        // the cell and its source would otherwise no longer match.
        if (attempt < MAX_POLYGON_ENLARGEMENTS && record->tryEnlarge(host, level)) {
            // This cell was built from the smaller source, so it is detached before the next
            // attempt builds its successor.
            host.detachCell(record->newCell());
            continue;
        }
        if (record->candidates_.empty()) {
            if (cell.isObstacle()) growAroundIsolatedObstacle(static_cast<ObstacleCell&>(cell), host);
        } else {
            record->addGrowingNeighbours(host);
        }
        RouteCell& newCell = record->newCell();
        if (newCell.shape()->dimension() < 2)
            warn(level, DiagnosticsLevel::VERBOSE, "PolygonCellGrower.complete: the completed cell has no area");
        if (newCell.isMaximal()) {
            // Has to follow addGrowingNeighbours, which may cut the cell's shape: items are tested
            // for overlap against the final shape.
            addItemPortals(host, record->netItemHits_, static_cast<MaximalCell&>(newCell));
            ++host.arena().counters().cellsGrown;
        }
        return &newCell;
    }
}

std::optional<PolygonCellGrower> PolygonCellGrower::buildCell(RouteCell& cell, CellHost& host, int id,
                                                              DiagnosticsLevel level) {
    if (!cell.shape()) return std::nullopt;
    CellArena& arena = host.arena();
    RouteCell* newCell = CellGrower::cellToBuild(cell, host, id, "PolygonCellGrower");
    if (!newCell) return std::nullopt;
    std::optional<PolygonCellGrower> record(std::in_place, cell, *newCell);
    board::ItemSearchTree* tree = host.tree();
    // Without a tree the record has no candidates.
    if (!tree) return record;
    const int net = host.currentNet();
    CellArena::HitBuffer hits(arena);
    ++arena.counters().treeQueries;
    tree->hitsAt(*cell.shape(), cell.layer(), *hits);
    auto* maximal = newCell->isMaximal() ? static_cast<MaximalCell*>(newCell) : nullptr;
    for (const geometry::TreeSearchHit& hit : *hits) {
        // The query can return the new cell itself, which must not limit its own growth.
        if (maximal && hit.object == static_cast<geometry::TreeStorable*>(maximal)) continue;
        // Set aside rather than made a candidate, so the cell may extend over items that are no
        // obstacle to this net.
        if (maximal && !isObstacle(hit, net)) {
            record->netItemHits_.push_back(hit);
            continue;
        }
        board::BoardItem* item = itemOf(hit);
        ConvexPolygonShapePtr shape;
        if (item) {
            shape = item->treeShapeIn(*tree, hit.shapeIndex);
        } else if (auto* other = MaximalCell::from(hit.object)) {
            shape = other->shape();
        }
        if (!shape) continue;
        const ConvexPolygonShapePtr piece = record->shape_->intersection(*shape);
        const int d = piece->dimension();
        // A hit need not touch the cell: an empty intersection has a negative dimension.
        if (d < 0) continue;
        // An obstacle cell may overlap other items. Such an overlap is noted, and linked if the
        // item is pushable, but gives neither a candidate nor a portal.
        if (d == 2 && newCell->isObstacle()) {
            if (item) static_cast<ObstacleCell&>(*newCell).noteOverlap(*item);
            if (item && item->isPushable()) {
                if (ObstacleCell* other = ItemRouteData::of(*item).obstacleCell(host, hit.shapeIndex))
                    static_cast<ObstacleCell&>(*newCell).linkTo(*other, arena);
            }
            continue;
        }
        if (d < 2) record->addCandidate(shape, piece, level);
        // A single touching point limits growth but is too narrow for a link; that takes at least
        // a segment.
        if (d > 0) {
            if (RouteCell* other = linkTarget(hit, host)) linkIfAllowed(*newCell, *other, *piece, host);
        }
    }
    return record;
}

void PolygonCellGrower::addCandidate(const ConvexPolygonShapePtr& obstacleShape, const ConvexPolygonShapePtr& piece,
                                     DiagnosticsLevel level) {
    const ConvexPolygonShape& cell = *shape_;
    const ConvexPolygonShape& obstacle = *obstacleShape;
    int cellIndex = -1, obstacleIndex = -1;
    bool atCellCorner = false, atObstacleCorner = false;
    // A point may be a corner of either shape or lie inside a border line. For an obstacle corner
    // the line ending there is stored, which is why startPoint reads the corner after
    // obstacleIndex.
    if (piece->dimension() == 0) {
        const Point q = piece->corner(0);
        cellIndex = cell.cornerIndex(q);
        atCellCorner = cellIndex >= 0;
        if (!atCellCorner) cellIndex = cell.borderLineIndexOf(q);
        const int corner = obstacle.cornerIndex(q);
        atObstacleCorner = corner >= 0;
        obstacleIndex = atObstacleCorner ? obstacle.previousIndex(corner) : obstacle.borderLineIndexOf(q);
        if (cellIndex < 0 || obstacleIndex < 0)
            warn(level, DiagnosticsLevel::WARNINGS, "PolygonCellGrower.addCandidate: a touching point is on no border");
    } else {
        // The border lines along which the two shapes touch: one line of each,
        // the same line in opposite directions.
        int found = 0;
        for (int i = 0; i < cell.borderLineCount(); ++i) {
            const Line a = cell.borderLine(i);
            for (int j = 0; j < obstacle.borderLineCount(); ++j) {
                if (Line::sameLine(a, obstacle.borderLine(j).opposite())) {
                    cellIndex = i;
                    obstacleIndex = j;
                    ++found;
                }
            }
        }
        // With no pair, or more than one, the side being touched is undetermined, so the piece is
        // left out of the candidates.
        if (found != 1) {
            warn(level, DiagnosticsLevel::WARNINGS, "PolygonCellGrower.addCandidate: no single pair of touching lines");
            return;
        }
    }
    insertCandidate(PolygonGrowthCandidate(shape_, obstacleShape, piece, cellIndex, obstacleIndex, atCellCorner,
                                           atObstacleCorner));
}

void PolygonCellGrower::insertCandidate(PolygonGrowthCandidate candidate) {
    // Inserting in order keeps the list sorted at all times, which the walk around the border
    // relies on.
    auto it = std::lower_bound(
        candidates_.begin(), candidates_.end(), candidate,
        [](const PolygonGrowthCandidate& a, const PolygonGrowthCandidate& b) { return a.compareTo(b) < 0; });
    if (it != candidates_.end() && it->compareTo(candidate) == 0) return;
    candidates_.insert(it, std::move(candidate));
}

// Removes at most one side per call, the first without a candidate; complete calls again for the
// next. With four sides and candidates on 0, 0 and 2, side 1 goes. The candidates' indices are
// used directly as indices into the source's border lines.
bool PolygonCellGrower::tryEnlarge(CellHost& host, DiagnosticsLevel level) {
    if (!sourceCell_->isGrowing()) return false;
    auto& source = static_cast<GrowingCell&>(*sourceCell_);
    const LineBoundedShapePtr l = source.shape()->toLineBoundedShape();
    const double a0 = l->area();
    int free = -1;
    for (int i = 0; i < l->borderLineCount() && free < 0; ++i) {
        const bool used = std::any_of(candidates_.begin(), candidates_.end(),
                                      [i](const PolygonGrowthCandidate& c) { return c.cellIndex() == i; });
        if (!used) free = i;
    }
    // Something touches every side, so no side can be opened.
    if (free < 0) return false;
    std::size_t pieces = 0;
    const bool enlarged = enlargeInto(source, *newCell_, withoutBorderLine(*l, free), a0, false, host, &pieces);
    if (pieces != 1)
        warn(level, DiagnosticsLevel::VERBOSE, "PolygonCellGrower.tryEnlarge: the enlarged cell does not stay one piece");
    return enlarged;
}

void PolygonCellGrower::addGrowingNeighbours(CellHost& host) {
    if (candidates_.empty()) return;
    const LineBoundedShapePtr l = sourceCell_->shape()->toLineBoundedShape();
    const int n = l->borderLineCount();
    // Starting with the last candidate closes the circle: the first gap examined is the one
    // running from the last piece round to the first.
    const PolygonGrowthCandidate* prev = &candidates_.back();
    for (const PolygonGrowthCandidate& c : candidates_) {
        const bool prevIsLast = prev == &candidates_.back();
        int i = prev->cellIndex(), j = c.cellIndex();
        // Candidates with index -1 sort first, so one is met on the first round and the cell gets
        // no growing neighbours at all.
        if (i < 0 || j < 0 || i >= n || j > n) {
            geometry::Diagnostics::line("PolygonCellGrower.addGrowingNeighbours: a candidate lies on no border line");
            return;
        }
        bool shiftedI = false, shiftedJ = false;
        // A piece that ends exactly at a corner leaves nothing of its side open, so the gap begins
        // on the next side; likewise it ends on the side before if the next piece starts at a
        // corner. Two pieces in order on one side need no shift, as their gap lies within that
        // side.
        if (i != j || prevIsLast) {
            if (prev->endPoint() == l->corner(l->nextIndex(i))) {
                i = l->nextIndex(i);
                shiftedI = true;
            }
            if (c.startPoint() == l->corner(j)) {
                j = l->previousIndex(j);
                shiftedJ = true;
            }
        }
        // Pieces that meet leave no gap. A lone candidate is exempt: for a touching point its end
        // equals its own start, yet the whole border is open.
        if (candidates_.size() > 1 && prev->endPoint() == c.startPoint()) {
            prev = &c;
            continue;
        }
        const ConvexPolygonShape& cObstacle = *c.obstacleShape();
        const ConvexPolygonShape& pObstacle = *prev->obstacleShape();
        const int cIndex =
            !shiftedJ && !c.atObstacleCorner() ? cObstacle.nextIndex(c.obstacleIndex()) : c.obstacleIndex();
        const int pIndex =
            !shiftedI && !prev->atCellCorner() ? pObstacle.previousIndex(prev->obstacleIndex()) : prev->obstacleIndex();
        // Reversed, because the new region must lie on the side of the line away from the
        // obstacle.
        const Line cutC = cObstacle.borderLine(cIndex).opposite();
        const Line cutP = pObstacle.borderLine(pIndex).opposite();
        // Tells a full circuit from a gap within one side, as both have i equal to j. With one
        // candidate in the middle of side 0 of four, the walk visits 0, 3, 2, 1 and 0 again, since
        // the first visit to i does not count as the last.
        const bool goAround = prevIsLast && &c == &candidates_.front() && i == j;

        int k = j;
        bool first = true, passedI = false;
        // The walk runs backwards along the border, from the start of this piece to the end of the
        // previous one. The step limit guarantees an end even if i is not met.
        for (int steps = 0; steps <= 2 * n + 2; ++steps) {
            bool last = k == i && (!goAround || passedI);
            if (k == i) passedI = true;
            Line regionLine = l->borderLine(k).opposite();
            if (first && i != j && sourceCell_->isGrowing()) {
                // Rounding can make two different ends coincide; there is then no chord and the
                // cell keeps its shape.
                const Line chord(prev->endPoint().toFloat().round(), c.startPoint().toFloat().round());
                auto* cell = static_cast<SearchCell*>(newCell_);
                // Where the two pieces touch one border line, the second
                // beginning before the first ends, the border between them
                // runs round nearly all of the cell and the chord lies along
                // that line with the cell on its far side: cut there, the cell
                // would keep no room at all, and its room would belong to no
                // cell.
                const ConvexPolygonShapePtr cut =
                    chord.a() == chord.b() ? nullptr
                                           : cell->shape()->intersection(*LineBoundedShape::fromBorderLines({chord}));
                // A chord with the cell's way in on its far side would cut
                // the cell off from the room it was entered from, and leave
                // the room between chord and border to no cell: the cell
                // keeps its shape there.
                const auto& contained = static_cast<GrowingCell&>(*sourceCell_).containedShape();
                const bool keepsWayIn = !contained || contained->sideOfLine(chord) == LineSide::LEFT;
                if (cut && cut->dimension() == 2 && keepsWayIn) {
                    // Only the new cell changes. The walk goes on with the source's uncut lines,
                    // so the candidates' indices stay valid for later gaps, while the doors below
                    // are taken from the cut shape.
                    cell->setShape(cut);
                    if (contained) {
                        // One region beyond the chord replaces those of the single sides, so the
                        // walk for this gap ends here.
                        regionLine = chord.opposite();
                        last = true;
                    }
                }
            }
            std::vector<Line> lines;
            const geometry::Direction regionDirection = directionOf(regionLine);
            // The first region is bounded towards this piece's obstacle and the last towards the
            // previous one's. A cut is added only if its direction turns the right way from the
            // region line, as consecutive lines of a convex shape must.
            if (first && regionDirection.sideOf(directionOf(cutC)) == LineSide::LEFT) lines.push_back(cutC);
            lines.push_back(regionLine);
            if (last && directionOf(cutP).sideOf(regionDirection) == LineSide::LEFT) lines.push_back(cutP);
            const LineBoundedShapePtr region = LineBoundedShape::fromBorderLines(std::move(lines));
            if (!region->isEmpty()) {
                const ConvexPolygonShapePtr door = region->intersection(*newCell_->shape());
                // A region that does not meet the cell, possibly because the chord cut that part
                // away, gets no growing cell.
                if (door->dimension() >= 0) {
                    GrowingCell& grown = host.createGrowingCell(region, sourceCell_->layer(), door);
                    CellPortal& portal = host.arena().newCellPortal(*newCell_, grown, 1);
                    newCell_->addPortal(portal);
                    grown.addPortal(portal);
                }
            }
            // Tested only after the region is made, so that side i gets its neighbour too.
            if (last) break;
            k = l->previousIndex(k);
            first = false;
        }
        prev = &c;
    }
}

void PolygonCellGrower::addItemPortals(CellHost& host, const std::vector<geometry::TreeSearchHit>& hits,
                                       MaximalCell& cell) {
    if (hits.empty()) return;
    // These items were passed over as obstacles because of the current net, so the cell's shape
    // holds for that net only; it is marked even if no portal results.
    cell.markDependsOnNet();
    board::ItemSearchTree* tree = host.tree();
    if (!tree) return;
    const int net = host.currentNet();
    for (const geometry::TreeSearchHit& hit : hits) {
        board::BoardItem* item = itemOf(hit);
        if (!item || !item->isNetMember() || !item->containsNet(net)) continue;
        const ConvexPolygonShapePtr shape = item->treeShapeIn(*tree, hit.shapeIndex);
        // The hits come from the query made with the source's shape, and the cell may have been
        // cut since.
        if (!shape || !cell.shape()->overlaps(*shape)) continue;
        cell.addItemPortal(host.arena().newItemPortal(item->sharedItem(), hit.shapeIndex, &cell, shape));
    }
}

// Used when nothing touches the obstacle cell: with no neighbours to bound them, the regions are
// whole half-planes, which overlap beyond the corners.
void PolygonCellGrower::growAroundIsolatedObstacle(ObstacleCell& cell, CellHost& host) {
    const ConvexPolygonShape& shape = *cell.shape();
    const int layer = cell.item().shapeLayer(cell.shapeIndex());
    for (int i = 0; i < shape.borderLineCount(); ++i) {
        const Line line = shape.borderLine(i);
        if (!edgeAllowed(line, cell)) continue;
        const LineBoundedShapePtr region = LineBoundedShape::fromBorderLines({line.opposite()});
        // The obstacle's shape and the half-plane beyond its side share just that side, which
        // becomes the door.
        GrowingCell& grown = host.createGrowingCell(region, layer, shape.intersection(*region));
        CellPortal& portal = host.arena().newCellPortal(cell, grown, 1);
        cell.addPortal(portal);
        grown.addPortal(portal);
    }
}

} // namespace marrowick::routing
