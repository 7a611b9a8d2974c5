/*
 * Lays a trace by hand, step by step, directly in the board. The constructor sorts the candidate
 * targets into centres, shapes and markers; after that extendTo lengthens the route on the current
 * layer and changeLayer moves it to another layer through a via. Both start from end_ and layer_,
 * which must match what is really in the board, because the next insert begins there. targetItem_
 * is shared state: extendTo and snapToTarget set it, and the neck-down and connection steps read
 * it. draw only shows the state the other methods have left.
 */
#include "router/interaction/InteractiveRoute.h"

#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/TightenOptions.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/geometry/Area.h"
#include "router/board/output/DrawingContext.h"
#include "router/designfile/records/Padstack.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/TimeBudget.h"

#include <algorithm>
#include <limits>

namespace marrowick::interaction {

namespace {

// Testing for a value first matters, since isInteger is called on the contained point. An empty
// point and one off the integer grid both give nullopt, and insertTrace has to tell them apart
// itself.
std::optional<geometry::IntegerPoint> integerOf(const std::optional<geometry::Point>& point) {
    if (!point || !point->isInteger()) return std::nullopt;
    return *point->asInteger();
}

} // namespace

// The setup parameter is moved into setup_, so end_ and layer_ must be read from the member; this
// works because setup_ is declared before them. Without pushing all three limits are 0.
InteractiveRoute::InteractiveRoute(board::RouterBoard& board, RouteSetup setup)
    : board_(board), setup_(std::move(setup)), end_(setup_.start), layer_(setup_.layer) {
    pushLimitA_ = setup_.pushEnabled ? 20 : 0;
    pushLimitB_ = setup_.pushEnabled ? 8 : 0;
    pushLimitC_ = setup_.pushEnabled ? 5 : 0;
    timeLimitMs_ = board.getTestLevel() == board::DiagnosticsLevel::QUIET ? TIGHTEN_TIME_LIMIT_MS : 0;
    // One entry per board layer makes later indexing by layer_ valid. Layers the caller left out
    // get width 0 and are not allowed, and surplus entries are cut off.
    setup_.halfWidths.resize(static_cast<std::size_t>(board.layerCount()), 0);
    setup_.layerAllowed.resize(static_cast<std::size_t>(board.layerCount()), false);
    // Has to come last, because it looks for pins at end_ on layer_ and reads the candidate
    // targets.
    collectTargets();
}

// Drilled items are reduced to their centre, while traces and copper areas are kept whole, since
// their nearest point depends on the mouse. Markers are the swap partners of two groups of pins:
// the candidates and those lying at the start point. Collecting them in sets keeps a pin found
// twice from being marked twice.
void InteractiveRoute::collectTargets() {
    for (const board::BoardItemPtr& item : setup_.candidateTargets) {
        if (item->isDrilledItem()) {
            const auto& drilled = static_cast<const board::DrilledItem&>(*item);
            targetCentres_.push_back({drilled.getCentreApprox(), item});
        } else if (item->isTrace() || item->isCopperArea()) {
            targetShapes_.push_back(item);
        }
    }
    board::ItemSet pins;
    for (const board::BoardItemPtr& item : setup_.candidateTargets)
        if (item->isPin()) pins.insert(item);
    const board::ItemKindFilter pinFilter = board::ItemKindFilter::pins();
    for (const board::BoardItemPtr& item : board_.pickItems(end_, layer_, &pinFilter))
        if (item->isPin()) pins.insert(item);
    board::ItemSet markers;
    for (const board::BoardItemPtr& item : pins)
        for (const board::BoardItemPtr& partner : static_cast<const board::ComponentPin&>(*item).swappablePins())
            markers.insert(partner);
    for (const board::BoardItemPtr& item : markers) {
        TargetMarker marker{item, std::nullopt};
        const auto& pin = static_cast<const board::ComponentPin&>(*item);
        // An air line is wanted only for a pin of exactly one net that has no contacts yet. The
        // search compares squared distances, which gives the same nearest item without a root, and
        // skips the pin itself, which would otherwise win with distance 0.
        if (!pin.hasContacts() && pin.netCount() == 1) {
            const geometry::RealPoint centre = pin.getCentreApprox();
            double best = std::numeric_limits<double>::max();
            for (const board::BoardItemPtr& other : board_.connectableItemsOfNet(pin.getNet(0))) {
                if (other == item || !other->isDrilledItem()) continue;
                const geometry::RealPoint c = static_cast<const board::DrilledItem&>(*other).getCentreApprox();
                const double d = centre.distanceSquare(c);
                if (d < best) {
                    best = d;
                    marker.airLine = std::make_pair(centre, c);
                }
            }
        }
        targetMarkers_.push_back(std::move(marker));
    }
}

// The range test comes first so that a negative or too large layer gives false and never indexes
// the vector.
bool InteractiveRoute::isLayerAllowed(int layer) const {
    return layer >= 0 && layer < static_cast<int>(setup_.layerAllowed.size()) &&
           setup_.layerAllowed[static_cast<std::size_t>(layer)];
}

// Shows the target on a layer it really occupies. With a target on layers 2 to 5, a route on layer
// 0 gives 2, one on layer 3 gives 3 and one on layer 7 gives 5.
int InteractiveRoute::displayLayer() const {
    if (!targetItem_) return layer_;
    return std::clamp(layer_, targetItem_->firstLayer(), targetItem_->lastLayer());
}

// Gives the path from a to b as two points, or three when the angle rule needs a bend. A corner
// equal to an end is dropped to avoid a leg of length zero: from (0,0) to (10,0) under the 90
// degree rule the result is just the two ends.
std::vector<geometry::IntegerPoint> InteractiveRoute::cornerPoints(geometry::IntegerPoint a,
                                                                   geometry::IntegerPoint b) const {
    std::optional<geometry::IntegerPoint> corner;
    const board::AngleRule rule = board_.rules().angleRule();
    if (rule == board::AngleRule::ORTHOGONAL_90) corner = a.orthogonalCorner(b, true);
    else if (rule == board::AngleRule::DIAGONAL_45) corner = a.octilinearCorner(b, true);
    if (corner && *corner != a && *corner != b) return {a, *corner, b};
    return {a, b};
}

// Centres and shapes compete by plain distance. The comparison is strict and centres come first,
// so a pin or via centre wins over a trace at the same distance. Without any usable target the
// previous snap is kept, and the point and item are set together so that they belong to each
// other.
void InteractiveRoute::snapToTarget(const geometry::RealPoint& mouse) {
    double best = std::numeric_limits<double>::max();
    std::optional<geometry::RealPoint> bestPoint;
    board::BoardItemPtr bestItem;
    for (const CornerTarget& entry : targetCentres_) {
        const double d = entry.point.distance(mouse);
        if (d < best) {
            best = d;
            bestPoint = entry.point;
            bestItem = entry.item;
        }
    }
    for (const board::BoardItemPtr& item : targetShapes_) {
        std::optional<geometry::RealPoint> nearest;
        if (item->isTrace()) {
            nearest = static_cast<const board::PathTrace&>(*item).getPolyline()->nearestPoint(mouse);
        } else if (item->treeShapeCount() > 0) {
            const geometry::AreaPtr area = static_cast<const board::CopperArea&>(*item).getArea();
            if (area) nearest = area->nearestPoint(mouse);
        }
        if (!nearest) continue;
        const double d = nearest->distance(mouse);
        if (d < best) {
            best = d;
            bestPoint = nearest;
            bestItem = item;
        }
    }
    if (!bestItem) return;
    nearestTargetPoint_ = bestPoint;
    targetItem_ = bestItem;
    board_.extendBoundingBox(bestItem->boundingBox());
}

// Has three outcomes: nullopt when the insert failed, from when nothing was gained, and otherwise
// the point reached, which may lie short of to. Callers must compare the result with from to
// detect a standstill.
std::optional<geometry::IntegerPoint> InteractiveRoute::insertTrace(geometry::IntegerPoint from,
                                                                    geometry::IntegerPoint to, int halfWidth,
                                                                    bool withBudget) {
    std::optional<geometry::TimeBudget> budget;
    if (withBudget) budget.emplace(INSERT_TIME_LIMIT_MS, board_.clock());
    const std::optional<geometry::Point> reached =
        board_.insertTraceFromTo(from, to, halfWidth, layer_, setup_.nets, setup_.clearanceClass, limits(),
                                 board::TidyOptions::none(), budget ? &*budget : nullptr);
    if (!reached) return std::nullopt;
    // A point off the grid counts as no progress.
    return integerOf(reached).value_or(from);
}

// Makes one straight step towards the mouse, bent to the angle rule by projecting the target. It
// returns true at once when the snapped drilled item is already centred on end_, and false without
// touching the board when the layer, the board box or a zero-length step rules the step out.
bool InteractiveRoute::extendTo(const geometry::RealPoint& mouse) {
    if (!isLayerAllowed(layer_)) return false;
    geometry::IntegerPoint target = mouse.round();
    if (!board_.isInsideBoardBox(end_) || !board_.isInsideBoardBox(target)) return false;
    if (!board_.layers().layer(layer_).isSignal || target == end_) return false;
    if (targetItem_ && targetItem_->isDrilledItem() &&
        static_cast<const board::DrilledItem&>(*targetItem_).getCentre() == end_)
        return true;
    setLastObstacle(nullptr);
    const board::AngleRule rule = board_.rules().angleRule();
    if (rule == board::AngleRule::ORTHOGONAL_90) target = target.orthogonalProjection(end_);
    else if (rule == board::AngleRule::DIAGONAL_45) target = target.octilinearProjection(end_);
    if (target == end_) return false;

    const board::BoardItemPtr atEnd = board_.pickItemAt(end_, layer_, nullptr);
    // Replaces the earlier snap with whatever lies at the projected target, possibly nothing.
    // neckDownAtTarget and connectToTarget depend on this value, so the pick must come before the
    // insert.
    targetItem_ = board_.pickItemAt(target, layer_, atEnd.get());

    // Point mode and diagnostic runs drop the budget for this first insert, so its result does not
    // depend on the speed of the machine. The narrower retries and insertPath set a budget
    // regardless.
    const bool withBudget = !setup_.pointMode && board_.getTestLevel() == board::DiagnosticsLevel::QUIET;
    const int halfWidth = setup_.halfWidths[static_cast<std::size_t>(layer_)];
    std::optional<geometry::IntegerPoint> newEnd = insertTrace(end_, target, halfWidth, withBudget);
    // The narrower widths are tried only after a standstill at full width, first at the start pin
    // and then at the target pin. An empty result skips both and goes on to the undo.
    if (newEnd && *newEnd == end_ && setup_.neckDown) newEnd = neckDownAtStart(target);
    if (newEnd && *newEnd == end_ && setup_.neckDown) newEnd = neckDownAtTarget(end_, target);
    if (!newEnd) {
        board_.undo(nullptr);
        return !setup_.pointMode;
    }
    if (*newEnd == end_) {
        setLastObstacle(board_.getLastObstacle());
        return false;
    }
    // end_ must move before connectToTarget, which may carry it on to the centre of the target.
    // The tighten options below then use that final end.
    end_ = *newEnd;
    const bool done = *newEnd == target && connectToTarget(target);

    board::TightenOptions options;
    // Radius 0 gives an empty clip, the no-limit value leaves the clip unset, and a value between
    // them, such as 1000, limits tightening to an octagon grown by 1000 around the end.
    if (setup_.tightenRadius == 0)
        options.clip = geometry::OctagonBox::EMPTY;
    else if (setup_.tightenRadius != NO_TIGHTEN_LIMIT)
        options.clip = geometry::AxisBox(end_, end_).toOctagon().enlarged(setup_.tightenRadius);
    // Without pushing only the route's own traces changed.
    if (pushLimitA_ <= 0) options.netFilter = setup_.nets;
    options.accuracy = setup_.insertTuning;
    options.timeLimitMs = timeLimitMs_;
    // Names the route's end as the point to keep, because the next step starts from end_.
    options.keep = board::TightenOptions::KeptPoint{end_, layer_};
    if (done) {
        for (const int net : setup_.nets) {
            board_.combineTraces(net);
            board_.normalizeTraces(net);
        }
    } else {
        snapToTarget(geometry::RealPoint(end_));
    }
    board_.tightenChangedArea(options);
    return done;
}

// An item that merely lies under the point is no goal: it must be a candidate and share a net with
// the route, and a non-candidate is also cleared from targetItem_. A drilled item is joined by
// laying a path to its centre, a trace through removeTraceTails.
bool InteractiveRoute::connectToTarget(geometry::IntegerPoint point) {
    if (targetItem_ && setup_.candidateTargets.count(targetItem_) == 0) targetItem_ = nullptr;
    if (!targetItem_ || !targetItem_->sharesNet(setup_.nets)) return false;
    if (targetItem_->isDrilledItem())
        return insertPath(point, static_cast<const board::DrilledItem&>(*targetItem_).getCentre());
    if (targetItem_->isTrace())
        return board_.removeTraceTails(point, static_cast<board::Trace&>(*targetItem_),
                                       setup_.halfWidths[static_cast<std::size_t>(layer_)], setup_.clearanceClass);
    // An area never completes the route by itself.
    return false;
}

bool InteractiveRoute::insertPath(geometry::IntegerPoint a, geometry::IntegerPoint b) {
    // Already there: nothing to lay.
    if (a == b) return true;
    const std::vector<geometry::IntegerPoint> points = cornerPoints(a, b);
    const int halfWidth = setup_.halfWidths[static_cast<std::size_t>(layer_)];
    bool all = true;
    geometry::IntegerPoint current = points[0];
    // Each pass lays one leg. The points (0,0), (10,0) and (10,10) give two, and a leg whose ends
    // coincide counts as reached without an insert.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const geometry::IntegerPoint to = points[i + 1];
        bool reached = current == to;
        // An insert may stop short, so it is repeated from the point reached. Each round either
        // advances or breaks out, which keeps a blocked leg from looping forever.
        while (!reached) {
            std::optional<geometry::IntegerPoint> next = insertTrace(current, to, halfWidth, true);
            if (!next) {
                board_.undo(nullptr);
                return true;
            }
            if (*next == current && setup_.neckDown) next = neckDownAtTarget(current, to);
            if (*next == current) break;
            current = *next;
            reached = current == to;
        }
        if (!reached) {
            end_ = points[i];
            all = false;
            current = to;
            continue;
        }
        end_ = to;
    }
    return all;
}

