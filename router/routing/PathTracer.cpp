#include "router/routing/PathTracer.h"

#include "router/routing/CellDrawing.h"
#include "router/routing/CellPathSearch.h"
#include "router/routing/CellPortal.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/RouteCell.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/ViaSite.h"
#include "router/board/BoardItem.h"
#include "router/board/ComponentPin.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>

namespace marrowick::routing {

namespace {

// No chain of a real search is longer than this; a longer one can only come
// from corrupted backtrack data (a cycle).
constexpr std::size_t MAX_STEPS = 10'000'000;

// The cell the path crosses before it reaches the portal, given the cell on
// the portal's other side (the one it crosses next, towards the hit).
RouteCell* cellBefore(Portal& portal, int section, RouteCell* beyond) {
    switch (portal.kind()) {
    case PortalKind::ITEM_PORTAL:
        return static_cast<ItemPortal&>(portal).cell();
    case PortalKind::VIA_SITE: {
        auto& site = static_cast<ViaSite&>(portal);
        return site.cell(site.firstLayer() + section);
    }
    case PortalKind::CELL_PORTAL: {
        auto& cellPortal = static_cast<CellPortal&>(portal);
        if (beyond != nullptr) {
            if (RouteCell* other = cellPortal.otherCell(*beyond)) return other;
        }
        return nullptr;
    }
    case PortalKind::VIA_SITE_TILE:
        break;
    }
    return nullptr;
}

void addRippedItems(Portal& portal, RouteCell* cell, board::ItemSet& ripped) {
    if (portal.isViaSite()) {
        auto& site = static_cast<ViaSite&>(portal);
        for (int layer = site.firstLayer(); layer <= site.lastLayer(); ++layer) {
            RouteCell* c = site.cell(layer);
            if (c != nullptr && c->isObstacle()) ripped.insert(static_cast<ObstacleCell*>(c)->sharedItem());
        }
        return;
    }
    if (cell != nullptr && cell->isObstacle()) ripped.insert(static_cast<ObstacleCell*>(cell)->sharedItem());
}

// The centre of a pin or via when it lies in the door piece: the board
// counts a trace as connected to a drilled item only at its centre.
std::optional<geometry::IntegerPoint> drilledCentreIn(const board::BoardItem& item,
                                                      const geometry::ConvexPolygonShapePtr& piece) {
    if (!item.isDrilledItem() || !piece || piece->isEmpty()) return std::nullopt;
    const geometry::IntegerPoint centre = static_cast<const board::DrilledItem&>(item).getCentre();
    if (!piece->contains(geometry::Point(centre))) return std::nullopt;
    return centre;
}

// The centre of a pin or via that a path end at `end` on the layer misses;
// none for other items, or when the end is the centre or lies away from the
// item (neither on its pad nor on its shape in the tree, which holds the
// pad grown by the clearance compensation).
std::optional<geometry::IntegerPoint> missedCentre(const board::BoardItemPtr& item, geometry::IntegerPoint end,
                                                   int layer, const board::ItemSearchTree* tree) {
    if (!item || !item->isDrilledItem()) return std::nullopt;
    const auto& drilled = static_cast<const board::DrilledItem&>(*item);
    const geometry::IntegerPoint centre = drilled.getCentre();
    if (centre == end) return std::nullopt;
    const geometry::Point point(end);
    const geometry::ConvexOutlinePtr pad = drilled.shapeOnBoardLayer(layer);
    if (pad && pad->contains(point)) return centre;
    if (tree == nullptr) return std::nullopt;
    for (int i = 0; i < item->treeShapeCountIn(*tree); ++i) {
        if (item->shapeLayer(i) != layer) continue;
        const geometry::ConvexPolygonShapePtr shape = item->treeShapeIn(*tree, i);
        if (shape && shape->contains(point)) return centre;
    }
    return std::nullopt;
}

} // namespace

PathTracer::~PathTracer() = default;

std::unique_ptr<PathTracer> PathTracer::trace(const SearchHit* hit, const RouteParameters& parameters,
                                              const board::ItemSearchTree* tree, board::AngleRule angleRule,
                                              board::ItemSet& rippedItems, board::DiagnosticsLevel diagnosticsLevel) {
    if (hit == nullptr || hit->portal == nullptr) return nullptr;
    std::unique_ptr<PathTracer> tracer;
    if (angleRule == board::AngleRule::ORTHOGONAL_90 || angleRule == board::AngleRule::DIAGONAL_45)
        tracer = std::make_unique<OctilinearPathTracer>(*hit, parameters, tree, angleRule, rippedItems,
                                                        diagnosticsLevel);
    else
        tracer = std::make_unique<FreeAnglePathTracer>(*hit, parameters, tree, angleRule, rippedItems,
                                                       diagnosticsLevel);
    tracer->computeSegments();
    return tracer;
}

std::vector<BacktrackStep> PathTracer::backtrack(const SearchHit& hit, board::ItemSet& rippedItems) {
    std::vector<BacktrackStep> steps;
    Portal* portal = hit.portal;
    int section = hit.section;
    RouteCell* beyond = nullptr;
    while (portal != nullptr) {
        const int count = portal->sectionCount();
        if (count <= 0) {
            geometry::Diagnostics::line("PathTracer: a portal of the path has no sections");
            break;
        }
        if (section >= count || section < 0) {
            geometry::Diagnostics::line("PathTracer: section " + std::to_string(section) +
                                        " beyond the portal's " + std::to_string(count) + " sections");
            section = count - 1;
        }
        if (steps.size() >= MAX_STEPS) {
            geometry::Diagnostics::line("PathTracer: the backtrack chain does not end");
            break;
        }
        const SectionSearchState& state = portal->sectionState(section);
        RouteCell* cell = cellBefore(*portal, section, beyond);
        steps.push_back(BacktrackStep{portal, section, cell});
        if (state.ripped) addRippedItems(*portal, cell, rippedItems);
        beyond = cell;
        portal = state.backtrackPortal;
        section = state.backtrackSection;
    }
    return steps;
}

geometry::RealPoint PathTracer::angleCorner(board::AngleRule rule, bool flag, const geometry::RealPoint& a,
                                            const geometry::RealPoint& b) {
    if (rule == board::AngleRule::ORTHOGONAL_90)
        return flag ? geometry::RealPoint(a.x, b.y) : geometry::RealPoint(b.x, a.y);
    if (rule != board::AngleRule::DIAGONAL_45) return b;
    const double dx = std::fabs(a.x - b.x);
    const double dy = std::fabs(a.y - b.y);
    if (dx <= dy) {
        if (!flag) return {b.x, a.y <= b.y ? a.y + dx : a.y - dx};
        return {a.x, b.y <= a.y ? b.y + dx : b.y - dx};
    }
    if (!flag) return {a.x <= b.x ? b.x - dy : b.x + dy, a.y};
    return {a.x <= b.x ? a.x + dy : a.x - dy, b.y};
}

bool PathTracer::legOrder(const geometry::RealPoint& p, const geometry::RealPoint& from, const Portal& portal,
                          bool mirrored) {
    const geometry::ConvexPolygonShapePtr shape = portal.shape();
    if (!shape || shape->isEmpty()) return !mirrored;
    const geometry::AxisBox box = shape->boundingBox();
    const double width = box.width();
    const double height = box.height();
    if (portal.dimension() != 1) return mirrored ? width >= height : height >= width;

    const std::optional<geometry::RealLine> segment = shape->halfwayDiagonal();
    if (!segment) return !mirrored;
    geometry::RealPoint lo = segment->a, hi = segment->b;
    if (hi.x < lo.x || (hi.x == lo.x && hi.y < lo.y)) std::swap(lo, hi);
    const double m = std::max(hi.x - lo.x, std::fabs(hi.y - lo.y));
    if (width <= m / 2) return !mirrored;
    if (height <= m / 2) return mirrored;

    const double dx = p.x - from.x, dy = p.y - from.y;
    auto sign = [](double v) { return v > 0.0 ? 1 : v < 0.0 ? -1 : 0; };
    const bool same = sign(dx) == sign(dy);
    const bool rising = lo.y < hi.y;
    if (same == rising) return mirrored ? std::fabs(dx) < std::fabs(dy) : std::fabs(dy) < std::fabs(dx);
    return mirrored ? std::fabs(dy) < std::fabs(dx) : std::fabs(dx) < std::fabs(dy);
}

PathTracer::PathTracer(const SearchHit& hit, const RouteParameters& parameters, const board::ItemSearchTree* tree,
                       board::AngleRule angleRule, board::ItemSet& rippedItems,
                       board::DiagnosticsLevel diagnosticsLevel)
    : steps_(backtrack(hit, rippedItems)), parameters_(&parameters), tree_(tree), angleRule_(angleRule),
      diagnosticsLevel_(diagnosticsLevel) {
    if (steps_.empty() || !steps_.back().portal->isItemPortal()) {
        geometry::Diagnostics::line("PathTracer: the path does not end at a start door");
        return;
    }
    startDoor_ = static_cast<ItemPortal*>(steps_.back().portal);
    startItem_ = startDoor_->sharedItem();
    startLayer_ = startDoor_->cell() != nullptr ? startDoor_->cell()->layer()
                                                : startItem_->shapeLayer(startDoor_->shapeIndex());

    Portal& hitPortal = *steps_.front().portal;
    if (hitPortal.isItemPortal()) {
        auto& door = static_cast<ItemPortal&>(hitPortal);
        destinationItem_ = door.sharedItem();
        destinationLayer_ = door.cell() != nullptr ? door.cell()->layer() : door.item().shapeLayer(door.shapeIndex());
        geometry::ConvexPolygonShapePtr itemShape =
            tree_ != nullptr ? door.item().treeShapeIn(*tree_, door.shapeIndex()) : nullptr;
        geometry::ConvexPolygonShapePtr piece;
        if (itemShape && door.cell() != nullptr) piece = itemShape->intersection(*door.cell()->shape());
        if (!piece || piece->isEmpty()) piece = door.shape();
        if (!piece || piece->isEmpty()) piece = itemShape;
        if (!piece || piece->isEmpty()) {
            geometry::Diagnostics::line("PathTracer: the destination door has no shape");
            startItem_ = nullptr;
            destinationItem_ = nullptr;
            startLayer_ = destinationLayer_ = -1;
            return;
        }
        const std::optional<geometry::IntegerPoint> centre = drilledCentreIn(door.item(), piece);
        const std::optional<geometry::IntegerPoint> touching =
            touchingEnd(door.item(), piece, door.cell(), destinationLayer_, centre.has_value());
        // On a plane the search chose where the end lands on its copper.
        currentPoint_ = hit.areaEnd && door.item().isCopperArea()
                            ? geometry::RealPoint(*hit.areaEnd)
                            : geometry::RealPoint(touching ? *touching : centre ? *centre : doorPoint(door, *piece).round());
        if (door.item().isCopperArea()) destinationArea_ = piece;
    } else if (hitPortal.isViaSite()) {
        auto& site = static_cast<ViaSite&>(hitPortal);
        destinationLayer_ = site.firstLayer() + steps_.front().section;
        currentPoint_ = geometry::RealPoint(site.location());
        fanoutHit_ = true;
    } else {
        geometry::Diagnostics::line("PathTracer: the path ends neither at a door nor at a via site");
        startItem_ = nullptr;
        startLayer_ = -1;
        return;
    }
    previousPoint_ = currentPoint_;
    valid_ = true;
}

geometry::RealPoint PathTracer::doorPoint(const ItemPortal& door, const geometry::ConvexPolygonShape& piece) const {
    const geometry::RealPoint centreOfGravity = piece.centreOfGravity();
    const bool octilinear =
        angleRule_ == board::AngleRule::ORTHOGONAL_90 || angleRule_ == board::AngleRule::DIAGONAL_45;
    if (!octilinear || !door.item().isPin() || door.cell() == nullptr) return centreOfGravity;
    const geometry::ConvexPolygonShapePtr inner =
        door.cell()->shape()->enlargeConvex(-(parameters_->compensatedHalfWidth(destinationLayer_) + 2.0));
    if (inner && !inner->isEmpty()) return centreOfGravity;
    const geometry::RealPoint centre(static_cast<const board::DrilledItem&>(door.item()).getCentre());
    return piece.nearestPoint(centre).value_or(centreOfGravity);
}

std::optional<geometry::IntegerPoint> PathTracer::touchingEnd(const board::BoardItem& item,
                                                              const geometry::ConvexPolygonShapePtr& piece,
                                                              const RouteCell* cell, int layer,
                                                              bool clearOnly) const {
    if (angleRule_ != board::AngleRule::ORTHOGONAL_90 || !item.isPin() || !piece || piece->isEmpty())
        return std::nullopt;
    const auto& pin = static_cast<const board::ComponentPin&>(item);
    const geometry::ConvexPolygonShapePtr pad = geometry::asConvexPolygon(pin.shapeOnBoardLayer(layer));
    if (!pad || pad->isEmpty() || !board::ItemSearchTree::isTurnedOffTheAxes(*pad)) return std::nullopt;
    int halfWidth = parameters_->traceHalfWidth(layer);
    if (parameters_->neckDown()) halfWidth = std::min(halfWidth, pin.exitAllowance(layer));
    // Two units inside the contact distance: the end is rounded to the grid.
    const geometry::ConvexPolygonShapePtr reach =
        geometry::asConvexPolygon(pad->enlarge(pin.traceEndReach(halfWidth) - 2.0));
    if (!reach || reach->isEmpty()) return std::nullopt;
    const geometry::ConvexPolygonShapePtr part = piece->intersection(*reach);
    if (!part || part->isEmpty()) return std::nullopt;
    const geometry::RealPoint centre(pin.getCentre());
    // The grown pad is mitred at its corners and reaches farther there than
    // a trace end touches: every end is checked as the board counts a
    // contact. An end that misses leaves a stub to the centre, and on a row
    // of turned pads that stub runs over the pads beside.
    const auto touches = [&](const geometry::RealPoint& p) {
        return pin.touchesTraceEnd(geometry::Point(p.round()), layer, halfWidth);
    };
    if (cell != nullptr) {
        // Where the trace end also keeps clear of everything beyond the door
        // cell: there as near the centre as it gets.
        const geometry::ConvexPolygonShapePtr clear =
            cell->shape()->enlargeConvex(-(parameters_->compensatedHalfWidth(layer) + 2.0));
        const geometry::ConvexPolygonShapePtr clearPart =
            clear && !clear->isEmpty() ? part->intersection(*clear) : nullptr;
        if (clearPart && !clearPart->isEmpty())
            if (const std::optional<geometry::RealPoint> p = clearPart->nearestPoint(centre); p && touches(*p))
                return p->round();
    }
    if (const std::optional<geometry::IntegerPoint> tip = clearTipEnd(pin, *pad, *piece, layer, halfWidth))
        return tip;
    if (clearOnly) return std::nullopt;
    // Else as far out from the centre as the part goes while the end still
    // touches: the legs from there have the most room beside the
    // neighbours' tips.
    std::optional<geometry::RealPoint> farthest;
    for (const geometry::RealPoint& corner : part->floatCorners())
        if (!farthest || corner.distanceSquare(centre) > farthest->distanceSquare(centre)) farthest = corner;
    if (!farthest) return std::nullopt;
    if (touches(*farthest)) return farthest->round();
    // Back along the way to the part's point nearest the centre; the
    // distance to the pad grows along it, so the touching points form one
    // stretch from that point on.
    const std::optional<geometry::RealPoint> inner = part->nearestPoint(centre);
    if (!inner || !touches(*inner)) return std::nullopt;
    const auto at = [&](double t) {
        return geometry::RealPoint(inner->x + (farthest->x - inner->x) * t, inner->y + (farthest->y - inner->y) * t);
    };
    double in = 0.0, out = 1.0;
    const double length = inner->distance(*farthest);
    while ((out - in) * length > 0.5) {
        const double middle = 0.5 * (in + out);
        (touches(at(middle)) ? in : out) = middle;
    }
    return at(in).round();
}

std::optional<geometry::IntegerPoint> PathTracer::clearTipEnd(const board::ComponentPin& pin,
                                                               const geometry::ConvexPolygonShape& pad,
                                                               const geometry::ConvexPolygonShape& piece, int layer,
                                                               int halfWidth) const {
    if (tree_ == nullptr) return std::nullopt;
    const int net = parameters_->net();
    const int traceHalfWidth = parameters_->traceHalfWidth(layer);
    // The trace from a to b (one leg along an axis) meets no item of
    // another net, with the clearance of its class.
    const auto clear = [&](geometry::IntegerPoint a, geometry::IntegerPoint b) {
        const geometry::AxisBox box(std::min(a.x, b.x) - traceHalfWidth, std::min(a.y, b.y) - traceHalfWidth,
                                    std::max(a.x, b.x) + traceHalfWidth, std::max(a.y, b.y) + traceHalfWidth);
        // A query changes nothing but the tree's own buffer, under its lock.
        const board::ItemSet hits = const_cast<board::ItemSearchTree*>(tree_)->overlappingItems(
            box, layer, std::span<const int>(&net, 1), parameters_->clearanceClass());
        return std::none_of(hits.begin(), hits.end(),
                            [net](const board::BoardItemPtr& item) { return item->isTraceObstacleForNet(net); });
    };
    const geometry::RealPoint centre(pin.getCentre());
    const std::vector<geometry::RealPoint> corners = pad.floatCorners();
    std::optional<geometry::IntegerPoint> best;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const geometry::RealPoint& a = corners[i];
        const geometry::RealPoint& b = corners[(i + 1) % corners.size()];
        const double length = a.distance(b);
        if (length <= 0.0) continue;
        const geometry::RealPoint middle = a.midpoint(b);
        double nx = (b.y - a.y) / length, ny = (a.x - b.x) / length;
        if (nx * (middle.x - centre.x) + ny * (middle.y - centre.y) < 0.0) nx = -nx, ny = -ny;
        // Two units inside the contact distance, for the rounding.
        const double out = pin.traceEndReach(halfWidth) - 2.0;
        const geometry::IntegerPoint end = geometry::RealPoint(middle.x + nx * out, middle.y + ny * out).round();
        if (!pin.touchesTraceEnd(geometry::Point(end), layer, halfWidth)) continue;
        const std::optional<geometry::RealPoint> onPiece = piece.nearestPoint(geometry::RealPoint(end));
        if (!onPiece) continue;
        geometry::IntegerPoint door = onPiece->round();
        if (std::fabs(onPiece->x - end.x) <= 1.0) door.x = end.x;
        if (std::fabs(onPiece->y - end.y) <= 1.0) door.y = end.y;
        if (door.x != end.x && door.y != end.y) continue;
        const double distance = geometry::RealPoint(end).distanceSquare(geometry::RealPoint(door));
        if (best && distance >= bestDistance) continue;
        if (!clear(end, door)) continue;
        best = end;
        bestDistance = distance;
    }
    return best;
}

