#include "router/routing/CellPathSearch.h"

#include "router/routing/CellPortal.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/PathTracer.h"
#include "router/routing/PushQueries.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/SearchGeometry.h"
#include "router/routing/SearchHost.h"
#include "router/routing/ViaSite.h"
#include "router/routing/ViaSiteTileGrid.h"
#include "router/board/ComponentPin.h"
#include "router/board/DrilledItem.h"
#include "router/board/PathTrace.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace marrowick::routing {

namespace {

bool verbose(const board::RouterBoard& board) {
    return board::ordinal(board.getTestLevel()) >= board::ordinal(board::DiagnosticsLevel::VERBOSE);
}

// The board takes a trace of the net along the chain on the layer, pushing
// aside what the parameters let it push.
bool chainInsertable(SearchHost& host, const RouteParameters& parameters, SearchCounters& counters,
                     std::shared_ptr<const geometry::LineChain> chain, int layer) {
    ++counters.treeQueries;
    const int net = parameters.net();
    return host.pushQueries().canInsertTrace(std::move(chain), parameters.traceHalfWidth(layer), layer,
                                             std::span<const int>(&net, 1), parameters.clearanceClass(),
                                             parameters.tracePushDepth(), parameters.viaPushDepth(),
                                             parameters.bendBudget());
}

// The board takes a trace of the net straight from `from` to `to`.
bool traceInsertable(SearchHost& host, const RouteParameters& parameters, SearchCounters& counters,
                     const geometry::RealPoint& from, const geometry::RealPoint& to, int layer) {
    const geometry::IntegerPoint a = from.round(), b = to.round();
    if (a == b) return true;
    return chainInsertable(host, parameters, counters, std::make_shared<const geometry::LineChain>(a, b), layer);
}

// Whether the board takes the legs the tracer draws in a room between the
// via a part of the path starts at and the point where the part leaves the
// room (traced from that point back to the via), pushing aside what the
// parameters let it push.
bool legsFromViaInsertable(SearchHost& host, const RouteParameters& parameters, SearchCounters& counters,
                           board::AngleRule rule, const geometry::ConvexPolygonShape& room,
                           const geometry::RealPoint& via, const geometry::RealPoint& exit, int layer) {
    const geometry::IntegerPoint from = exit.round();
    const geometry::IntegerPoint to = via.round();
    if (from == to) return true;
    // The first of the two corners that lies in the room, as the tracer
    // takes it (the second when neither does).
    const geometry::RealPoint a(to), b(from);
    const auto inRoom = [&room](const geometry::RealPoint& c) { return room.containsInside(c); };
    const geometry::IntegerPoint corner =
        PathTracer::angleCornerWithin(rule, a, b, inRoom).value_or(PathTracer::angleCorner(rule, false, a, b)).round();
    std::vector<geometry::IntegerPoint> points{from};
    if (corner != from && corner != to) points.push_back(corner);
    points.push_back(to);
    return chainInsertable(host, parameters, counters, std::make_shared<const geometry::LineChain>(points), layer);
}

} // namespace

