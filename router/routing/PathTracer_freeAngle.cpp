#include "router/routing/PathTracer.h"

#include "router/routing/CellPortal.h"
#include "router/routing/FreeAngleFunnel.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/RouteCell.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PathTrace.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Line.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealLine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace marrowick::routing {

namespace {

using geometry::LineSide;
using geometry::RealLine;
using geometry::RealPoint;
using OptPoint = std::optional<RealPoint>;

// The funnel of one call: the current point, the previous corner and the
// radius of the clearance circles around portal ends.
struct Funnel {
    RealPoint cur;
    RealPoint previous;
    double r;
    bool verbose;

    bool ahead(const RealPoint& end) const { return cur.scalarProduct(previous, end) < 0.0; }

    OptPoint tangent(const RealPoint& from, const RealPoint& end, bool left) const {
        OptPoint t = left ? from.leftTangentPoint(end, r) : from.rightTangentPoint(end, r);
        if (!t && verbose) geometry::Diagnostics::line("PathTracer: no tangent to the clearance circle of a portal end");
        return t;
    }

    // The corner where the path bends round end e on its left (left true) or
    // right, keeping clear of the opposite end o.
    OptPoint bend(const RealPoint& e, const RealPoint& o, bool left) const {
        const OptPoint t1 = tangent(cur, e, left);
        const OptPoint t2 = left ? e.rightTangentPoint(o, 2.0 * r + 1.0) : e.leftTangentPoint(o, 2.0 * r + 1.0);
        if (!t1 || !t2) {
            if (verbose) geometry::Diagnostics::line("PathTracer: no tangent for a bend of the path");
            return std::nullopt;
        }
        const RealLine side = RealLine(e, *t2).translate(left ? -r : r);
        return RealLine(cur, *t1).intersection(side);
    }

    // The corner where the legs a -> (past e on the left, left true) and
    // b -> (past e on the right) meet; sides exchanged for left false.
    OptPoint pass(const RealPoint& a, const RealPoint& b, const RealPoint& e, bool left) const {
        return passCorner(a, b, e, left, r);
    }
};

bool lies(const RealPoint& p, LineSide side, const RealPoint& a, const RealPoint& b) { return p.sideOf(a, b) == side; }

} // namespace

geometry::ConvexPolygonShapePtr PathTracer::roomBesidePiece(const geometry::ConvexPolygonShape& piece,
                                                            const geometry::ConvexPolygonShape& itemShape,
                                                            const geometry::ConvexPolygonShape& cell) const {
    // The piece's corners come from an intersection and are not integer.
    constexpr double ON_LINE = 1.0;
    const std::vector<RealPoint> pieceCorners = piece.floatCorners();
    const std::vector<RealPoint> itemCorners = itemShape.floatCorners();
    std::vector<geometry::Line> lines;
    bool leftOut = false;
    for (int k = 0; k < cell.borderLineCount(); ++k) {
        const geometry::Line border = cell.borderLine(k);
        const bool pieceAlong = std::all_of(pieceCorners.begin(), pieceCorners.end(), [&](const RealPoint& c) {
            return std::fabs(border.signedDistance(c)) <= ON_LINE;
        });
        const bool itemAcross = std::any_of(itemCorners.begin(), itemCorners.end(),
                                            [&](const RealPoint& c) { return border.signedDistance(c) > ON_LINE; });
        if (pieceAlong && itemAcross) {
            lines.push_back(border);
            leftOut = true;
        } else {
            lines.push_back(border.translate(compensatedHalfWidth()));
        }
    }
    if (!leftOut) return nullptr;
    const geometry::ConvexPolygonShapePtr room = geometry::ConvexPolygonShape::fromBorderLines(std::move(lines));
    if (!room || room->isEmpty()) return nullptr;
    return room;
}

std::optional<std::array<RealPoint, 2>> FreeAnglePathTracer::portalEnds(int k) const {
    if (endsCache_.size() != steps_.size()) endsCache_.assign(steps_.size(), CachedEnds{});
    CachedEnds& cached = endsCache_[static_cast<std::size_t>(k)];
    if (cached.known) return cached.ends;
    const BacktrackStep& step = steps_[static_cast<std::size_t>(k)];
    if (!step.portal->isCellPortal()) return std::nullopt;
    const geometry::ConvexPolygonShapePtr shape = step.portal->shape();
    if (!shape || shape->isEmpty()) return std::nullopt;
    // The cell the trace is in before it crosses.
    const RouteCell* before = step.cell != nullptr ? step.portal->otherCell(*step.cell) : nullptr;
    const RealPoint g = before != nullptr ? before->shape()->centreOfGravity() : currentPoint_;
    const geometry::Point gp(g.round());
    const std::array<RealPoint, 2> ends{shape->floatCorner(shape->ccwTangentCornerIndex(gp)),
                                        shape->floatCorner(shape->cwTangentCornerIndex(gp))};
    // Without the cell before, the ends depend on where the trace is.
    if (before != nullptr) cached = CachedEnds{true, ends};
    return ends;
}