bool PathTracer::verbose() const {
    return board::ordinal(diagnosticsLevel_) >= board::ordinal(board::DiagnosticsLevel::VERBOSE);
}

double PathTracer::compensatedHalfWidth() const { return parameters_->compensatedHalfWidth(currentLayer_); }

void PathTracer::computeSegments() {
    if (valid_) {
        const int last = static_cast<int>(steps_.size()) - 1;
        currentLayer_ = destinationLayer_;
        partFirst_ = 0;
        bool atPathEnd = true;
        if (fanoutHit_) {
            // The part that stays at the site the search ended on.
            segments_.push_back(PathSegment{{currentPoint_.round()}, destinationLayer_});
            partFirst_ = 1;
            atPathEnd = false;
            if (partFirst_ <= last && steps_[1].portal->isViaSite())
                currentLayer_ = static_cast<ViaSite*>(steps_[1].portal)->firstLayer() + steps_[1].section;
        }
        while (partFirst_ <= last) {
            partStart_ = partFirst_ + 1;
            partEnd_ = last;
            for (int k = partFirst_ + 1; k <= last; ++k) {
                if (steps_[k].portal->isViaSite()) {
                    partEnd_ = k;
                    break;
                }
            }
            if (atPathEnd && destinationArea_ && steps_[partEnd_].portal->isViaSite()) {
                // A via that lands on the destination's copper joins it
                // there: no trace across the area to its middle.
                const geometry::IntegerPoint site = static_cast<ViaSite*>(steps_[partEnd_].portal)->location();
                if (destinationArea_->contains(geometry::Point(site)))
                    currentPoint_ = previousPoint_ = geometry::RealPoint(site);
            }
            if (steps_[partEnd_].portal->isViaSite()) {
                partTarget_ =
                    geometry::ConvexPolygonShape::fromPoint(static_cast<ViaSite*>(steps_[partEnd_].portal)->location());
            } else {
                partTarget_ = startTarget();
            }
            toSegments(atPathEnd);
            atPathEnd = false;
            if (partEnd_ >= last) break;
            partFirst_ = partEnd_ + 1;
            const BacktrackStep& beyond = steps_[partFirst_];
            if (beyond.portal->isViaSite())
                currentLayer_ = static_cast<ViaSite*>(beyond.portal)->firstLayer() + beyond.section;
        }
    }

    // The stubs at the doors cover ends on the pad or its clearance ring;
    // this catches any end still short of a pin or via centre.
    if (valid_) reachDrilledCentres();

    // Keep what is drawn as values: the cells go with the next reset.
    for (const BacktrackStep& step : steps_) {
        if (!step.portal->isViaSite()) {
            drawnShapes_.push_back(DrawnShape{step.portal->shape(), step.cell ? step.cell->layer() : currentLayer_,
                                              false});
        } else {
            auto* site = static_cast<ViaSite*>(step.portal);
            drawnShapes_.push_back(DrawnShape{site->shape(), site->firstLayer() + step.section, true});
        }
    }
    steps_.clear();
    steps_.shrink_to_fit();
    startDoor_ = nullptr;
}