// Retries at the pin's exit allowance as half width, but only near the pin and only if that is
// narrower than the route. With pad size 1000 and clearance 200 the limit is (500 + 200) * 2 =
// 1400, so a start at distance 1400 or more is refused. A route of half width 100 may shrink to
// 60, while one of 60 gains nothing and gets from back.
geometry::IntegerPoint InteractiveRoute::neckDownAtPin(const board::BoardItemPtr& pinItem,
                                                       geometry::IntegerPoint from, geometry::IntegerPoint to) {
    if (!pinItem || !pinItem->isPin() || !pinItem->isOnLayer(layer_)) return from;
    const auto& pin = static_cast<const board::ComponentPin&>(*pinItem);
    const int clearance = board_.clearanceValue(setup_.clearanceClass, pin.getClearanceClass(), layer_);
    const double padSize = pin.padMaxSize(layer_);
    const double d = geometry::RealPoint(from).distance(pin.getCentreApprox());
    const int neckHalfWidth = pin.exitAllowance(layer_);
    if (d >= (padSize * 0.5 + clearance) * 2.0) return from;
    if (setup_.halfWidths[static_cast<std::size_t>(layer_)] <= neckHalfWidth || neckHalfWidth <= 0) return from;
    return insertTrace(from, to, neckHalfWidth, true).value_or(from);
}