std::optional<RealPoint> FreeAnglePathTracer::passageMiddle(int k, int& next) const {
    // Where the search itself crossed the portal: the middle of its section,
    // which leaves room for the trace on both sides.
    const BacktrackStep& step = steps_[static_cast<std::size_t>(k)];
    if (!step.portal->isCellPortal()) return std::nullopt;
    auto& portal = static_cast<CellPortal&>(*step.portal);
    const std::vector<RealLine> lines = portal.sectionLines(compensatedHalfWidth());
    next = k + 1;
    if (step.section >= 0 && step.section < static_cast<int>(lines.size())) {
        const RealLine& line = lines[static_cast<std::size_t>(step.section)];
        return line.a.midpoint(line.b);
    }
    const geometry::ConvexPolygonShapePtr shape = portal.shape();
    if (!shape || shape->isEmpty()) return std::nullopt;
    return shape->centreOfGravity();
}

const board::BoardItem* FreeAnglePathTracer::narrowRoom(int k) const {
    if (rooms_.size() != steps_.size()) {
        rooms_.assign(steps_.size(), nullptr);
        // Only a trace the path rips up leaves its centre line free; one it
        // passes to push aside does not.
        std::vector<const board::BoardItem*> ripped;
        for (const BacktrackStep& step : steps_) {
            if (step.cell == nullptr || !step.cell->isObstacle()) continue;
            if (step.portal->sectionState(step.section).ripped)
                ripped.push_back(&static_cast<const ObstacleCell*>(step.cell)->item());
        }
        for (std::size_t n = 0; n < steps_.size(); ++n) {
            const RouteCell* cell = steps_[n].cell;
            if (cell == nullptr || !cell->isObstacle()) continue;
            const board::BoardItem& item = static_cast<const ObstacleCell*>(cell)->item();
            if (!item.isTrace() || std::find(ripped.begin(), ripped.end(), &item) == ripped.end()) continue;
            const auto* trace = dynamic_cast<const board::PathTrace*>(&item);
            if (trace == nullptr) continue;
            const int room = trace->getHalfWidth() +
                             (tree_ != nullptr ? tree_->clearanceCompensation(trace->getClearanceClass(),
                                                                                trace->getLayer())
                                               : 0);
            // Room for the trace on the centre line only: no two clearance
            // circles a unit apart fit across it, so the funnel finds no
            // bend there.
            if (2.0 * room < 2.0 * (parameters_->compensatedHalfWidth(cell->layer()) + 2.0) + 1.0) rooms_[n] = trace;
        }
    }
    if (k < 0 || k >= static_cast<int>(rooms_.size())) return nullptr;
    return rooms_[static_cast<std::size_t>(k)];
}

bool FreeAnglePathTracer::sameRoomAlong(int k, int next) const {
    const board::BoardItem* trace = narrowRoom(k);
    if (trace == nullptr || narrowRoom(next) != trace) return false;
    const int a = static_cast<const ObstacleCell*>(steps_[static_cast<std::size_t>(k)].cell)->shapeIndex();
    const int b = static_cast<const ObstacleCell*>(steps_[static_cast<std::size_t>(next)].cell)->shapeIndex();
    return a - b == 1 || b - a == 1;
}

RealPoint FreeAnglePathTracer::passageAlong(int k, const RealPoint& a, const RealPoint& b,
                                            const RealPoint& near) const {
    const RealLine segment(a, b);
    const BacktrackStep& step = steps_[static_cast<std::size_t>(k)];
    std::optional<RealLine> passage;
    if (step.portal->isCellPortal()) {
        const std::vector<RealLine> lines = static_cast<CellPortal&>(*step.portal).sectionLines(compensatedHalfWidth());
        if (step.section >= 0 && step.section < static_cast<int>(lines.size()))
            passage = lines[static_cast<std::size_t>(step.section)];
    }
    if (!passage) {
        int unused = 0;
        const OptPoint middle = passageMiddle(k, unused);
        return segment.nearestPoint(middle.value_or(near));
    }
    return RealLine(segment.nearestPoint(passage->a), segment.nearestPoint(passage->b)).nearestPoint(near);
}

