/*
 * Cuts a rectangle out of a set of traces chosen when the state is made. The constructor filters
 * the items once into traces_, which both the drawing and the cut then use. The base class gathers
 * the two corners; on completion the second is taken, the traces are cut under the board's write
 * lock, and the nets touched are handed to the controller for the rats nest. Control then goes to
 * the return state.
 */
#include "router/interaction/TraceCutRegionState.h"

#include "router/board/PushRegion.h"
#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractionTexts.h"

#include <set>

namespace marrowick::interaction {

TraceCutRegionState::TraceCutRegionState(std::optional<geometry::RealPoint> corner, const board::ItemSet& items,
                                         StatePtr returnState, BoardController& controller,
                                         ActionLogFile* actionLog)
    : RectangleInputState(corner, std::move(returnState), controller, actionLog) {
    // Items that fail a test are left out silently, so traces_ may end up empty; completing then
    // cuts nothing.
    for (const board::BoardItemPtr& item : items) {
        if (!item->isTrace() || item->isUserLocked()) continue;
        if (auto trace = std::dynamic_pointer_cast<board::PathTrace>(item)) traces_.push_back(std::move(trace));
    }
}

std::shared_ptr<TraceCutRegionState> TraceCutRegionState::start(const geometry::RealPoint& corner,
                                                                 const board::ItemSet& items, StatePtr returnState,
                                                                 BoardController& controller,
                                                                 ActionLogFile* actionLog) {
    controller.showCurrentLayer();
    auto state = std::shared_ptr<TraceCutRegionState>(
        new TraceCutRegionState(corner, items, std::move(returnState), controller, actionLog));
    if (actionLog != nullptr) actionLog->writeKeywordPoint(LoggedAction::TRACE_CUT_REGION, corner);
    controller.statusBar().setMessage(stateTexts().text(controller.getLocale(), "cut_hint"));
    return state;
}

std::shared_ptr<TraceCutRegionState> TraceCutRegionState::startWithoutCorner(const board::ItemSet& items,
                                                                             StatePtr returnState,
                                                                             BoardController& controller,
                                                                             ActionLogFile* actionLog) {
    controller.showCurrentLayer();
    // With no corner given, the rectangle stays undefined until the base class receives one, and
    // cutTraces does nothing while box() is empty.
    auto state = std::shared_ptr<TraceCutRegionState>(
        new TraceCutRegionState(std::nullopt, items, std::move(returnState), controller, actionLog));
    if (actionLog != nullptr) actionLog->writeKeyword(LoggedAction::TRACE_CUT_REGION);
    controller.statusBar().setMessage(stateTexts().text(controller.getLocale(), "cut_hint"));
    return state;
}

StatePtr TraceCutRegionState::complete() {
    controller().statusBar().setMessage("");
    // The second corner has to be taken before cutTraces asks for the box.
    takeSecondCorner();
    cutTraces();
    return returnState();
}

void TraceCutRegionState::cutTraces() {
    board::RouterBoard* board = controller().getBoard();
    const std::optional<geometry::AxisBox> region = box();
    if (board == nullptr || !region) return;
    std::set<int> nets;
    {
        // The lock lasts to the end of this block, so it is released before the rats nest is
        // updated. The one snapshot precedes the first cut, so all the cuts of a region follow the
        // same snapshot.
        const auto lock = board->writeLock();
        board->newSnapshot();
        for (const board::PathTracePtr& trace : traces_) {
            // The pointers were collected at the start, and a trace may have left the board since
            // then.
            if (!trace->isOnBoard()) continue;
            // The nets are read before the cut, while the trace is still whole. The set keeps each
            // net once: three traces on nets 4, 4 and 7 lead to two updates.
            nets.insert(trace->nets().begin(), trace->nets().end());
            board::PushRegion::cutTrace(trace, *region, 0);
        }
    }
    for (const int net : nets) controller().addRatsNestNet(net);
}

void TraceCutRegionState::draw(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    // Painting holds the board's read lock.
    if (context != nullptr && controller().getBoard() != nullptr) {
        // Without a drawing context or a board the highlighting is skipped, but the rectangle is
        // still drawn.
        for (const board::PathTracePtr& trace : traces_)
            trace->drawInColour(graphics, context->getHighlightColour(), context->getHighlightFactor(), *context);
    }
    drawRectangle(graphics);
}

} // namespace marrowick::interaction