geometry::IntegerPoint InteractiveRoute::neckDownAtTarget(geometry::IntegerPoint from, geometry::IntegerPoint to) {
    return neckDownAtPin(targetItem_, from, to);
}

// Applies while the route still stands on the centre of its start pin or has left it on a trace no
// wider than the exit allowance. Returning end_ tells extendTo that there was no progress.
geometry::IntegerPoint InteractiveRoute::neckDownAtStart(geometry::IntegerPoint to) {
    const board::BoardItemPtr& start = setup_.startItem;
    if (!start || !start->isPin()) return end_;
    const auto& pin = static_cast<const board::ComponentPin&>(*start);
    if (pin.getCentre() != end_) {
        // A narrow trace already leaves the pin: the route may go on at its width.
        const board::BoardItemPtr atEnd = board_.pickItemAt(end_, layer_, nullptr);
        if (!atEnd || !atEnd->isTrace() ||
            static_cast<const board::Trace&>(*atEnd).getHalfWidth() > pin.exitAllowance(layer_))
            return end_;
    }
    return neckDownAtPin(start, end_, to);
}

void InteractiveRoute::setLastObstacle(board::BoardItemPtr item) {
    lastObstacle_ = std::move(item);
    if (lastObstacle_) board_.extendBoundingBox(lastObstacle_->boundingBox());
}