geometry::ConvexPolygonShapePtr PathTracer::startTarget() const {
    geometry::ConvexPolygonShapePtr itemShape =
        tree_ != nullptr ? startItem_->treeShapeIn(*tree_, startDoor_->shapeIndex()) : nullptr;
    const RouteCell* cell = startDoor_->cell();
    geometry::ConvexPolygonShapePtr target;
    if (itemShape && cell != nullptr) target = itemShape->intersection(*cell->shape());
    else target = startDoor_->shape();
    if (!target || target->isEmpty()) target = startDoor_->shape();
    if (!target || target->isEmpty()) target = itemShape;
    if (const std::optional<geometry::IntegerPoint> centre = drilledCentreIn(*startItem_, target)) {
        const std::optional<geometry::IntegerPoint> end = touchingEnd(*startItem_, target, cell, currentLayer_, true);
        return geometry::ConvexPolygonShape::fromPoint(end ? *end : *centre);
    }
    bool shrunkToFit = false;
    if (target && target->dimension() == 2) {
        geometry::ConvexPolygonShapePtr shrunk = target->enlargeConvex(-compensatedHalfWidth());
        shrunkToFit = shrunk && !shrunk->isEmpty();
        if (shrunkToFit) target = shrunk;
    }
    // A piece too narrow for the trace (a door along the cell's border, say)
    // would let the end sit at its tip, beside copper of another net: the
    // end keeps clear of the cell's other borders instead.
    startRoom_ = nullptr;
    if (!shrunkToFit && angleRule_ == board::AngleRule::ANY_ANGLE && target && !target->isEmpty() && itemShape &&
        cell != nullptr) {
        if (geometry::ConvexPolygonShapePtr room = roomBesidePiece(*target, *itemShape, *cell->shape())) {
            geometry::ConvexPolygonShapePtr clear = target->intersection(*room);
            if (clear && !clear->isEmpty()) {
                target = clear;
                startRoom_ = room;
            }
        }
    }
    if (const std::optional<geometry::IntegerPoint> end = touchingEnd(*startItem_, target, cell, currentLayer_, false))
        return geometry::ConvexPolygonShape::fromPoint(*end);
    return target;
}

