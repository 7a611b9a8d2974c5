/*
 * Works out how a new trace could run along a segment of an obstacle trace by pushing it aside,
 * and through which portals of the obstacle's cell it could then leave. The entry portal is turned
 * into a directed piece of the segment, the piece is cut to the room the board allows, and
 * candidate passages are gathered before the push room decides which of them stay. The direction
 * of the piece matters throughout, since distances are measured from its start and sides are taken
 * relative to it. Once a path is found, shovesOnPath() walks it back and lists the trace segments
 * it crossed without a rip-up.
 */
#include "router/routing/TraceShoveCheck.h"

#include "router/routing/CellPathSearch.h"
#include "router/routing/CellPortal.h"
#include "router/routing/FrontierEntry.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/PathTracer.h"
#include "router/routing/PushQueries.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/SearchGeometry.h"
#include "router/board/DrilledItem.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LinePiece.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace marrowick::routing {

namespace {

using geometry::LinePiece;
using geometry::RealLine;
using geometry::RealPoint;

// The piece of the obstacle trace along which the new trace would run, for
// an entry through an overlap portal from a neighbouring obstacle of the
// same connection; none when the rip-up is to be deferred.
std::optional<LinePiece> overlapPiece(const CellPortal& portal, const ObstacleCell& c, const board::PathTrace& trace,
                                      int i) {
    const RouteCell* other = portal.otherCell(c);
    if (other == nullptr || !other->isObstacle()) return std::nullopt;
    // The isObstacle() test above is what makes this cast valid.
    if (!TraceShoveCheck::touchesAtEnd(trace, static_cast<const ObstacleCell&>(*other).item())) return std::nullopt;
    const geometry::LineChain& chain = *trace.getPolyline();
    const RealPoint ci = chain.corner(i).toFloat(), cj = chain.corner(i + 1).toFloat();
    // The distance is squared, but against 1.0 that is the same as a segment shorter than one
    // unit.
    if (ci.distanceSquare(cj) < 1.0) return std::nullopt;
    std::optional<LinePiece> piece = LinePiece::fromPolyline(chain, i + 1);
    if (!piece) return std::nullopt;
    const geometry::ConvexPolygonShapePtr shape = portal.shape();
    if (!shape) return std::nullopt;
    const RealPoint g = shape->centreOfGravity();
    // The piece must start at the corner nearer to the portal, because room and passages are
    // measured from its start.
    if (ci.distanceSquare(g) > cj.distanceSquare(g)) piece = piece->opposite();
    return piece;
}

// The piece for an entry through an edge portal: from beside the portal end
// that the side selects, along the trace away from the portal.
std::optional<LinePiece> edgePiece(const FrontierEntry& e, const CellPortal& portal, const ObstacleCell& c,
                                   const board::PathTrace& trace, int i, double w, bool sideFlag) {
    const RouteCell* from = portal.otherCell(c);
    const geometry::ConvexPolygonShapePtr shape = portal.shape();
    if (from == nullptr || !from->shape() || !shape) return std::nullopt;
    const RealPoint g = from->shape()->centreOfGravity();
    const std::optional<RealLine> portalLine = SearchGeometry::portalLine(*shape);
    const std::optional<RealLine> tangent = shape->tangentSegment(g);
    if (!portalLine || !tangent) return std::nullopt;
    const geometry::LineChain& chain = *trace.getPolyline();
    const geometry::Line& traceLine = chain.line(i + 1);
    const geometry::LineSide startSide = traceLine.sideOf(portalLine->a);
    const RealLine inner = tangent->shorten(w);
    // True when end b of the tangent is the one nearer to the portal line's first corner. The
    // tangent's ends depend on the viewpoint g, so they have to be matched to the portal line
    // before sections can be compared.
    const bool nearEnd = tangent->a.distanceSquare(portalLine->a) > tangent->b.distanceSquare(portalLine->a);

    // Squared to match distanceSquare: with w = 10 the entry line must have an end within 15 of
    // the chosen portal end.
    const double reach = (w + 5.0) * (w + 5.0);
    auto near = [&](const RealPoint& p) {
        return std::min(e.entryLine.a.distanceSquare(p), e.entryLine.b.distanceSquare(p)) <= reach;
    };
    // The flag selects tangent end b when true and a when false. If that end is the portal line's
    // b, the entry must be through the last section; otherwise it must be through section 0. An
    // entry through a middle section therefore gives no piece on either side.
    if (sideFlag != nearEnd) {
        if (e.section != portal.sectionCount() - 1 || !near(portalLine->b)) return std::nullopt;
    } else {
        if (e.section != 0 || !near(portalLine->a)) return std::nullopt;
    }
    const geometry::IntegerPoint q = (sideFlag ? inner.b : inner.a).round();
    // Two turns of 45 degrees make the start line perpendicular to the trace, so the piece begins
    // level with q.
    const geometry::Line startLine(q, geometry::Direction(traceLine.direction().turn45Degree(2)));
    // The direction is chosen so that the side check() later wants is the side the entry portal
    // lies on. With the portal on the left and the flag true, the piece runs forward and LEFT is
    // wanted; with the flag false it runs backward and RIGHT is wanted, which is the same side of
    // the trace.
    if ((startSide == geometry::LineSide::LEFT) == sideFlag)
        return LinePiece(startLine, traceLine, chain.line(i + 2));
    return LinePiece(startLine, traceLine.opposite(), chain.line(i).opposite());
}

} // namespace