// Considers only pins of the route's nets that lie on this one layer, so through-hole pins are
// passed over. The path itself is laid on layer_, even when the pin is on the other layer. True
// means that a pin was found, not that its centre was reached.
bool InteractiveRoute::moveToPinCentre(int layer) {
    const board::ItemKindFilter pinFilter = board::ItemKindFilter::pins();
    for (const board::BoardItemPtr& item : board_.pickItems(end_, layer, &pinFilter)) {
        if (!item->isPin() || !item->sharesNet(setup_.nets)) continue;
        if (item->firstLayer() != layer || item->lastLayer() != layer) continue;
        const geometry::IntegerPoint centre = static_cast<const board::ComponentPin&>(*item).getCentre();
        if (insertPath(end_, centre)) end_ = centre;
        return true;
    }
    return false;
}

bool InteractiveRoute::changeLayer(int newLayer) {
    if (newLayer == layer_) return true;
    if (newLayer < 0 || newLayer >= static_cast<int>(setup_.layerAllowed.size())) {
        geometry::Diagnostics::line("Route: layer " + std::to_string(newLayer) + " is not a layer of the board");
        return false;
    }
    if (!isLayerAllowed(newLayer) || !setup_.viaRule) return false;
    setLastObstacle(nullptr);
    // Looks for a pin on the new layer first and on the current one only if there is none. This
    // must precede the via search, because the via is placed at end_.
    if (setup_.moveToPinCentreFirst && !moveToPinCentre(newLayer)) moveToPinCentre(layer_);
    const int low = std::min(layer_, newLayer);
    const int high = std::max(layer_, newLayer);
    board::TidyOptions tidy;
    if (setup_.tightenRadius == NO_TIGHTEN_LIMIT)
        tidy = board::TidyOptions::wholeArea(setup_.insertTuning, timeLimitMs_);
    else if (setup_.tightenRadius > 0)
        tidy = board::TidyOptions::within(setup_.tightenRadius, setup_.insertTuning, timeLimitMs_);
    // Types are tried in the order of the rule and the first that fits wins. Going from layer 3 to
    // 1 gives low 1 and high 3: a padstack on layers 0 to 3 qualifies, one on 2 to 3 does not.
    for (const board::ViaTypePtr& type : setup_.viaRule->types()) {
        const designfile::PadstackPtr& padstack = type->getPadstack();
        if (!padstack || padstack->firstLayer() > low || padstack->lastLayer() < high) continue;
        // A fresh snapshot for each attempt lets the undo below take back just this via and what
        // it pushed, so the next type starts from the same board.
        board_.newSnapshot();
        if (board_.insertViaWithPush(*type, end_, setup_.nets, setup_.clearanceClass, setup_.halfWidths,
                                     {pushLimitA_, 0, 0}, tidy)) {
            layer_ = newLayer;
            return true;
        }
        setLastObstacle(board_.getLastObstacle());
        board_.undo(nullptr);
    }
    return false;
}