void PathTracer::reachDrilledCentres() {
    if (segments_.empty()) return;
    // The segments run from the destination end to the start end.
    if (destinationItem_ && !fanoutHit_) {
        std::vector<geometry::IntegerPoint>& corners = segments_.front().corners;
        std::reverse(corners.begin(), corners.end());
        legToCentre(corners, *destinationItem_, segments_.front().layer);
        std::reverse(corners.begin(), corners.end());
    }
    if (startItem_) legToCentre(segments_.back().corners, *startItem_, segments_.back().layer);
}

void PathTracer::legToCentre(std::vector<geometry::IntegerPoint>& corners, const board::BoardItem& item,
                             int layer) const {
    if (corners.empty() || !item.isDrilledItem() || !item.isOnLayer(layer)) return;
    const auto& drilled = static_cast<const board::DrilledItem&>(item);
    const geometry::IntegerPoint centre = drilled.getCentre();
    const geometry::IntegerPoint end = corners.back();
    if (end == centre) return;
    const geometry::ConvexOutlinePtr pad = drilled.shapeOnLayer(layer - drilled.firstLayer());
    if (!pad) return;
    if (endStaysOffCentre(item, end, layer)) return;
    // The bend, if the angle rule needs one, within the pad where it can.
    const geometry::RealPoint from(end), to(centre);
    const geometry::IntegerPoint bend =
        angleCornerWithin(angleRule_, from, to,
                          [&pad](const geometry::RealPoint& c) { return pad->contains(geometry::Point(c.round())); })
            .value_or(angleCorner(angleRule_, true, from, to))
            .round();
    for (const geometry::IntegerPoint p : {bend, centre}) {
        if (p == corners.back()) continue;
        // A path already through the centre ends there.
        const auto seen = std::find(corners.begin(), corners.end(), p);
        if (seen != corners.end()) {
            corners.erase(seen + 1, corners.end());
            continue;
        }
        corners.push_back(p);
    }
}

