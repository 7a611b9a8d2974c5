/*
 * Wraps window calls in closures and hands them to the poster, so the caller goes on without
 * waiting for the effect. The window is captured by reference and the arguments by value. State
 * that a call depends on, such as the selected snapshot, is therefore the window's state when the
 * closure runs, not when the call was made.
 */
#include "router/interaction/PostingBoardView.h"

#include <string>

namespace marrowick::interaction {

// Each call copies its arguments into the posted work: the worker's values
// may be gone when the event thread runs it.

void PostingBoardView::requestRepaint() {
    // The capture binds to the window itself, not to this object. The view may be gone by the time
    // the work runs, but the window must still exist; the same holds for the closures below.
    post_([&w = window_] { w.requestRepaint(); });
}

void PostingBoardView::requestRepaint(const board::ScreenRectangle& r) {
    post_([&w = window_, r] { w.requestRepaint(r); });
}

// A worker never paints: the event thread repaints as soon as it can.
void PostingBoardView::paintImmediately(const board::ScreenRectangle& r) {
    post_([&w = window_, r] { w.requestRepaint(r); });
}

void PostingBoardView::movePointerTo(const geometry::RealPoint& p) {
    post_([&w = window_, p] { w.movePointerTo(p); });
}

void PostingBoardView::zoomAt(const geometry::RealPoint& p, double factor) {
    post_([&w = window_, p, factor] { w.zoomAt(p, factor); });
}

void PostingBoardView::zoomByWheel(const geometry::RealPoint& p, int rotation) {
    post_([&w = window_, p, rotation] { w.zoomByWheel(p, rotation); });
}

void PostingBoardView::zoomToRectangle(const geometry::RealPoint& a, const geometry::RealPoint& b) {
    post_([&w = window_, a, b] { w.zoomToRectangle(a, b); });
}

void PostingBoardView::centreAt(const geometry::RealPoint& p) {
    post_([&w = window_, p] { w.centreAt(p); });
}

// Carries no target state: two calls cancel each other out, so a repeated or dropped one changes
// the result.
void PostingBoardView::toggleCrossHair() {
    post_([&w = window_] { w.toggleCrossHair(); });
}

void PostingBoardView::currentLayerChanged(int n) {
    post_([&w = window_, n] { w.currentLayerChanged(n); });
}

void PostingBoardView::fitWholeDesign() {
    post_([&w = window_] { w.fitWholeDesign(); });
}

void PostingBoardView::showModeToolBar() {
    post_([&w = window_] { w.showModeToolBar(); });
}

void PostingBoardView::showSelectionToolBar() {
    post_([&w = window_] { w.showSelectionToolBar(); });
}

void PostingBoardView::refreshModeToolBar() {
    post_([&w = window_] { w.refreshModeToolBar(); });
}

void PostingBoardView::refreshSecondaryWindows() {
    post_([&w = window_] { w.refreshSecondaryWindows(); });
}

void PostingBoardView::setHelpTopic(std::string_view topic) {
    // Capturing the view itself would copy just a pointer and a length, so the characters are
    // copied into a string that the closure owns.
    post_([&w = window_, t = std::string(topic)] { w.setHelpTopic(t); });
}

void PostingBoardView::showObjectInfo(const std::vector<std::shared_ptr<const board::InfoPrintable>>& objects) {
    // Copies the vector of shared pointers, which keeps the objects alive until the window has
    // shown them; the objects themselves are shared, not copied.
    post_([&w = window_, objects] { w.showObjectInfo(objects); });
}

void PostingBoardView::selectPreviousSnapshot() {
    post_([&w = window_] { w.selectPreviousSnapshot(); });
}

void PostingBoardView::selectNextSnapshot() {
    post_([&w = window_] { w.selectNextSnapshot(); });
}

// Acts on the selection found when the work runs, so a select call posted earlier must have run by
// then.
void PostingBoardView::restoreSelectedSnapshot() {
    post_([&w = window_] { w.restoreSelectedSnapshot(); });
}

void PostingBoardView::restoreListWindowStates(const ListWindowStatesPtr& states) {
    post_([&w = window_, states] { w.restoreListWindowStates(states); });
}

// Returns before the window has closed; a worker must not take the return as a sign that it is
// gone.
void PostingBoardView::closeWindow() {
    post_([&w = window_] { w.closeWindow(); });
}

} // namespace marrowick::interaction