void InteractiveRoute::draw(board::Graphics* graphics, const board::DrawingContext& context) const {
    if (graphics == nullptr) return;
    if (setup_.highlightObstacle && lastObstacle_)
        lastObstacle_->drawInColour(graphics, context.getHighlightColour(), 1.0, context);
    if (!setup_.nets.empty() && board_.rules().netTable().getNet(setup_.nets.front()) != nullptr) {
        const double intensity = context.getHighlightFactor() * 0.3;
        for (const TargetMarker& marker : targetMarkers_) {
            marker.item->draw(graphics, context);
            if (marker.airLine) {
                const geometry::RealPoint line[2] = {marker.airLine->first, marker.airLine->second};
                context.drawLines(line, 0.0, context.getAirLineColour(), graphics, intensity);
            }
        }
        // Copper areas are left out of the highlight here, although they remain targets for
        // snapping.
        for (const board::BoardItemPtr& item : setup_.candidateTargets)
            if (!item->isCopperArea()) item->drawInColour(graphics, context.getHighlightColour(), intensity, context);
    }
    if (nearestTargetPoint_) {
        const geometry::RealPoint from(end_);
        const geometry::RealPoint line[2] = {from, *nearestTargetPoint_};
        const double halfWidth = setup_.halfWidths.empty() ? 0.0 : setup_.halfWidths[static_cast<std::size_t>(layer_)];
        context.drawLines(line, halfWidth, context.getAirLineColour(), graphics, 1.0);
        // The added 1.0 keeps the end marks visible for a zero width: half width 0 gives size 1,
        // and 100 gives 201.
        for (const geometry::RealPoint& p : line)
            context.drawCircle(p, 2.0 * halfWidth + 1.0, 0.0, context.getAirLineColour(), graphics, 1.0);
    }
}

} // namespace marrowick::interaction