geometry::RealPoint PathTracer::partStartPoint() const {
    const geometry::ConvexPolygonShapePtr shape = steps_[static_cast<std::size_t>(partFirst_)].portal->shape();
    if (!shape || shape->isEmpty()) return currentPoint_;
    const geometry::ConvexPolygonShapePtr shrunk = shape->enlargeConvex(-compensatedHalfWidth());
    if (!shrunk || shrunk->isEmpty()) return currentPoint_;
    return geometry::RealPoint(shrunk->centreOfGravity().round());
}

void PathTracer::appendCorner(std::vector<geometry::IntegerPoint>& corners, const geometry::RealPoint& p) {
    if (!(p == currentPoint_)) {
        previousPoint_ = currentPoint_;
        currentPoint_ = p;
    }
    const geometry::IntegerPoint q = p.round();
    // Only free angles may bend a leg by the tolerance; the other rules keep
    // their directions exact.
    dropSpikesBefore(corners, q,
                     angleRule_ == board::AngleRule::ANY_ANGLE ? parameters_->traceHalfWidth(currentLayer_) : 0.0);
    if (!corners.empty() && corners.back() == q) return;
    dropLoopBefore(corners, q);
    if (!corners.empty() && corners.back() == q) return;
    corners.push_back(q);
}

bool PathTracer::dropCloseHops(std::vector<PathSegment>& segments, int destinationLayer, int startLayer,
                               board::AngleRule angleRule, double reach) {
    using geometry::IntegerPoint;
    bool dropped = false;
    for (std::size_t k = 0; k < segments.size();) {
        const PathSegment& hop = segments[k];
        const bool first = k == 0;
        const bool last = k + 1 == segments.size();
        const int layer = first ? destinationLayer : segments[k - 1].layer;
        const int after = last ? startLayer : segments[k + 1].layer;
        if (hop.corners.empty() || layer == hop.layer || after == hop.layer || layer < 0 || after < 0 ||
            geometry::RealPoint(hop.corners.front()).distance(geometry::RealPoint(hop.corners.back())) >= reach) {
            ++k;
            continue;
        }
        // Back to the layer before: no via at all. On to a third layer: one
        // via at the first's place, straight on to the layer after.
        const bool back = layer == after;
        const IntegerPoint a = hop.corners.front();
        const IntegerPoint b = hop.corners.back();
        PathSegment stay{back && !first ? segments[k - 1].corners : std::vector<IntegerPoint>{a}, after};
        const auto append = [&stay](IntegerPoint p) {
            if (p != stay.corners.back()) stay.corners.push_back(p);
        };
        append(angleCorner(angleRule, true, geometry::RealPoint(a), geometry::RealPoint(b)).round());
        if (last)
            append(b);
        else
            for (const IntegerPoint& p : segments[k + 1].corners) append(p);
        const std::size_t from = back && !first ? k - 1 : k;
        const std::size_t to = last ? k + 1 : k + 2;
        segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(from),
                       segments.begin() + static_cast<std::ptrdiff_t>(to));
        segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(from), std::move(stay));
        dropped = true;
        // The segment before the kept via now leads to another layer.
        k = back || from == 0 ? from : from - 1;
    }
    return dropped;
}

