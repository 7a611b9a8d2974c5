/*
 * Records the mode, settings, drawing context, scroll position and list windows, and later puts
 * chosen parts back. Both capture and fromParts fill a private, mutable object and hand it out as
 * const, so no caller can alter it afterwards. restore reads its switches from the recorded
 * settings, not from the live ones, and gets the mode through createModeState.
 */
#include "router/interaction/ViewSnapshot.h"

#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/DrawingKinds.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/DragModeState.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RouteModeState.h"
#include "router/interaction/SelectModeState.h"

namespace marrowick::interaction {

// A null state gives 0, because dynamic_cast of a null pointer yields null.
int ViewSnapshot::modeIndex(const InteractionState* state) {
    if (dynamic_cast<const RouteModeState*>(state) != nullptr) return 1;
    if (dynamic_cast<const DragModeState*>(state) != nullptr) return 2;
    return 0;
}

std::shared_ptr<const ViewSnapshot> ViewSnapshot::capture(std::string name, BoardController& controller) {
    const StatePtr& state = controller.getState();
    if (!state || !state->isModeState() || controller.getSettings() == nullptr ||
        controller.getDrawingContext() == nullptr)
        return nullptr;
    auto snapshot = std::shared_ptr<ViewSnapshot>(new ViewSnapshot());
    snapshot->name_ = std::move(name);
    // The settings and, below, the drawing context are copied, so later changes to the live
    // objects do not reach the snapshot.
    snapshot->settings_ = std::make_shared<const InteractiveSettings>(*controller.getSettings());
    snapshot->mode_ = modeIndex(state.get());
    snapshot->drawingContext_ = std::make_shared<const board::DrawingContext>(*controller.getDrawingContext());
    snapshot->viewPosition_ = controller.view().viewPosition();
    snapshot->listWindowStates_ = controller.view().captureListWindowStates();
    return snapshot;
}

std::shared_ptr<const ViewSnapshot> ViewSnapshot::fromParts(Parts parts) {
    // These two are required because settings() and drawingContext() dereference them unchecked.
    // The mode is taken as it comes; createModeState treats a number other than 1 or 2 as select
    // mode.
    if (!parts.settings || !parts.drawingContext) return nullptr;
    auto snapshot = std::shared_ptr<ViewSnapshot>(new ViewSnapshot());
    snapshot->name_ = std::move(parts.name);
    snapshot->settings_ = std::move(parts.settings);
    snapshot->mode_ = parts.mode;
    snapshot->drawingContext_ = std::move(parts.drawingContext);
    snapshot->viewPosition_ = parts.viewPosition;
    snapshot->listWindowStates_ = std::move(parts.listWindowStates);
    return snapshot;
}

StatePtr ViewSnapshot::createModeState(BoardController& controller, ActionLogFile* actionLog) const {
    switch (mode_) {
    case 1:
        return RouteModeState::create(controller, actionLog);
    case 2:
        return DragModeState::create(controller, actionLog);
    default:
        return SelectModeState::create(controller, actionLog);
    }
}

// Does nothing while the controller is busy. Otherwise each part is applied on its own, and a
// missing live context or missing live settings skips only the parts that need it.
void ViewSnapshot::restore(BoardController& controller) const {
    // A replay or a job drives the state while busy.
    if (controller.isBusy()) return;
    const ItemVisibilityFlags& on = settings_->getSnapshotAttributes();
    board::DrawingContext* context = controller.getDrawingContext();
    InteractiveSettings* live = controller.getSettings();
    if (context != nullptr && on.get(1)) {
        for (int kind = 0; kind < board::OBJECT_KIND_COUNT; ++kind)
            context->getObjectVisibility().set(kind, drawingContext_->getObjectVisibility().get(kind));
    }
    if (context != nullptr && on.get(2)) {
        // The layer counts may differ: a snapshot of 4 layers sets layers 0 and 1 on a board with
        // 2, and leaves layers 4 and 5 alone on a board with 6.
        const int n = std::min(context->layerCount(), drawingContext_->layerCount());
        for (int layer = 0; layer < n; ++layer)
            context->setLayerFactor(layer, drawingContext_->getRawLayerFactor(layer));
    }
    if (on.get(4)) controller.setState(createModeState(controller, &controller.actionLog()));
    // No switch is tested here; the recorded settings are passed whole to restoreViewParts.
    if (live != nullptr) live->restoreViewParts(*settings_);
    if (on.get(14)) controller.view().restoreListWindowStates(listWindowStates_);
}

} // namespace marrowick::interaction
