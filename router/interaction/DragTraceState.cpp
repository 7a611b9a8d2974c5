/*
 * Drives a temporary route of the probe net, whose extension pushes other traces aside. The
 * constructor only prepares the route's settings; the first dragTo opens the undo level through
 * beginChange, and each call extends the probe to the mouse. mouseReleased takes the probe off the
 * board but keeps the undo level, so the pushed traces can be taken back with an undo.
 */
#include "router/interaction/DragTraceState.h"

#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"

#include <algorithm>

namespace marrowick::interaction {

std::shared_ptr<DragTraceState> DragTraceState::create(const geometry::RealPoint& point, StatePtr returnState,
                                                       BoardController& controller, ActionLogFile* actionLog) {
    return std::shared_ptr<DragTraceState>(new DragTraceState(point, std::move(returnState), controller, actionLog));
}

DragTraceState::DragTraceState(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                               ActionLogFile* actionLog)
    : DraggingState(point, std::move(returnState), controller, actionLog) {
    board::RouterBoard& board = *controller.getBoard();
    const InteractiveSettings& settings = *controller.getSettings();
    RouteSetup setup;
    setup.start = point.round();
    setup.layer = settings.getCurrentLayer();
    // A tenth of the board's value in whole numbers, held between 5 and 100: 300 gives 30, 20
    // gives 2 and is raised to 5, and 5000 gives 500 and is cut to 100.
    const int halfWidth = std::max(5, std::min(100, board.getValue10000() / 10));
    setup.halfWidths.assign(static_cast<std::size_t>(board.layerCount()), halfWidth);
    setup.layerAllowed.assign(static_cast<std::size_t>(board.layerCount()), true);
    setup.nets = {PROBE_NET};
    setup.clearanceClass = 0;
    setup.viaRule = nullptr;
    setup.pushEnabled = true;
    setup.tightenRadius = settings.getTightenRadius();
    setup.insertTuning = settings.getInsertTuning();
    setup.pointMode = false;
    setup.neckDown = false;
    setup.moveToPinCentreFirst = false;
    setup.highlightObstacle = settings.isHighlightObstacle();
    probe_ = std::make_unique<InteractiveRoute>(board, std::move(setup));
}

StatePtr DragTraceState::dragTo(const geometry::RealPoint& point) {
    BoardController& c = controller();
    board::RouterBoard& board = *c.getBoard();
    {
        const auto lock = board.writeLock();
        // Must come before extendTo, so that the undo level holds the board without the probe and
        // a cancel takes back the probe together with what it pushed.
        if (!started_) beginChange(LoggedAction::DRAG_TRACE);
        probe_->extendTo(point);
    }
    if (board.rules().angleRule() == board::AngleRule::ANY_ANGLE && point.round() != probe_->getEnd())
        c.scrollToBoardPoint(geometry::RealPoint(probe_->getEnd()));
    c.refreshRatsNest();
    c.repaint();
    return self();
}

void DragTraceState::removeProbe() {
    board::RouterBoard& board = *controller().getBoard();
    const auto lock = board.writeLock();
    // Looks the items up by net instead of remembering them, so pieces added or rebuilt during the
    // drag are found too. The list is empty when the button is released without a drag.
    const board::ItemList probe = board.itemsOfNet(PROBE_NET);
    if (!probe.empty()) board.removeItems(std::span<const board::BoardItemPtr>(probe), true);
}

StatePtr DragTraceState::mouseReleased() {
    // Runs while the observer is still active, so the removal is observed like the rest of the
    // drag. After a press without a drag the steps up to the rats nest change and log nothing.
    removeProbe();
    stopObservers();
    logComplete();
    controller().showRatsNest();
    return returnState();
}

void DragTraceState::draw(board::Graphics* graphics) {
    if (const board::DrawingContext* context = controller().getDrawingContext()) probe_->draw(graphics, *context);
}

} // namespace marrowick::interaction