std::vector<RealPoint> FreeAnglePathTracer::centreLineRun(int i, int k) {
    // The steps whose cells are the room, first to last: portal k enters
    // one of them or leaves the last.
    int last = narrowRoom(k) != nullptr ? k : k - 1;
    if (last < partFirst_ || narrowRoom(last) == nullptr) return {};
    int first = last;
    while (first - 1 >= std::max(partFirst_, i - 1) && sameRoomAlong(first - 1, first)) --first;
    while (last + 1 < partEnd_ && sameRoomAlong(last, last + 1)) ++last;
    // Leaving the room the trace is in already: the funnel's bend is
    // beyond it.
    if (last < i) return {};
    const auto& firstCell = static_cast<const ObstacleCell&>(*steps_[static_cast<std::size_t>(first)].cell);
    const geometry::LineChain& line = *static_cast<const board::PathTrace&>(firstCell.item()).getPolyline();
    const auto shapeOf = [this](int n) {
        return static_cast<const ObstacleCell*>(steps_[static_cast<std::size_t>(n)].cell)->shapeIndex();
    };
    const auto segment = [&line](int shape) { return RealLine(line.floatCorner(shape), line.floatCorner(shape + 1)); };
    std::vector<RealPoint> corners;
    // In where the search crossed into the room, as straight from the
    // current point as the passage allows (from where the trace is, when it
    // is in the room already); out where the search left it, as soon as
    // the passage allows.
    const RealLine entry = segment(shapeOf(first));
    corners.push_back(first >= i ? passageAlong(first, entry.a, entry.b, currentPoint_)
                                 : entry.nearestPoint(currentPoint_));
    for (int n = first + 1; n <= last; ++n)
        corners.push_back(line.floatCorner(std::max(shapeOf(n - 1), shapeOf(n))));
    const int exit = last + 1;
    const RealLine leaving = segment(shapeOf(last));
    if (exit < partEnd_) {
        corners.push_back(passageAlong(exit, leaving.a, leaving.b, corners.back()));
    } else if (partTarget_ && !partTarget_->isEmpty()) {
        corners.push_back(leaving.nearestPoint(partTarget_->centreOfGravity()));
    }
    roomExit_ = exit;
    partStart_ = exit;
    return corners;
}