bool CellPathSearch::expandCell(const FrontierEntry& e) {
    RouteCell& next = *e.nextCell;
    const int layer = next.layer();
    const bool active = parameters_->isLayerActive(layer);
    if (!active && board().layers().layer(layer).isSignal) return true;

    double w = parameters_->compensatedHalfWidth(layer);
    bool portalTooNarrow = false;
    if (e.portal->isCellPortal()) {
        double needed = 2.0 * (w + 2.0);
        if (parameters_->neckDown()) {
            const double d = pinHalfWidthLimit(next);
            if (d > 0.0) {
                needed = 2.0 * std::min(w + 2.0, d);
                w = std::min(w + 2.0, d);
            }
        }
        portalTooNarrow = isPortalTooNarrow(*e.portal, needed);
    }

    host_->completeNeighbours(next);

    const geometry::RealPoint q = e.entryLine.midpoint();
    if (parameters_->neckDown() && e.portal->isItemPortal()) {
        const board::BoardItem& item = static_cast<ItemPortal*>(e.portal)->item();
        if (item.isPin()) {
            const int n = static_cast<const board::ComponentPin&>(item).exitAllowance(layer);
            if (n > 0) w = std::min(w, static_cast<double>(n));
        }
    }

    bool cellWideEnough;
    if (next.isObstacle()) {
        cellWideEnough = obstacleAtLeastAsWide(static_cast<const ObstacleCell&>(next));
    } else if (next.shape()->minExtent() < 2.0 * w) {
        cellWideEnough = false;
    } else if (e.ripupAccepted || e.portal->dimension() != 1 || portalTooNarrow) {
        cellWideEnough = true;
    } else {
        const std::optional<double> second = SearchGeometry::secondNearestBorderDistance(*next.shape(), q);
        if (!second) {
            geometry::Diagnostics::line("CellPathSearch: a cell with fewer than two border points");
            cellWideEnough = false;
        } else {
            cellWideEnough = w + 1.0 < *second;
        }
    }

    if (!active && e.portal->isViaSite()) {
        // A plane layer is crossed only where its copper carries the net.
        const auto& site = static_cast<const ViaSite&>(*e.portal);
        ++scratch().counters.treeQueries;
        for (const board::BoardItemPtr& item : board().pickItems(site.location(), layer, nullptr))
            if (item->isCopperArea() && !item->containsNet(parameters_->net())) return true;
    }

    bool result = expandItemPortals(e, portalTooNarrow, cellWideEnough, q);
    if (!active) return true;

    double extraCost = 0.0;
    if (next.isObstacle() && !e.ripupAccepted) {
        auto& obstacle = static_cast<ObstacleCell&>(next);
        board::BoardItem& item = obstacle.item();
        const int k = parameters_->ripupAllowed() ? ripupCost(e, item, portalTooNarrow) : 0;
        const bool mayRip = parameters_->ripupAllowed() && k >= 0;
        bool shoved = true;
        if (k != 1 && cellWideEnough && !portalTooNarrow && parameters_->tracePushDepth() > 0 && item.isTrace())
            shoved = tryShove(e, obstacle);
        if (!shoved) {
            if (k <= 0) return result;
            // Put back to be expanded when its turn comes, rip-up cost paid.
            FrontierEntry deferred = e;
            deferred.expansionValue += k;
            deferred.sortValue += k;
            deferred.ripped = true;
            deferred.ripupAccepted = true;
            push(deferred);
            return result;
        }
        if (!mayRip) return true;
        extraCost = k;
    } else if (!next.isObstacle() && !e.ripupAccepted && portalTooNarrow) {
        if (!cellWideEnough) return result;
        if (!mayLeaveObstacleThroughNarrowPortal(e)) return result;
    }

    for (CellPortal* portal : next.portals()) {
        if (portal == e.portal) continue;
        if (expandToPortal(*portal, e, extraCost, cellWideEnough, ShoveSide::NONE)) result = true;
    }

    // Without a via type no via site leads anywhere: skip them.
    if (parameters_->viasAllowed() && !parameters_->viaSpans().empty()) {
        // A cell entered through a via may hold the next via too (an empty
        // layer is one cell); the via just passed is occupied on this layer
        // by then, so the path does not go back through it.
        if ((result || cellWideEnough) && next.isMaximal()) {
            std::vector<ViaSiteTile*>& tiles = scratch().tiles;
            host_->viaSiteGrid().tilesOverlapping(*next.shape(), tiles);
            for (ViaSiteTile* tile : tiles) addViaSiteTileEntry(*tile, e);
            return true;
        }
        if (next.isObstacle() && !e.portal->isViaSite()) {
            board::BoardItem& item = static_cast<ObstacleCell&>(next).item();
            if (item.isVia()) {
                if (ViaSite* site = ItemRouteData::of(item).viaSite(*host_)) addViaSiteEntry(*site, e, extraCost);
            }
        }
    }
    return result;
}