void PathTracer::dropLoopBefore(std::vector<geometry::IntegerPoint>& corners, const geometry::IntegerPoint& next) {
    const auto onLeg = [&next](const geometry::IntegerPoint& a, const geometry::IntegerPoint& b) {
        const std::int64_t abX = std::int64_t(b.x) - a.x, abY = std::int64_t(b.y) - a.y;
        const std::int64_t anX = std::int64_t(next.x) - a.x, anY = std::int64_t(next.y) - a.y;
        if (abX * anY - abY * anX != 0) return false;
        const std::int64_t along = abX * anX + abY * anY;
        return along >= 0 && along <= abX * abX + abY * abY;
    };
    // The earliest meeting drops the most: the path meets `next` nowhere
    // before it afterwards.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (corners[i] == next) {
            corners.resize(i + 1);
            return;
        }
        if (i + 1 < corners.size() && onLeg(corners[i], corners[i + 1])) {
            corners.resize(i + 1);
            return;
        }
    }
}

void PathTracer::dropSpikesBefore(std::vector<geometry::IntegerPoint>& corners, const geometry::IntegerPoint& next,
                                  double tolerance) {
    while (corners.size() >= 2) {
        const geometry::IntegerPoint& a = corners[corners.size() - 2];
        const geometry::IntegerPoint& b = corners.back();
        const std::int64_t inX = std::int64_t(b.x) - a.x, inY = std::int64_t(b.y) - a.y;
        const std::int64_t outX = std::int64_t(next.x) - b.x, outY = std::int64_t(next.y) - b.y;
        if (inX * outX + inY * outY >= 0) return;
        const std::int64_t cross = inX * outY - inY * outX;
        // |cross| / |in| is how far `next` lies off the line the path came.
        if (cross != 0 && static_cast<double>(std::llabs(cross)) >
                              tolerance * std::sqrt(static_cast<double>(inX * inX + inY * inY)))
            return;
        corners.pop_back();
    }
}