// Appends to passages the sections through which the new trace could leave the cell on the side
// given by sideFlag. Returns false only when the segment index is out of range or no piece could
// be built; a trace of another width or class, a narrow portal or a lack of room gives true with
// nothing added. Entries already in the list stay untouched.
bool TraceShoveCheck::check(const FrontierEntry& e, ObstacleCell& c, const Context& context, bool sideFlag,
                            std::vector<ShovePassage>& passages) {
    const RouteParameters& parameters = context.parameters;
    const int layer = c.layer();
    const double w = parameters.compensatedHalfWidth(layer);
    if (!e.portal->isCellPortal() || !c.item().isTrace()) return true;
    const auto* trace = dynamic_cast<const board::PathTrace*>(&c.item());
    if (trace == nullptr || trace->getHalfWidth() != parameters.traceHalfWidth(layer) ||
        trace->getClearanceClass() != parameters.clearanceClass())
        return true;
    const auto& portal = static_cast<const CellPortal&>(*e.portal);
    const geometry::ConvexPolygonShapePtr portalShape = portal.shape();
    // The extent must hold the full compensated width: with w = 10, a portal of extent 19 adds
    // nothing.
    if (!portalShape || portalShape->maxExtent() < 2.0 * w) return true;

    const int i = c.shapeIndex();
    const geometry::LineChain& chain = *trace->getPolyline();
    // Segment i lies on line i + 1 between lines i and i + 2.
    if (i < 0 || i + 2 >= chain.lineCount()) {
        geometry::Diagnostics::line("TraceShoveCheck: segment " + std::to_string(i) + " beyond the trace's lines");
        return false;
    }

    const std::optional<LinePiece> found = portal.dimension() == 2 ? overlapPiece(portal, c, *trace, i)
                                                                   : edgePiece(e, portal, c, *trace, i, w, sideFlag);
    if (!found) return false;
    LinePiece piece = *found;

    const int net = parameters.net();
    const std::span<const int> nets(&net, 1);
    const int halfWidth = parameters.traceHalfWidth(layer);
    double room =
        context.board.shoveTraceLine(piece, layer, nets, halfWidth, parameters.clearanceClass(), true);
    const bool cut = room < board::RouterBoard::NO_LIMIT;
    if (cut) {
        // A room of 50 cuts the piece at 49. With 1 or less nothing would remain, and the negated
        // form also catches a room that is not a number.
        if (!(room - 1.0 > 0.0)) return true;
        piece = piece.cutAtDistance(room - 1.0);
    }

    const RealPoint a = piece.floatStartPoint(), b = piece.floatEndPoint();
    // This compares a squared length, so a piece shorter than about 0.32 counts as a point. It has
    // no dependable direction, hence the loop skips the side and projection tests for it.
    const bool degenerate = a.distanceSquare(b) < 0.1;
    const double noLimit = board::RouterBoard::NO_LIMIT;
    // The most room the piece can have: a degenerate piece keeps the
    // board's, any other gets the push room, and a cut piece never more
    // than its length.
    double cap = degenerate ? room : std::numeric_limits<double>::infinity();
    // Once the board has limited the piece, cap stays finite, and passages beyond the cut end are
    // dropped before the push room is asked for.
    if (cut) cap = std::min(cap, a.distance(b));

    // The passages come first, each with the room it needs: the push room
    // is the costly question, asked only when a passage could follow.
    const std::size_t first = passages.size();
    // After an edge entry, a portal counts only if its near point is closer to the piece's end
    // than the entry portal's first corner is. An overlap entry has no such bound.
    const double limit = portal.dimension() == 1 && !degenerate ? b.distanceSquare(portalShape->floatCorner(0))
                                                                : std::numeric_limits<double>::infinity();
    const geometry::Line& carrier = piece.carrierLine();
    const geometry::LineSide wanted = sideFlag ? geometry::LineSide::LEFT : geometry::LineSide::RIGHT;
    int edgesWithoutLine = 0, overlapsWithoutLine = 0;
    std::vector<RealLine>& lines = context.lines;
    // A passage the search would not take (its section expanded already,
    // or the cell beyond not complete) is not worth the push room.
    auto open = [&c](CellPortal& q, int section) {
        const RouteCell* beyond = q.otherCell(c);
        return !q.sectionState(section).occupied && (beyond == nullptr || beyond->isFixedShape());
    };
    for (CellPortal* q : c.portals()) {
        if (q == e.portal) continue;
        // A portal between two obstacle cells is followed only when both belong to the same item.
        if (q->cellA().isObstacle() && q->cellB().isObstacle() &&
            &static_cast<const ObstacleCell&>(q->cellA()).item() != &static_cast<const ObstacleCell&>(q->cellB()).item())
            continue;
        const geometry::ConvexPolygonShapePtr shape = q->shape();
        if (!shape) continue;
        const bool overlap = q->dimension() == 2;
        // Over the far end through an overlap portal while nothing limits
        // the room; along the piece, as far as the room reaches, otherwise.
        if (overlap && cap >= noLimit && shape->containsInside(b)) {
            q->sectionLines(w, lines);
            if (!lines.empty() && open(*q, 0))
                passages.push_back({q, 0, lines.front(), ShovePassage::Room::UNLIMITED, noLimit});
        }
        if (degenerate) continue;
        const std::optional<RealLine> line = SearchGeometry::portalLine(*shape);
        if (!line) {
            ++(overlap ? overlapsWithoutLine : edgesWithoutLine);
            continue;
        }
        // Both ends must lie on the wanted side, so a portal that crosses the carrier line is left
        // out.
        if (carrier.sideOf(line->a) != wanted || carrier.sideOf(line->b) != wanted) continue;
        const std::optional<RealLine> tangent = shape->tangentSegment(a);
        if (!tangent) continue;
        const RealPoint n = tangent->b.distanceSquare(a) < tangent->a.distanceSquare(a) ? tangent->b : tangent->a;
        if (!(n.distanceSquare(b) < limit)) continue;
        // Distance along the carrier to the portal's near point, plus the half width: a point
        // projecting at 30 with w = 10 needs 40.
        const double toPortal = a.distance(n.projectionOnLine(carrier)) + w;
        if (toPortal > cap) continue;
        q->sectionLines(w, lines);
        // An overlap portal can be listed here as well as above as UNLIMITED. The final filter
        // accepts the one kind only with unlimited room and the other only with limited room, so
        // the two never survive together.
        const ShovePassage::Room kind = overlap ? ShovePassage::Room::LIMITED : ShovePassage::Room::ANY;
        for (int j = 0; j < static_cast<int>(lines.size()); ++j) {
            const RealLine& section = lines[static_cast<std::size_t>(j)];
            const RealPoint end = section.b.distanceSquare(a) < section.a.distanceSquare(a) ? section.b : section.a;
            // The section's nearer end must be reached too. With toPortal 40, a section projecting
            // at 25 needs 40 and one at 70 needs 70, so a cap of 60 keeps only the first.
            const double needed = std::max(toPortal, a.distance(end.projectionOnLine(carrier)));
            if (needed <= cap && open(*q, j)) passages.push_back({q, j, section, kind, needed});
        }
    }

    const bool verbose =
        board::ordinal(context.board.getTestLevel()) >= board::ordinal(board::DiagnosticsLevel::VERBOSE);
    if (!degenerate) {
        // Nothing could pass: the answer is the same whatever the room.
        if (passages.size() == first && !(verbose && edgesWithoutLine + overlapsWithoutLine > 0)) return true;
        // The key carries the piece, side, layer, net, widths, class and both push depths passed
        // to pushCost(). A further argument that affects the answer has to join the key, or a
        // remembered room would be used for a different question.
        const PushRoomMemo::Key key =
            PushRoomMemo::keyOf(piece, sideFlag, layer, net, halfWidth, parameters.clearanceClass(),
                                parameters.tracePushDepth(), parameters.viaPushDepth());
        double pushRoom = 0.0;
        if (const double* known = context.pushRooms.find(key)) {
            pushRoom = *known;
        } else {
            pushRoom = context.pushQueries.pushCost(piece, sideFlag, layer, nets, halfWidth,
                                                    parameters.clearanceClass(), parameters.tracePushDepth(),
                                                    parameters.viaPushDepth(), context.memos);
            // Stored before the test below, so a room of zero is remembered and not worked out
            // again.
            context.pushRooms.put(key, pushRoom);
        }
        if (!(pushRoom > 0.0)) {
            // Cuts back to the size at entry, which removes this call's candidates and no others.
            passages.resize(first);
            return true;
        }
        // The push room cannot count beyond the end of a cut piece: 80 on a piece of length 49
        // gives 49.
        room = cut ? std::min(pushRoom, a.distance(b)) : pushRoom;
    } else if (cut) {
        room = std::min(room, a.distance(b));
    }

    const bool unlimited = room >= noLimit;
    if (verbose) {
        // A missing line on an overlap portal matters only with limited room, since the UNLIMITED
        // passage does not use that line.
        const int missing = edgesWithoutLine + (unlimited ? 0 : overlapsWithoutLine);
        for (int k = 0; k < missing; ++k) geometry::Diagnostics::line("TraceShoveCheck: a portal without a line");
    }
    // Keep, in the order found, what the room allows.
    std::size_t kept = first;
    // Compacts in place: kept never passes k, so no candidate is overwritten before it has been
    // read.
    for (std::size_t k = first; k < passages.size(); ++k) {
        const ShovePassage& p = passages[k];
        const bool fits = p.room == ShovePassage::Room::UNLIMITED ? unlimited
                          : p.room == ShovePassage::Room::LIMITED ? !unlimited && p.needed <= room
                                                                  : p.needed <= room;
        if (fits) passages[kept++] = p;
    }
    passages.resize(kept);
    return true;
}

