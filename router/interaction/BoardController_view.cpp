// The board controller: painting, the view, picking, the rats nest and the
// violation overlay.
#include "router/interaction/BoardController.h"

#include "router/board/ItemKindFilter.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RatsNest.h"
#include "router/interaction/ViolationOverlay.h"
#include "router/interaction/WorkerThread.h"

#include <mutex>

namespace marrowick::interaction {

// ---- painting

bool BoardController::paint(board::Graphics* graphics) {
    // With nothing to paint the result is still true: false is kept for a board that could not be
    // locked, and such a call draws nothing.
    if (!board_ || !drawingContext_) return true;
    // Never waits for the worker's step.
    const std::shared_lock<board::BoardMutex> lock(board_->mutex(), std::try_to_lock);
    if (!lock.owns_lock()) {
        // Leaves word for the worker, whose repaintIfDeferred() asks for a new frame once the
        // board is free.
        paintDeferred_.store(true, std::memory_order_release);
        return false;
    }
    // The order sets what lies on top: first the board's items, then the rats nest, the
    // violations, the current state and last the worker's own marks.
    board_->drawItems(graphics, *drawingContext_);
    if (const std::shared_ptr<RatsNest> nest = getRatsNest()) nest->draw(graphics, *drawingContext_);
    if (violationOverlay_) violationOverlay_->draw(graphics, *drawingContext_, board_->rules().minHalfWidth());
    if (state_) state_->draw(graphics);
    if (worker_) worker_->draw(graphics, *drawingContext_);
    // Counted after the drawing is complete, since repaintIfDeferred() ends its pause when this
    // number changes.
    framesPainted_.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

// A worker's repaints are posted (view() on the worker posts).
void BoardController::repaint() { view().requestRepaint(); }

void BoardController::repaintRectangle(const board::ScreenRectangle& rectangle) {
    view().requestRepaint(rectangle);
}

// ---- the view

geometry::RealPoint BoardController::toScreen(const geometry::RealPoint& boardPoint) const {
    // Before a drawing context exists, screen and board coordinates are treated as equal;
    // toBoard() does the same.
    return drawingContext_ ? drawingContext_->getViewTransform()->boardToScreen(boardPoint) : boardPoint;
}

geometry::RealPoint BoardController::toBoard(const geometry::RealPoint& screenPoint) const {
    return drawingContext_ ? drawingContext_->getViewTransform()->screenToBoard(screenPoint) : screenPoint;
}

std::optional<geometry::RealPoint> BoardController::toUserUnits(const geometry::RealPoint& boardPoint) const {
    if (!unitTransformation_) return std::nullopt;
    return unitTransformation_->pointToUser(boardPoint);
}

void BoardController::fitDesignBounds() {
    if (!board_ || !drawingContext_) return;
    // Starts from the board's own box and grows with the items. If the board ends at x = 1000 and
    // an item reaches 1200, the design box ends at 1200.
    geometry::AxisBox bounds = board_->getBoardBox();
    {
        const auto lock = board_->readLock();
        board_->forEachItem([&bounds](const board::BoardItemPtr& item) {
            const geometry::AxisBox box = item->boundingBox();
            // Items with an empty box have no extent to add and are left out of the union.
            if (!box.isEmpty()) bounds = bounds.unionWith(box);
        });
    }
    drawingContext_->setDesignBox(bounds);
}

board::ScreenRectangle BoardController::getDesignScreenBounds() const {
    if (!board_ || !drawingContext_) return {};
    const geometry::AxisBox& changed = board_->getBoundingBox();
    // An empty box is caught before the margin is added, as there is no area to convert; the
    // caller gets a default rectangle.
    if (changed.isEmpty()) return {};
    return drawingContext_->getViewTransform()->boardBoxToScreen(changed.enlarged(board_->getValue1000()));
}

void BoardController::scrollToBoardPoint(const geometry::RealPoint& point) {
    if (!idle() || !drawingContext_) return;
    view().movePointerTo(toScreen(point));
}

void BoardController::showCurrentLayer() {
    statusBar_.clearAddOnMessage();
    if (board_ && settings_) {
        const int layer = settings_->getCurrentLayer();
        // Indexes outside 0 to layerCount() - 1 leave the layer field alone. The add-on message
        // has been cleared by then in either case.
        if (layer >= 0 && layer < board_->layerCount()) statusBar_.showLayer(board_->layers().layer(layer).name);
    }
}

board::ItemSet BoardController::pickItems(const geometry::RealPoint& point) const {
    if (!settings_) return {};
    return pickItemsWithFilter(point, settings_->getSelectionFilter());
}

// Picks on the current layer first, and looks at other layers just when nothing was found there
// and the settings allow it. An item on the current layer therefore wins over items elsewhere.
board::ItemSet BoardController::pickItemsWithFilter(const geometry::RealPoint& point,
                                                    const board::ItemKindFilter& filter) const {
    if (!board_ || !settings_) return {};
    // The board is searched at whole coordinates, so the real point is rounded once and used for
    // all layers.
    const geometry::IntegerPoint at = point.round();
    const auto lock = board_->readLock();
    const int current = settings_->getCurrentLayer();
    board::ItemSet found = board_->pickItems(at, current, &filter);
    if (!found.empty() || !settings_->isPickOnAllLayers() || !drawingContext_) return found;
    for (int layer = 0; layer < board_->layerCount(); ++layer) {
        // Skips the layer already searched and layers without a positive factor. With four layers,
        // current layer 1 and a factor of 0 for layer 2, layers 0 and 3 are searched.
        if (layer == current || !(drawingContext_->getRawLayerFactor(layer) > 0.0)) continue;
        board::ItemSet more = board_->pickItems(at, layer, &filter);
        found.insert(more.begin(), more.end());
    }
    return found;
}

// The view is given the screen point, but the log gets the board point, which does not depend on
// the zoom at the time of recording.
void BoardController::centreViewAt(const geometry::RealPoint& point) {
    view().centreAt(toScreen(point));
    actionLog_.writeKeywordPoint(LoggedAction::CENTER_VIEW, point);
}

void BoardController::zoomAtBoardPoint(const geometry::RealPoint& point, double factor) {
    view().zoomAt(toScreen(point), factor);
}

void BoardController::wheelZoomAtBoardPoint(const geometry::RealPoint& point, int rotation) {
    view().zoomByWheel(toScreen(point), rotation);
}

// ---- rats nest and overlays

std::shared_ptr<RatsNest> BoardController::getRatsNest() const {
    // The mutex guards the pointer, not the nest. The returned shared pointer keeps the nest alive
    // for the caller even if it is discarded or replaced meanwhile.
    const std::lock_guard lock(ratsNestMutex_);
    return ratsNest_;
}

std::shared_ptr<RatsNest> BoardController::recomputeRatsNest() {
    // An existing nest is returned unchanged, even if the board has moved on;
    // recomputeRatsNestForce() is the call that builds a new one.
    if (std::shared_ptr<RatsNest> nest = getRatsNest()) return nest;
    return recomputeRatsNestForce();
}

std::shared_ptr<RatsNest> BoardController::recomputeRatsNestForce() {
    if (!board_) return nullptr;
    std::shared_ptr<RatsNest> nest;
    {
        // The nest is built under the board's read lock and outside ratsNestMutex_. Callers of
        // getRatsNest() thus wait just for the pointer assignment, not for the computation, and
        // the two locks are not held together.
        const auto lock = board_->readLock();
        nest = std::make_shared<RatsNest>(*board_, locale_);
    }
    const std::lock_guard lock(ratsNestMutex_);
    ratsNest_ = nest;
    return nest;
}

void BoardController::discardRatsNest() {
    const std::lock_guard lock(ratsNestMutex_);
    ratsNest_.reset();
}

// Updates the length violations of an existing nest and does not create one.
void BoardController::refreshRatsNest() {
    const std::shared_ptr<RatsNest> nest = getRatsNest();
    if (!nest || !board_) return;
    bool changed = false;
    {
        const auto lock = board_->readLock();
        changed = nest->updateLengthViolations(*board_);
    }
    // A hidden nest shows no difference, so a repaint is requested just for a visible change.
    if (changed && !nest->isHidden()) repaint();
}

void BoardController::hideRatsNest() {
    if (const std::shared_ptr<RatsNest> nest = getRatsNest()) nest->hide();
}

void BoardController::showRatsNest() {
    if (const std::shared_ptr<RatsNest> nest = getRatsNest()) nest->show();
}

// Recomputes a single net in the existing nest and then shows the nest, even if it was hidden
// before. Net numbers of zero or below are ignored.
void BoardController::addRatsNestNet(int net) {
    const std::shared_ptr<RatsNest> nest = getRatsNest();
    if (net <= 0 || !nest || !board_) return;
    {
        const auto lock = board_->readLock();
        nest->recomputeNet(net, *board_);
    }
    nest->show();
}

// Works like addRatsNestNet(), but the net is recomputed from the items given by the caller.
void BoardController::addRatsNestItems(int net, const board::ItemList& items) {
    const std::shared_ptr<RatsNest> nest = getRatsNest();
    if (net <= 0 || !nest || !board_) return;
    {
        const auto lock = board_->readLock();
        nest->recomputeNetFromItems(net, items, *board_);
    }
    nest->show();
}

void BoardController::setRatsNestFilter(bool hidden, int net) {
    if (const std::shared_ptr<RatsNest> nest = getRatsNest()) nest->setNetHidden(hidden, net);
}

void BoardController::reportRatsNest() {
    // Forces a new nest so that the counts describe the board as it is now and not as it was at
    // the last computation.
    const std::shared_ptr<RatsNest> nest = recomputeRatsNestForce();
    if (!nest) return;
    const std::string open = std::to_string(nest->openConnectionCount());
    const int lengthViolations = nest->lengthViolationCount();
    // Three open connections and no length violation give the short text with 3; with two length
    // violations the longer text carries 3 and 2.
    if (lengthViolations == 0)
        statusBar_.setMessage(controllerTexts().format(locale_, "incomplete_connections", {open}));
    else
        statusBar_.setMessage(controllerTexts().format(locale_, "incomplete_and_length",
                                                       {open, std::to_string(lengthViolations)}));
}

// Works as a switch: the first call collects and shows the violations, the next one removes the
// overlay again. The overlay is a picture of the moment of its collection and is not updated here.
void BoardController::showViolations() {
    if (violationOverlay_) {
        violationOverlay_.reset();
        statusBar_.setMessage(controllerTexts().text(locale_, "violations_hidden"));
        repaint();
        return;
    }
    if (!board_) return;
    auto overlay = std::make_unique<ViolationOverlay>();
    {
        const auto lock = board_->readLock();
        overlay->collect(board_->allItems());
    }
    // The count has to be read before the overlay is moved into the member, as the local pointer
    // is null afterwards.
    statusBar_.setMessage(
        controllerTexts().format(locale_, "violations_shown", {std::to_string(overlay->violationCount())}));
    violationOverlay_ = std::move(overlay);
    repaint();
}

} // namespace marrowick::interaction