std::vector<RealPoint> FreeAnglePathTracer::computeCorners() {
    const int i = partStart_;
    const Funnel f{currentPoint_, previousPoint_, compensatedHalfWidth() + 2.0, verbose()};
    const double tol = compensatedHalfWidth() + 1.0;
    const RealPoint cur = f.cur;

    auto targetPoint = [&]() {
        if (!partTarget_ || partTarget_->isEmpty()) return cur;
        return RealPoint(partTarget_->nearestIntegerPoint(cur.round()));
    };

    if (i >= partEnd_) {
        if (i > partEnd_) return {};
        partStart_ = i + 1;
        // Beside a start piece narrowed to the room a straight leg would run
        // along the cell's border: into the room first, where it is nearest
        // (from there on clear, the room being convex).
        if (startRoom_ && !steps_[static_cast<std::size_t>(partEnd_)].portal->isViaSite() &&
            !startRoom_->contains(geometry::Point(cur.round()))) {
            const geometry::IntegerPoint entry = startRoom_->nearestIntegerPoint(cur.round());
            return {RealPoint(entry), RealPoint(partTarget_->nearestIntegerPoint(entry))};
        }
        return {targetPoint()};
    }

    const auto ends = portalEnds(i);
    if (!ends) {
        geometry::Diagnostics::line("PathTracer: a step inside a part is not a cell portal");
        partStart_ = partEnd_ + 1;
        return {};
    }
    OptPoint L = (*ends)[0], R = (*ends)[1];
    if (!lies(cur, LineSide::RIGHT, *L, *R)) {
        if (!f.ahead(*L)) L.reset();
        if (!f.ahead(*R)) R.reset();
        if (!L && !R) {
            partStart_ = i + 1;
            return {cur};
        }
    }

    int leftIdx = i, rightIdx = i;
    // The portal round whose end the corner bends, if any.
    int bendIdx = -1;
    OptPoint corner;
    int next = i;
    // The tangent points of the current ends (a plain pair: the compiler
    // cannot follow optionals through the loop).
    RealPoint tL, tR;
    bool hasTL = false, hasTR = false;
    bool reachedEnd = false;
    for (int j = i + 1;; ++j) {
        hasTL = L.has_value();
        hasTR = R.has_value();
        if (hasTL) tL = f.tangent(cur, *L, true).value_or(*L);
        if (hasTR) tR = f.tangent(cur, *R, false).value_or(*R);
        if (hasTL && hasTR && !lies(tR, LineSide::RIGHT, cur, tL)) {
            // The funnel has closed: bend round the nearer end.
            if (R->distance(cur) >= L->distance(cur)) {
                corner = f.bend(*L, *R, true);
                next = leftIdx;
                bendIdx = leftIdx;
                if (!corner) corner = passageMiddle(leftIdx, next);
            } else {
                corner = f.bend(*R, *L, false);
                next = rightIdx;
                bendIdx = rightIdx;
                if (!corner) corner = passageMiddle(rightIdx, next);
            }
            break;
        }
        if (j >= partEnd_) {
            reachedEnd = true;
            break;
        }
        const auto newEnds = portalEnds(j);
        if (!newEnds) {
            geometry::Diagnostics::line("PathTracer: a step inside a part is not a cell portal");
            partStart_ = partEnd_ + 1;
            return {};
        }
        OptPoint newL = (*newEnds)[0], newR = (*newEnds)[1];
        if (!lies(cur, LineSide::RIGHT, *newL, *newR)) {
            if (!L && !f.ahead(*newL)) newL.reset();
            if (!R && !f.ahead(*newR)) newR.reset();
            if (!newL && !newR) {
                if (verbose()) geometry::Diagnostics::line("PathTracer: the path turns back at a portal");
                partStart_ = i + 1;
                return {cur};
            }
        }
        if (L && R) {
            if (newL && lies(*newL, LineSide::RIGHT, cur, *R)) {
                corner = f.bend(*R, *newL, false);
                next = rightIdx + 1;
                bendIdx = rightIdx;
                if (!corner) corner = passageMiddle(rightIdx, next);
                break;
            }
            if (newR && lies(*newR, LineSide::LEFT, cur, *L)) {
                corner = f.bend(*L, *newR, true);
                next = leftIdx + 1;
                bendIdx = leftIdx;
                if (!corner) corner = passageMiddle(leftIdx, next);
                break;
            }
        }
        if (!R) {
            if (newR) {
                R = newR;
                rightIdx = j;
            }
        } else if (newR && !lies(*newR, LineSide::RIGHT, cur, *R)) {
            const OptPoint t = f.tangent(cur, *newR, false);
            if (t && RealLine(cur, *t).segmentDistance(*R) >= f.r) {
                R = newR;
                rightIdx = j;
            }
        }
        if (!L) {
            if (newL) {
                L = newL;
                leftIdx = j;
            }
        } else if (newL && !lies(*newL, LineSide::LEFT, cur, *L)) {
            const OptPoint t = f.tangent(cur, *newL, true);
            if (t && RealLine(cur, *t).segmentDistance(*L) >= f.r) {
                L = newL;
                leftIdx = j;
            }
        }
    }

    if (reachedEnd) {
        // Straight to the target unless it lies beyond one side of the
        // funnel: then pass that side's end on the way to the target.
        const RealPoint t = targetPoint();
        corner.reset();
        if (partTarget_ && !partTarget_->isEmpty() && hasTL && lies(t, LineSide::LEFT, cur, tL)) {
            const geometry::Point cp(cur.round());
            const RealPoint c = partTarget_->floatCorner(partTarget_->cwTangentCornerIndex(cp));
            corner = f.pass(cur, c, *L, true);
            next = leftIdx + 1;
            bendIdx = leftIdx;
        } else if (partTarget_ && !partTarget_->isEmpty() && hasTR && lies(t, LineSide::RIGHT, cur, tR)) {
            const geometry::Point cp(cur.round());
            const RealPoint c = partTarget_->floatCorner(partTarget_->ccwTangentCornerIndex(cp));
            corner = f.pass(cur, c, *R, false);
            next = rightIdx + 1;
            bendIdx = rightIdx;
        }
        if (!corner) {
            corner = t;
            next = partEnd_;
            bendIdx = -1;
        }
    }

    if (corner) {
        // The new leg must not cut a portal end passed a few steps back.
        OptPoint chosen;
        int chosenIdx = i;
        const RealLine leg(cur, *corner);
        // Not the portals inside a room passed along its centre line.
        for (int k = std::max({partFirst_ + 1, i - 5, roomExit_}); k < next; ++k) {
            const auto e = portalEnds(k);
            if (!e) continue;
            for (int side = 0; side < 2; ++side) {
                const bool left = side == 0;
                const RealPoint& end = (*e)[static_cast<std::size_t>(side)];
                if (leg.segmentDistance(end) >= tol) continue;
                const OptPoint candidate = f.pass(cur, *corner, end, left);
                if (!candidate) continue;
                if (!chosen || lies(*candidate, left ? LineSide::RIGHT : LineSide::LEFT, cur, *chosen)) {
                    chosen = candidate;
                    chosenIdx = k;
                }
            }
        }
        if (chosen) {
            corner = chosen;
            next = std::max(i, chosenIdx);
            bendIdx = chosenIdx;
        }
    }

    // A bend in the room of a trace ripped up on the way, too narrow for the
    // clearance circles: along its centre line, bending where it bent.
    if (bendIdx >= 0) {
        std::vector<RealPoint> run = centreLineRun(i, bendIdx);
        if (!run.empty()) return run;
    }
    partStart_ = next;
    if (!corner) return {};
    return {*corner};
}

} // namespace marrowick::routing