bool PathTracer::endStaysOffCentre(const board::BoardItem& item, geometry::IntegerPoint end, int layer) const {
    // Off the centre the board joins trace ends to pins only.
    if (!item.isPin()) return false;
    const auto& drilled = static_cast<const board::DrilledItem&>(item);
    const geometry::ConvexOutlinePtr pad = drilled.shapeOnBoardLayer(layer);
    if (!pad || !drilled.touchesTraceEnd(geometry::Point(end), layer, parameters_->traceHalfWidth(layer)))
        return false;
    // A pad turned off the axes under the 90-degree rule: no stub by the
    // rule leaves its centre clear of the pads beside it (see touchingEnd).
    if (angleRule_ == board::AngleRule::ORTHOGONAL_90 && board::ItemSearchTree::isTurnedOffTheAxes(*pad)) return true;
    // Both bends of a stub to the centre lie off the pad: a long pad turned
    // off the rule's directions (one at 45 degrees under the 90-degree
    // rule). Such a stub runs over the pads beside it.
    const geometry::RealPoint from(end), centre(drilled.getCentre());
    for (const bool flag : {true, false})
        if (pad->contains(geometry::Point(angleCorner(angleRule_, flag, from, centre).round()))) return false;
    return true;
}

void PathTracer::appendStub(std::vector<geometry::IntegerPoint>& corners, const geometry::RealPoint& from,
                            const geometry::RealPoint& to, const board::BoardItem& item) {
    // Of the two angle corners the one inside the pad keeps the stub on the
    // item's own copper.
    const geometry::ConvexOutlinePtr pad =
        static_cast<const board::DrilledItem&>(item).shapeOnBoardLayer(currentLayer_);
    geometry::RealPoint corner = angleCorner(angleRule_, true, to, from);
    if (pad)
        corner = angleCornerWithin(angleRule_, to, from, [&pad](const geometry::RealPoint& c) {
                     return pad->contains(geometry::Point(c.round()));
                 }).value_or(corner);
    appendCorner(corners, corner);
    appendCorner(corners, to);
}

