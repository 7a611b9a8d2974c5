/*
 * Closes a dragged rectangle and turns the items in it into a selection. Completion stores the
 * second corner, collects the filtered items under the board's read lock, and then either extends
 * the selection the region came from or creates a new one. The result travels through the return
 * state, which selectRegion may replace and complete hands back last.
 */
#include "router/interaction/RegionSelectState.h"

#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/interaction/SubtaskStates.h"

namespace marrowick::interaction {

std::shared_ptr<RegionSelectState> RegionSelectState::create(std::optional<geometry::RealPoint> corner,
                                                             StatePtr returnState, BoardController& controller,
                                                             ActionLogFile* actionLog) {
    return std::shared_ptr<RegionSelectState>(
        new RegionSelectState(corner, std::move(returnState), controller, actionLog));
}

StatePtr RegionSelectState::complete() {
    // A replay keeps the controller busy and completes regions all the same.
    if (controller().isBusy() && !controller().isReplayRunning()) return returnState();
    controller().statusBar().setMessage("");
    // Must come before selectRegion, which gets its box from both stored corners.
    takeSecondCorner();
    selectRegion();
    // Read only now, because selectRegion may have put a new selection in its place.
    return returnState();
}

void RegionSelectState::selectRegion() {
    BoardController& c = controller();
    const board::RouterBoard* board = c.getBoard();
    const InteractiveSettings* settings = c.getSettings();
    const std::optional<geometry::AxisBox> region = box();
    if (board == nullptr || settings == nullptr || !region) return;
    const bool allLayers = settings->isPickOnAllLayers();
    const board::DrawingContext* context = c.getDrawingContext();
    board::ItemSet found;
    {
        // Held only while items are collected; it is released before the status bar or any
        // selection state is touched.
        const auto lock = board->readLock();
        const board::ItemSet inBox =
            board->overlappingItems(*region, allLayers ? -1 : settings->getCurrentLayer());
        for (const board::BoardItemPtr& item : settings->getSelectionFilter().filterItems(inBox)) {
            // Visibility is checked only when picking on all layers. One visible layer is enough:
            // an item on layers 0 to 3 with factors 0, 0, 0.5, 0 is kept, and the loop ends after
            // layer 2.
            if (allLayers && context != nullptr) {
                bool visible = false;
                for (int layer = item->firstLayer(); layer <= item->lastLayer() && !visible; ++layer)
                    visible = context->getRawLayerFactor(layer) > 0.0;
                if (!visible) continue;
            }
            found.insert(item);
        }
    }
    if (found.empty()) {
        c.statusBar().setMessage(stateTexts().text(c.getLocale(), "nothing_in_region"));
        return;
    }
    const StatePtr back = returnState();
    // An existing selection takes the items itself and stays the return state, so no second
    // selection is stacked on it.
    if (auto* selection = dynamic_cast<SelectedItemsState*>(back.get())) {
        selection->addItems(found);
        return;
    }
    // If no selection state is made, the old return state stays and complete leads back there.
    if (StatePtr selection = c.subtaskStates().selectedItems(found, back, c, actionLog()))
        setReturnState(std::move(selection));
}

} // namespace marrowick::interaction