bool CellPathSearch::expandItemPortals(const FrontierEntry& e, bool portalTooNarrow, bool cellWideEnough,
                                       const geometry::RealPoint& q) {
    RouteCell& next = *e.nextCell;
    if (portalTooNarrow) {
        if (!e.portal->isCellPortal()) return false;
        const RouteCell* other = e.portal->otherCell(next);
        if (other == nullptr || !other->isObstacle()) return false;
    }
    const int layer = next.layer();
    bool added = false;
    for (ItemPortal* door : next.itemPortals()) {
        if (door == e.portal) continue;
        if (!pointDoorUsable(*door, layer)) continue;
        const geometry::ConvexPolygonShapePtr shape = door->item().treeShapeIn(*itemTree_, door->shapeIndex());
        if (!shape) continue;
        const std::optional<geometry::RealPoint> nearest = shape->nearestPoint(q);
        if (!nearest) continue;
        const geometry::RealPoint r = *nearest;
        if (!cellWideEnough && !traceInsertable(*host_, *parameters_, scratch().counters, q, r, layer)) continue;
        if (addFrontierEntry(*door, 0, geometry::RealLine(r, r), e, 0.0, ShoveSide::NONE)) added = true;
    }
    return added;
}

bool CellPathSearch::expandToPortal(Portal& portal, const FrontierEntry& e, double extraCost, bool cellWideEnough,
                                    ShoveSide side) {
    const RouteCell& cell = *e.nextCell;
    const board::AngleRule rule = board().rules().angleRule();
    const bool orthogonal = rule == board::AngleRule::ORTHOGONAL_90;
    const auto onBoard = [this](const geometry::RealPoint& p) {
        const geometry::AxisBox& box = board().getBoardBox();
        return p.x >= box.lowerLeft().x && p.x <= box.upperRight().x && p.y >= box.lowerLeft().y &&
               p.y <= box.upperRight().y;
    };
    // Wholly beside the board box.
    const auto offBoard = [this](const geometry::RealLine& line) {
        const geometry::AxisBox& box = board().getBoardBox();
        return std::max(line.a.x, line.b.x) < box.lowerLeft().x || std::min(line.a.x, line.b.x) > box.upperRight().x ||
               std::max(line.a.y, line.b.y) < box.lowerLeft().y || std::min(line.a.y, line.b.y) > box.upperRight().y;
    };
    const double w = parameters_->compensatedHalfWidth(cell.layer());
    if (!portal.isCellPortal()) return false;
    auto& cellPortal = static_cast<CellPortal&>(portal);
    std::vector<geometry::RealLine>& lines = scratch().sectionLines;
    cellPortal.sectionLines(w, lines);
    if (lines.empty()) return false;
    const bool edge = portal.dimension() == 1;
    bool result = false;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (portal.sectionState(i).occupied) continue;
        const geometry::RealLine& section = lines[static_cast<std::size_t>(i)];
        // A trace never leaves the board. Beyond it, rooms grown to the
        // coordinate limit give doors that lead only to further ones: a
        // search without a step bound went on there without end
        // (StickHub at any angle, a GND pin in pass 6: 7.8 GB).
        if (offBoard(section)) continue;
        std::optional<geometry::RealLine> entryLine;
        if (!cellWideEnough) {
            if (i == 0 && edge && section.a.distanceSquare(section.b) < 1.0) continue;
            entryLine = entryLineOnSection(e.entryLine, section);
            if (!entryLine) continue;
            // The room of an item ripped up on the way, narrower than the new
            // trace: pushable neighbours make way, fixed ones (a pin row
            // beside it) must leave the trace its clearance, or the insertion
            // fails there in every pass.
            if (cell.isObstacle() && !wayClearOfFixedItems(e.entryLine.midpoint(), entryLine->midpoint(),
                                                           cell.layer(), static_cast<const ObstacleCell&>(cell).item()))
                continue;
            // A start door in a room narrower than the trace: under the
            // 90-degree rule the way out runs straight along the room, at
            // less than the clearance from its borders (along the gap
            // between two rows of pads, say), and the board refuses it in
            // every pass. (At 45 degrees and any angle the trace may leave
            // such a room at once on a slant.) A section of a room grown to
            // the coordinate limit lies off the board: nothing to ask there.
            if (orthogonal && !cell.isObstacle() && e.portal->isItemPortal() && onBoard(entryLine->midpoint()) &&
                !traceInsertable(*host_, *parameters_, scratch().counters, e.entryLine.midpoint(),
                                 entryLine->midpoint(), cell.layer()))
                continue;
            // A room narrower than the trace entered through a via: the
            // search counts on its neighbours making way, but between a pin
            // row and a trace whose other side holds the next pin row
            // nothing does, and the board refused the path there in every
            // pass. The board is asked about the legs the tracer will draw
            // from the via to where the path leaves the room. Not under the
            // 90-degree rule: there the question shut ways that went in
            // (StickHub lost connections in every pass count tried).
            if (!orthogonal && !cell.isObstacle() && e.portal->isViaSite() &&
                cell.shape()->minExtent() < 2.0 * w && onBoard(entryLine->midpoint()) &&
                !legsFromViaInsertable(*host_, *parameters_, scratch().counters, rule, *cell.shape(),
                                       geometry::RealPoint(static_cast<const ViaSite&>(*e.portal).location()),
                                       entryLine->midpoint(), cell.layer()))
                continue;
        } else {
            // A ripped room as wide as the trace holds it along the ripped
            // item, but not over what stays of the board there: from one
            // ripped room into the next the way may cross the pin both
            // traces leave (their rooms overlap over it) or a pin whose box
            // the room reaches into, and the board refuses it there.
            const RouteCell* beyond = cellPortal.otherCell(cell);
            if (cell.isObstacle() && beyond && beyond->isObstacle() &&
                static_cast<const ObstacleCell&>(cell).coversFixedItem()) {
                const geometry::IntegerPoint a = e.entryLine.midpoint().round(), b = section.midpoint().round();
                if (!legClearOfFixedItems(a, b, cell.layer())) continue;
            }
            entryLine = section;
            if (edge && lines.size() == 1 && cellPortal.cellA().isMaximal() && cellPortal.cellB().isMaximal()) {
                // The passage must leave room in the cell being left too.
                // Under the 90-degree rule the trace crosses the box's side
                // square to it: its half width clears the side beside the
                // passage (a corridor leaving a room flush with its floor).
                // At any angle the traced path bends round the passage's
                // ends at the trace's clearance, so the half width serves
                // there too: the wider margin shut passages beside pads that
                // route at 45 degrees (StickHub's U1 and U2, turned 45
                // degrees; StickHub and interf_u went from 24 open to 13).
                // At 45 degrees the trace may cross on a slant; there the
                // wider margin stays, which routed better.
                if (cell.shape()->minExtent() < 2.0 * w) return false;
                const std::optional<double> second =
                    SearchGeometry::secondNearestBorderDistance(*cell.shape(), section.midpoint());
                const double room = rule == board::AngleRule::DIAGONAL_45 ? 2.0 * w : w + 1.0;
                if (!second || !(*second > room)) return false;
            }
        }
        if (addFrontierEntry(portal, i, entryLine, e, extraCost, side)) result = true;
    }
    return result;
}