void PathTracer::toSegments(bool atPathEnd) {
    std::vector<geometry::IntegerPoint> corners;
    // A path that reaches the pad off its centre begins with a stub from the
    // centre: the board joins a via only there, and a pin's centre is where
    // the tidy-up would take the end anyway.
    std::optional<geometry::IntegerPoint> destinationCentre =
        atPathEnd ? missedCentre(destinationItem_, currentPoint_.round(), currentLayer_, tree_) : std::nullopt;
    if (destinationCentre && endStaysOffCentre(*destinationItem_, currentPoint_.round(), currentLayer_))
        destinationCentre.reset();
    if (destinationCentre) {
        const geometry::RealPoint door = currentPoint_;
        currentPoint_ = previousPoint_ = geometry::RealPoint(*destinationCentre);
        corners.push_back(*destinationCentre);
        appendStub(corners, currentPoint_, door, *destinationItem_);
    } else {
        corners.push_back(currentPoint_.round());
    }
    if (!atPathEnd) {
        const geometry::RealPoint start = partStartPoint();
        appendCorner(corners, angleCorner(angleRule_, false, start, currentPoint_));
        appendCorner(corners, start);
    }
    // Every call crosses at least one step or adds a corner; a run of calls
    // without either would never end.
    int idleCalls = 0;
    const int maxCalls = 4 * (partEnd_ - partFirst_ + 2) + 16;
    for (int calls = 0;; ++calls) {
        if (calls > maxCalls) {
            geometry::Diagnostics::line("PathTracer: too many corners for one part");
            break;
        }
        const int startBefore = partStart_;
        const geometry::RealPoint pointBefore = currentPoint_;
        const std::vector<geometry::RealPoint> next = computeCorners();
        if (next.empty()) break;
        for (const geometry::RealPoint& p : next) appendCorner(corners, p);
        if (partStart_ == startBefore && currentPoint_ == pointBefore) {
            if (++idleCalls > 2) {
                geometry::Diagnostics::line("PathTracer: the corners of a part do not advance");
                break;
            }
        } else {
            idleCalls = 0;
        }
    }
    const bool endsAtStartDoor = !steps_[static_cast<std::size_t>(partEnd_)].portal->isViaSite();
    if (endsAtStartDoor && !corners.empty()) {
        const std::optional<geometry::IntegerPoint> centre =
            missedCentre(startItem_, corners.back(), currentLayer_, tree_);
        if (centre && !endStaysOffCentre(*startItem_, corners.back(), currentLayer_))
            appendStub(corners, currentPoint_, geometry::RealPoint(*centre), *startItem_);
    }
    segments_.push_back(PathSegment{std::move(corners), currentLayer_});
}

void PathTracer::draw(board::Graphics* graphics, const board::DrawingContext& context) const {
    if (graphics == nullptr) return;
    for (const DrawnShape& d : drawnShapes_) {
        fillRouteShape(graphics, context, d.shape, d.layer,
                       d.viaSite ? context.getViaColours(false) : context.getTraceColours(false), 0.2);
    }
}

} // namespace marrowick::routing