// Tells whether the item is the trace itself or shares a net with it and meets it exactly at one
// of its end corners. A drilled item is compared by its centre, another trace by its two ends;
// contact along the middle does not count, and other kinds of item give false.
bool TraceShoveCheck::touchesAtEnd(const board::Trace& trace, const board::BoardItem& item) {
    if (&item == &trace) return true;
    if (!trace.sharesNetWith(item)) return false;
    const geometry::Point first = trace.firstCorner(), last = trace.lastCorner();
    if (item.isDrilledItem()) {
        const geometry::Point centre(static_cast<const board::DrilledItem&>(item).getCentre());
        return centre == first || centre == last;
    }
    if (item.isTrace()) {
        const auto& other = static_cast<const board::Trace&>(item);
        const geometry::Point otherFirst = other.firstCorner(), otherLast = other.lastCorner();
        return first == otherFirst || first == otherLast || last == otherFirst || last == otherLast;
    }
    return false;
}

// Lists the trace segments the found path pushes aside, each once, in the order the backtrack
// first meets them. The ripped set is only needed for the call to backtrack() and is not read
// here.
std::vector<ShovedSegment> TraceShoveCheck::shovesOnPath(const SearchHit& hit) {
    board::ItemSet ripped;
    std::vector<ShovedSegment> shoves;
    for (const BacktrackStep& step : PathTracer::backtrack(hit, ripped)) {
        // The cell crossed before the step's portal; a rip-up marks the
        // section it leaves through.
        if (step.cell == nullptr || !step.cell->isObstacle() || step.portal->sectionState(step.section).ripped)
            continue;
        const auto& obstacle = static_cast<const ObstacleCell&>(*step.cell);
        if (!obstacle.item().isTrace()) continue;
        const ShovedSegment shove{obstacle.item().getId(), obstacle.shapeIndex()};
        // The pair of item id and segment index is what must be unique: crossing segments 0, 1 and
        // 0 of one trace gives two entries.
        if (std::find(shoves.begin(), shoves.end(), shove) == shoves.end()) shoves.push_back(shove);
    }
    return shoves;
}

} // namespace marrowick::routing