bool CellPathSearch::wayClearOfFixedItems(const geometry::RealPoint& from, const geometry::RealPoint& to, int layer,
                                          const board::BoardItem& ripped) {
    const geometry::IntegerPoint a = from.round(), b = to.round();
    if (a == b) return true;
    const geometry::LineChain way(a, b);
    board::ItemSearchTree& tree = board().searchTrees().defaultTree();
    const geometry::ConvexPolygonShapePtr shape = tree.segmentTreeShape(0, parameters_->traceHalfWidth(layer), way);
    if (!shape) return true;
    const geometry::AxisBox bounds = shape->boundingBox();
    if (!bounds.isEmpty() && !bounds.isContainedIn(board().getBoardBox())) return false;
    const int net = parameters_->net();
    for (const geometry::TreeSearchHit& hit : itemsWithinClearance(*shape, layer)) {
        const auto* item = dynamic_cast<const board::BoardItem*>(hit.object);
        if (item == nullptr || item == &ripped) continue;
        // What another net may push aside or rip up makes way; a pin of any
        // net stays where it is.
        if (!item->containsNet(net) && item->isPushable()) continue;
        if (item->isPin() || item->isTraceObstacleForNet(net)) return false;
    }
    return true;
}

const std::vector<geometry::TreeSearchHit>& CellPathSearch::itemsWithinClearance(const geometry::Shape& shape,
                                                                                int layer) {
    std::vector<geometry::TreeSearchHit>& hits = scratch().hits;
    hits.clear();
    ++scratch().counters.treeQueries;
    board().searchTrees().defaultTree().overlappingObjectsBoth(shape, layer, {}, parameters_->clearanceClass(), hits,
                                                               board::ItemSearchTree::StoredObjects::ITEMS);
    return hits;
}

