/*
 * Runs the interactive routing of a trace from the start click to its end or cancellation.
 * startRoute picks an item, works out nets, widths and rules, fixes the start point and creates a
 * point or follow state that owns an InteractiveRoute. Corners and layer changes then go through
 * that route under the board's write lock, while the status bar, the log and the repaint follow
 * after the lock is released. A route ends in addCornerAt, cancel or, when a via reaches a copper
 * area, changeLayer; each calls finishRoute to switch off the observers and refresh the nets.
 */
#include "router/interaction/ManualRouteState.h"

#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/NetClass.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardUndo.h"
#include "router/interaction/EditingTexts.h"
#include "router/interaction/FollowRouteState.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/PointRouteState.h"

#include <algorithm>

namespace marrowick::interaction {

namespace {

// The start of a route on a trace: its free end near the click, or the
// nearest point of the trace, where the trace is split; none when the route
// cannot start on it.
std::optional<geometry::IntegerPoint> startOnTrace(board::RouterBoard& board, board::Trace& trace,
                                                   const geometry::RealPoint& clicked) {
    // A click near an end of the trace continues from that end without a split. With a half width
    // of 1000, ends up to 5000 from the click count as near.
    const geometry::Point end = trace.nearestEndCorner(geometry::Point(clicked.round()));
    if (end.isInteger() &&
        geometry::RealPoint(*end.asInteger()).distance(clicked) <= 5.0 * trace.getHalfWidth())
        return *end.asInteger();
    // The cast to PathTrace below relies on this check.
    if (!trace.isTrace()) return std::nullopt;
    const std::optional<geometry::RealPoint> nearest =
        static_cast<board::PathTrace&>(trace).getPolyline()->nearestPoint(clicked);
    if (!nearest) return std::nullopt;
    const geometry::IntegerPoint point = nearest->round();
    // A refusal gives no start point, and the caller then undoes the level it opened before the
    // call.
    if (!board.removeTraceTails(point, trace, trace.getHalfWidth(), trace.getClearanceClass())) return std::nullopt;
    trace.splitAt(point);
    return point;
}

} // namespace

// Gives nullptr when there is no board or no settings, when no item with a net is found, when no
// net is left to route or the first is not in the net table, or when a trace cannot be started on.
// An unsuitable return state only prints a line. The write lock is held until the function
// returns.
StatePtr ManualRouteState::startRoute(const geometry::RealPoint& point, StatePtr returnState,
                                      BoardController& controller, ActionLogFile* actionLog) {
    if (!returnState || !returnState->isModeState())
        geometry::Diagnostics::line("Manual route: the return state is not a mode");
    board::RouterBoard* board = controller.getBoard();
    InteractiveSettings* settings = controller.getSettings();
    if (board == nullptr || settings == nullptr) return nullptr;
    controller.showCurrentLayer();
    const auto lock = board->writeLock();
    const board::BoardItemPtr startItem = pickStartItem(point, controller);
    if (!startItem || startItem->netCount() == 0) return nullptr;
    // Read after the pick, because pickStartItem may have switched the current layer to that of
    // the item it found.
    const int currentLayer = settings->getCurrentLayer();
    std::vector<int> nets;
    // A pin with several nets offers only those not yet connected on this layer; any other item
    // brings all its nets.
    if (startItem->isPin() && startItem->netCount() > 1)
        nets = pinNetsToRoute(currentLayer, static_cast<const board::ComponentPin&>(*startItem));
    else
        nets.assign(startItem->nets().begin(), startItem->nets().end());
    if (nets.empty()) return nullptr;

    RouteSetup setup;
    const int layerCount = board->layerCount();
    for (int i = 0; i < layerCount; ++i) {
        // The first net stands for the whole route in widths, clearance class and via rule, but a
        // layer is allowed as soon as one of the nets may use it.
        setup.halfWidths.push_back(controller.getTraceHalfWidth(nets.front(), i));
        setup.layerAllowed.push_back(std::any_of(nets.begin(), nets.end(), [&](int net) {
            return controller.isLayerUsableForNet(net, i);
        }));
    }
    setup.clearanceClass = controller.getTraceClearanceClass(nets.front());

    // The board is only changed (a trace split) once the start is known to
    // be routable, under an undo level of its own.
    if (board->rules().netTable().getNet(nets.front()) == nullptr) return nullptr;
    board->newSnapshot();
    std::optional<geometry::IntegerPoint> start;
    if (startItem->isTrace()) {
        auto& trace = static_cast<board::Trace&>(*startItem);
        start = startOnTrace(*board, trace, point);
        // Without manual rules the route continues the trace it starts on, taking over its
        // clearance class and, on its layer only, its half width. With manual rules the
        // controller's values stay.
        if (start && !settings->isManualRules()) {
            setup.halfWidths[static_cast<std::size_t>(trace.getLayer())] = trace.getHalfWidth();
            setup.clearanceClass = trace.getClearanceClass();
        }
    } else if (startItem->isDrilledItem()) {
        // A drilled item is left from its centre, wherever on it the click was.
        start = static_cast<const board::DrilledItem&>(*startItem).getCentre();
    } else {
        start = point.round();
    }
    if (!start) {
        // Back to where the board was, without an empty level or a redo.
        undoAndForget(*board, nullptr);
        return nullptr;
    }
    setup.start = *start;

    const board::Net* net = board->rules().netTable().getNet(nets.front());
    const board::NetClassPtr& netClass = net->getNetClass();
    // Point mode is used when the user chose it, and also for a net class that is push locked or
    // has its classSwitch off, whatever the setting says.
    setup.pointMode =
        settings->isPointRouting() || (netClass && (netClass->pushLocked() || !netClass->classSwitch()));

    std::shared_ptr<ManualRouteState> state;
    if (setup.pointMode)
        state = PointRouteState::create(returnState, controller, actionLog);
    else
        state = FollowRouteState::create(returnState, controller, actionLog);

    setup.candidateTargets = startItem->unconnectedNetItems(-1);
    setup.layer = settings->getCurrentLayer();
    setup.nets = nets;
    setup.viaRule = controller.getViaRule(nets.front());
    setup.pushEnabled = settings->isPushEnabled();
    setup.tightenRadius = settings->getTightenRadius();
    setup.insertTuning = settings->getInsertTuning();
    setup.startItem = startItem;
    setup.neckDown = settings->isNeckDown();
    setup.moveToPinCentreFirst = settings->isMoveToPinCentreFirst();
    setup.highlightObstacle = settings->isHighlightObstacle();
    // The setup is moved into the route, so every field must be filled in before this line.
    state->route_ = std::make_unique<InteractiveRoute>(*board, std::move(setup));
    // Observers already active belong to someone else; observersActivated_ records that
    // finishRoute has to switch them off.
    if (!board->observerActive()) {
        board->activateObserver();
        state->observersActivated_ = true;
    }
    controller.repaint();
    // Logged only after the start has succeeded, so a click that starts nothing leaves no
    // ROUTE_START record.
    if (actionLog != nullptr) actionLog->writeKeywordPoint(LoggedAction::ROUTE_START, point);
    controller.hideRatsNest();
    state->showStatusHint();
    return state;
}

// Looks on the current layer first and, if picking on all layers is on, on the others: the two
// outer layers, then inner signal layers, then the remaining inner layers. With six layers of
// which 2 and 3 are not signal layers, the order is 0, 5, 1, 4, 2, 3. The first hit wins.
board::BoardItemPtr ManualRouteState::pickStartItem(const geometry::RealPoint& point, BoardController& controller) {
    board::RouterBoard& board = *controller.getBoard();
    const InteractiveSettings& settings = *controller.getSettings();
    board::BoardItemPtr item = board.pickItemAt(point.round(), settings.getCurrentLayer(), nullptr);
    if (item || !settings.isPickOnAllLayers()) return item;
    const board::LayerStructure& layers = board.layers();
    std::vector<int> order{0, layers.layerCount() - 1};
    for (int i = 1; i + 1 < layers.layerCount(); ++i)
        if (layers.layer(i).isSignal) order.push_back(i);
    for (int i = 1; i + 1 < layers.layerCount(); ++i)
        if (!layers.layer(i).isSignal) order.push_back(i);
    for (const int layer : order)
        if (board::BoardItemPtr found = pickOnLayer(point, layer, controller)) return found;
    return nullptr;
}

board::BoardItemPtr ManualRouteState::pickOnLayer(const geometry::RealPoint& point, int layer,
                                                  BoardController& controller) {
    const board::DrawingContext* context = controller.getDrawingContext();
    // The current layer has already been searched by pickStartItem.
    if (layer == controller.getSettings()->getCurrentLayer()) return nullptr;
    // Layers drawn with a factor of zero are skipped, so a click does not pick what the user
    // cannot see. Without a drawing context no layer is skipped for this reason.
    if (context != nullptr && context->getLayerFactor(layer) <= 0.0) return nullptr;
    board::BoardItemPtr item = controller.getBoard()->pickItemAt(point.round(), layer, nullptr);
    // A hit changes the controller's current layer, and startRoute depends on that. It becomes the
    // item's first layer, which for an item spanning several layers need not be the one searched.
    if (item) controller.setCurrentLayer(item->firstLayer());
    return item;
}

// A net counts as taken when a contact of the pin carries it and spans the layer. For a pin of
// nets 3 and 7 whose only contact is a trace of net 3 on layer 0, the result is 7 for layer 0 and
// both nets for layer 1. An empty result makes startRoute refuse the pin.
std::vector<int> ManualRouteState::pinNetsToRoute(int layer, const board::ComponentPin& pin) {
    std::vector<int> nets;
    const board::ItemSet contacts = pin.normalContacts();
    for (const int net : pin.nets()) {
        const bool taken = std::any_of(contacts.begin(), contacts.end(), [&](const board::BoardItemPtr& c) {
            return c->containsNet(net) && c->firstLayer() <= layer && c->lastLayer() >= layer;
        });
        if (!taken) nets.push_back(net);
    }
    return nets;
}

void ManualRouteState::log(LoggedAction action) {
    if (actionLog() != nullptr) actionLog()->writeKeyword(action);
}

// Clearing the flag keeps a second call from switching the observers off again. The route itself
// is kept, as callers may still read it.
void ManualRouteState::finishRoute() {
    BoardController& c = controller();
    board::RouterBoard* board = c.getBoard();
    if (observersActivated_ && board != nullptr) {
        board->deactivateObserver();
        observersActivated_ = false;
    }
    if (route_)
        for (const int net : route_->nets()) c.addRatsNestNet(net);
}

StatePtr ManualRouteState::addCornerAt(const geometry::RealPoint& point) {
    BoardController& c = controller();
    board::RouterBoard& board = *c.getBoard();
    bool done = false;
    {
        const auto lock = board.writeLock();
        // True means the route is complete, and the state then hands over to the return state.
        done = route_->extendTo(point);
    }
    c.statusBar().showLayer(board.layers().layer(route_->displayLayer()).name);
    // The point is logged whether or not it completed the route.
    if (actionLog() != nullptr) actionLog()->writePoint(point);
    StatePtr next = self();
    if (done) {
        c.statusBar().clear();
        finishRoute();
        next = returnState();
    }
    c.refreshRatsNest();
    c.repaint();
    return next;
}

// Takes back the last piece of the route by removing items, not by undoing: the trace at the
// route's end and what is connected to it as far as the vias. Without such a trace nothing is
// removed, but the state ends all the same.
StatePtr ManualRouteState::cancel() {
    BoardController& c = controller();
    board::RouterBoard& board = *c.getBoard();
    {
        const auto lock = board.writeLock();
        const std::shared_ptr<board::Trace> last =
            board.traceEndingAt(geometry::Point(route_->getEnd()), route_->getLayer(), route_->nets());
        if (last) {
            const board::ItemSet set = last->connectedSet(board::ConnectionScope::STOP_AT_VIAS);
            const InteractiveSettings& settings = *c.getSettings();
            // With pushing on, the removal also tidies, within the tighten radius or over the
            // whole area when the radius is the no-limit value.
            if (settings.isPushEnabled()) {
                const int radius = settings.getTightenRadius();
                const board::TidyOptions tidy = radius == InteractiveRoute::NO_TIGHTEN_LIMIT
                                                    ? board::TidyOptions::wholeArea(settings.getInsertTuning())
                                                    : board::TidyOptions::within(radius, settings.getInsertTuning());
                board.removeItemsAndTidy(set, false, tidy);
            } else {
                board.removeItems(set, false);
            }
        }
    }
    finishRoute();
    log(LoggedAction::CANCEL);
    c.statusBar().clear();
    c.repaint();
    return returnState();
}

// Tells whether the route changed its layer. A layer outside the board also gives true, with
// nothing done and nothing logged.
bool ManualRouteState::changeLayer(int layer) {
    BoardController& c = controller();
    board::RouterBoard& board = *c.getBoard();
    InteractiveSettings& settings = *c.getSettings();
    if (layer < 0 || layer >= board.layerCount()) return true;
    const std::string layerName = board.layers().layer(layer).name;
    if (!route_->isLayerAllowed(layer))
        c.statusBar().setMessage(editingTexts().format(c.getLocale(), "layer_not_allowed", {layerName}));
    // Kept from before the change, since the search for the new via and the test for copper areas
    // both start from the old layer.
    const int previous = settings.getCurrentLayer();
    bool changed = false;
    bool planeReached = false;
    {
        const auto lock = board.writeLock();
        changed = route_->changeLayer(layer);
        if (changed) {
            const board::ItemKindFilter viaFilter = board::ItemKindFilter::vias();
            for (const board::BoardItemPtr& via : board.pickItems(route_->getEnd(), previous, &viaFilter)) {
                if (!via->isVia() || !via->sharesNet(route_->nets())) continue;
                for (const board::BoardItemPtr& contact : via->normalContacts()) {
                    if (!contact->isCopperArea()) continue;
                    const int areaLayer = contact->firstLayer();
                    // Only areas past the old layer, up to and including the new one, count. Going
                    // from layer 0 to 3, an area on layer 2 counts and one on layer 0 does not;
                    // going from 3 to 0, an area on layer 1 counts.
                    const bool beyond = previous < layer ? areaLayer > previous && areaLayer <= layer
                                                         : areaLayer < previous && areaLayer >= layer;
                    if (beyond) planeReached = true;
                }
            }
            // A route that goes on gets a new undo level, which separates what follows from the
            // part up to the via. A route ending at a copper area needs none.
            if (!planeReached) board.newSnapshot();
        }
    }
    StatePtr next = self();
    if (changed) {
        // The via has met a copper area of the route, so the route is finished and the controller
        // is switched to the return state. planeReached_ lets keyTyped return that state too
        // instead of this one. The current layer is left alone in this case.
        if (planeReached) {
            finishRoute();
            planeReached_ = true;
            c.setState(returnState());
        } else {
            c.setCurrentLayer(layer);
            c.statusBar().setMessage(editingTexts().format(c.getLocale(), "layer_changed", {layerName}));
        }
        if (actionLog() != nullptr) actionLog()->writeKeywordInt(LoggedAction::CHANGE_LAYER, layer);
    } else {
        // A value outside the board's layers means that no blocking layer can be named, so a
        // diagnostic line is printed instead of a message.
        const int failed = board.getLastFailedLayer();
        if (failed >= 0 && failed < board.layerCount())
            c.statusBar().setMessage(
                editingTexts().format(c.getLocale(), "via_blocked", {board.layers().layer(failed).name}));
        else
            geometry::Diagnostics::line("Manual route: no via to layer " + layerName + " could be placed");
    }
    c.repaint();
    return changed;
}

void ManualRouteState::showStatusHint() {
    BoardController& c = controller();
    std::string text = editingTexts().text(c.getLocale(), "route_hint");
    if (route_ && !route_->nets().empty()) {
        if (const board::Net* net = c.getBoard()->rules().netTable().getNet(route_->nets().front()))
            text += " " + net->name();
    }
    c.statusBar().setMessage(text);
}

void ManualRouteState::draw(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    // startRoute creates the state before its route, so a state without a route draws nothing.
    if (route_ && context != nullptr) route_->draw(graphics, *context);
}

// A digit goes straight to a signal layer, plus and minus go to the next signal layer above or
// below, and other keys are left to the base class.
StatePtr ManualRouteState::keyTyped(char32_t key) {
    BoardController& c = controller();
    const board::LayerStructure& layers = c.getBoard()->layers();
    const int current = c.getSettings()->getCurrentLayer();
    if (key >= U'0' && key <= U'9') {
        const int d = static_cast<int>(key - U'0');
        // Digits count signal layers from 1 and are held within the range. With four signal
        // layers, 3 gives position 2, 9 gives position 3, and 0 gives position 0, the same as 1.
        const int position = std::max(std::min(d, layers.signalLayerCount()) - 1, 0);
        const int index = layers.layerOfSignalLayer(position);
        if (index >= 0) changeLayer(index);
        return planeReached_ ? returnState() : self();
    }
    if (key == U'+' || key == U'-') {
        const int step = key == U'+' ? 1 : -1;
        // Only the nearest signal layer in that direction is tried, even if the change fails. With
        // layers 1 and 2 not signal layers, plus on layer 0 goes to layer 3. At the last signal
        // layer nothing happens.
        for (int layer = current + step; layer >= 0 && layer < layers.layerCount(); layer += step) {
            if (!layers.layer(layer).isSignal) continue;
            changeLayer(layer);
            break;
        }
        return planeReached_ ? returnState() : self();
    }
    return InteractionState::keyTyped(key);
}

} // namespace marrowick::interaction