bool CellPathSearch::pointDoorUsable(const ItemPortal& door, int layer) {
    const geometry::ConvexPolygonShapePtr shape = door.shape();
    if (!shape || shape->dimension() != 0) return true;
    // A unit less: an obstacle just at the clearance stays out of the way.
    const int radius = parameters_->traceHalfWidth(layer) - 1;
    if (radius <= 0) return true;
    const geometry::IntegerPoint q = shape->centreOfGravity().round();
    if (!clearOfFixedItems(geometry::Circle(q, radius), layer)) return false;
    if (board().rules().angleRule() != board::AngleRule::ORTHOGONAL_90 || !door.item().isDrilledItem()) return true;
    // Under the 90-degree rule the trace goes on from the corner to the pad
    // along the room's border, one way or the other round the corner:
    // between the pads of a close row both ways pass the pads beside at
    // less than the clearance.
    const geometry::ConvexPolygonShapePtr pad =
        geometry::asConvexPolygon(static_cast<const board::DrilledItem&>(door.item()).shapeOnBoardLayer(layer));
    if (!pad || pad->isEmpty()) return true;
    const std::optional<geometry::RealPoint> nearest = pad->nearestPoint(geometry::RealPoint(q));
    if (!nearest) return true;
    const geometry::IntegerPoint r = nearest->round();
    for (const geometry::IntegerPoint corner : {geometry::IntegerPoint(r.x, q.y), geometry::IntegerPoint(q.x, r.y)})
        if (legClearOfFixedItems(q, corner, layer) && legClearOfFixedItems(corner, r, layer)) return true;
    return false;
}

bool CellPathSearch::legClearOfFixedItems(geometry::IntegerPoint a, geometry::IntegerPoint b, int layer) {
    if (a == b) return true;
    // A unit less than the trace: an obstacle just at the clearance stays out of the way.
    const std::vector<geometry::ConvexPolygonShapePtr> shapes =
        geometry::LineChain(a, b).offsetShapes(parameters_->traceHalfWidth(layer) - 1);
    return shapes.empty() || !shapes.front() || clearOfFixedItems(*shapes.front(), layer);
}

bool CellPathSearch::clearOfFixedItems(const geometry::Shape& trace, int layer) {
    const int net = parameters_->net();
    for (const geometry::TreeSearchHit& hit : itemsWithinClearance(trace, layer)) {
        const auto* item = dynamic_cast<const board::BoardItem*>(hit.object);
        if (item == nullptr || item->containsNet(net) || item->isPushable()) continue;
        if (item->isTraceObstacleForNet(net)) return false;
    }
    return true;
}

std::optional<geometry::RealLine> CellPathSearch::entryLineOnSection(const geometry::RealLine& previous,
                                                                     const geometry::RealLine& sectionLine) {
    const geometry::RealLine section = previous.alignedLike(sectionLine);
    const std::optional<geometry::RealLine> first = section.projectedPart(previous);
    const std::optional<geometry::RealLine> second = section.clippedPart(previous);
    if (!first) return second;
    if (!second) return first;
    geometry::RealPoint start;
    if (first->a == section.a || second->a == section.a)
        start = section.a;
    else
        start = first->a.distanceSquare(section.a) <= second->a.distanceSquare(section.a) ? first->a : second->a;
    geometry::RealPoint end;
    if (first->b == section.b || second->b == section.b)
        end = section.b;
    else
        end = first->b.distanceSquare(section.b) <= second->b.distanceSquare(section.b) ? first->b : second->b;
    return geometry::RealLine(start, end);
}

bool CellPathSearch::isPortalTooNarrow(Portal& portal, double needed) const {
    bool tested = portal.dimension() == 1;
    if (!tested && portal.isCellPortal()) {
        const auto& cellPortal = static_cast<const CellPortal&>(portal);
        tested = cellPortal.cellA().isMaximal() && cellPortal.cellB().isMaximal();
    }
    if (!tested) return false;
    const geometry::ConvexPolygonShapePtr shape = portal.shape();
    if (!shape || shape->isEmpty()) {
        if (verbose(board())) geometry::Diagnostics::line("CellPathSearch: a portal without shape");
        return true;
    }
    double width;
    switch (board().rules().angleRule()) {
    case board::AngleRule::ORTHOGONAL_90: {
        const geometry::AxisBox box = shape->boundingBox();
        width = std::max(static_cast<double>(box.width()), static_cast<double>(box.height()));
        break;
    }
    case board::AngleRule::DIAGONAL_45:
        width = shape->boundingOctagon().maxExtent();
        break;
    default: {
        const std::optional<geometry::RealLine> line = SearchGeometry::portalLine(*shape);
        width = line ? line->a.distance(line->b) : 0.0;
        break;
    }
    }
    return needed > width;
}

double CellPathSearch::pinHalfWidthLimit(const RouteCell& cell) const {
    for (const ItemPortal* door : cell.itemPortals()) {
        const board::BoardItem& item = door->item();
        if (item.isPin()) return static_cast<const board::ComponentPin&>(item).exitAllowance(cell.layer());
    }
    return 0.0;
}

bool CellPathSearch::mayLeaveObstacleThroughNarrowPortal(const FrontierEntry& e) {
    if (!e.portal->isCellPortal()) return false;
    const RouteCell* other = e.portal->otherCell(*e.nextCell);
    if (other == nullptr || !other->isObstacle()) return false;
    const board::BoardItem& item = static_cast<const ObstacleCell&>(*other).item();
    return item.isPushable() && crossingTouchesOnlyConnected(item, e);
}

bool CellPathSearch::crossingTouchesOnlyConnected(const board::BoardItem& item, const FrontierEntry& e) {
    if (!e.portal->isCellPortal() || e.portal->dimension() != 1) return false;
    const geometry::ConvexPolygonShapePtr shape = e.portal->shape();
    if (!shape) return false;
    const int n = shape->borderLineCount();
    if (n < 2) return false;
    const geometry::RealPoint a = shape->floatCorner(0);
    std::optional<geometry::RealPoint> b;
    for (int i = 1; i < n && !b; ++i) {
        const geometry::RealPoint c = shape->floatCorner(i);
        if (c.distanceSquare(a) >= 1.0) b = c;
    }
    if (!b) return false;

    // The footprint of a short crossing of the portal line.
    const int layer = e.nextCell->layer();
    const double reach = parameters_->compensatedHalfWidth(layer) + 2.0;
    const geometry::RealPoint centre(shape->centreOfGravity().round());
    const geometry::RealPoint along = b->difference(a).changeLength(reach);
    const geometry::RealPoint across(-along.y, along.x);
    const geometry::IntegerPoint from = centre.add(across).round();
    const geometry::IntegerPoint to = centre.difference(across).round();
    if (from == to) return false;
    const geometry::LineChain chain(from, to);
    const std::vector<geometry::ConvexPolygonShapePtr> footprint =
        chain.offsetShapes(static_cast<int>(std::lround(reach)));
    if (footprint.empty() || !footprint.front()) return false;

    std::vector<geometry::TreeSearchHit>& hits = scratch().hits;
    hits.clear();
    const int net = parameters_->net();
    ++scratch().counters.treeQueries;
    itemTree_->collectHits(*footprint.front(), layer, std::span<const int>(&net, 1), hits);
    std::optional<board::ItemSet> contacts;
    for (const geometry::TreeSearchHit& hit : hits) {
        const auto* found = dynamic_cast<const board::BoardItem*>(hit.object);
        if (found == nullptr || found == &item) continue;
        if (!found->sharesNetWith(item)) return false;
        if (!contacts) contacts = item.normalContacts();
        const bool isContact = std::any_of(contacts->begin(), contacts->end(),
                                           [found](const board::BoardItemPtr& c) { return c.get() == found; });
        if (!isContact) return false;
    }
    return true;
}

bool CellPathSearch::obstacleAtLeastAsWide(const ObstacleCell& cell) const {
    const board::BoardItem& item = cell.item();
    const int layer = cell.layer();
    double value;
    if (item.isTrace()) {
        const auto& trace = static_cast<const board::Trace&>(item);
        value = trace.getHalfWidth() + itemTree_->clearanceCompensation(trace.getClearanceClass(), layer);
    } else if (item.isVia()) {
        value = 0.5 * cell.shape()->maxExtent();
    } else {
        geometry::Diagnostics::line("CellPathSearch: an obstacle cell of an item that is neither trace nor via");
        value = 0.0;
    }
    return parameters_->compensatedHalfWidth(layer) <= value;
}

} // namespace marrowick::routing
