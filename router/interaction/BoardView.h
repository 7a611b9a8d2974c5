#pragma once

#include "router/board/output/InfoPrintable.h"
#include "router/board/output/ViewTransform.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/RealPoint.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::interaction {

// The states of the board window's list windows as a view snapshot keeps
// them: a record only the window that made it reads.
class ListWindowStates {
public:
    virtual ~ListWindowStates() = default;
};
using ListWindowStatesPtr = std::shared_ptr<const ListWindowStates>;

// One record of the routing passes or the pin fanout for the calling
// program's progress file: the pass, its limit, the items done and the items
// of the pass, and two further counts (ripped up, failed).
struct PassProgress {
    int pass = 0;
    int maxPass = 0;
    int done = 0;
    int total = 0;
    int ripped = 0;
    int failed = 0;
};

// One record of the route optimiser for the progress file: its pass and pass
// limit, the board's trace length in user units with the unit's name, and
// the board's via count.
struct OptimizerProgress {
    int pass = 0;
    int maxPass = 0;
    double traceLength = 0.0;
    std::string unitName;
    int viaCount = 0;
};

// What the board controller and the interaction states ask of the board
// window and its canvas. The Qt window implements it; RecordingBoardView
// keeps every call for tests and tools. Points and rectangles are screen
// coordinates unless a name says otherwise.
//
// Threads: everything is called on the event thread except post (any
// thread) and the calling program's files (the routing worker thread). The
// controller posts every other call a worker makes.
class BoardView {
public:
    virtual ~BoardView() = default;

    // ---- the canvas
    // The size of the drawing surface in pixels.
    virtual board::PanelSize panelSize() const = 0;
    // A queued repaint of the whole surface, or of one rectangle.
    virtual void requestRepaint() = 0;
    virtual void requestRepaint(const board::ScreenRectangle& rectangle) = 0;
    // Paints the rectangle at once (used while an action log is replayed).
    virtual void paintImmediately(const board::ScreenRectangle& rectangle) = 0;
    // Moves the mouse pointer to the point.
    virtual void movePointerTo(const geometry::RealPoint& point) = 0;
    // Zooms by the factor, keeping the point where it is.
    virtual void zoomAt(const geometry::RealPoint& point, double factor) = 0;
    // Zooms by a wheel rotation at the point.
    virtual void zoomByWheel(const geometry::RealPoint& point, int rotation) = 0;
    // Shows the rectangle between the two points.
    virtual void zoomToRectangle(const geometry::RealPoint& a, const geometry::RealPoint& b) = 0;
    // Scrolls so that the point is in the middle of the surface.
    virtual void centreAt(const geometry::RealPoint& point) = 0;
    virtual void toggleCrossHair() = 0;
    // The scroll position of the view; none when the canvas has none.
    virtual std::optional<geometry::IntegerPoint> viewPosition() const = 0;
    // The current layer changed; n is its number among the signal layers.
    virtual void currentLayerChanged(int signalLayerNumber) = 0;

    // ---- the board window
    // Fits the whole design into the view.
    virtual void fitWholeDesign() = 0;
    // The mode tool bar replaces the selection tool bar.
    virtual void showModeToolBar() = 0;
    // The selection tool bar replaces the mode tool bar.
    virtual void showSelectionToolBar() = 0;
    // The mode tool bar shows the current mode again.
    virtual void refreshModeToolBar() = 0;
    // The display, settings and list windows show the current values again.
    virtual void refreshSecondaryWindows() = 0;
    // The help topic of what the user does now.
    virtual void setHelpTopic(std::string_view topic) = 0;
    // The object information window shows the objects.
    virtual void showObjectInfo(const std::vector<std::shared_ptr<const board::InfoPrintable>>& objects) = 0;
    // The view snapshot window selects the previous or next snapshot, or
    // restores the selected one.
    virtual void selectPreviousSnapshot() = 0;
    virtual void selectNextSnapshot() = 0;
    virtual void restoreSelectedSnapshot() = 0;
    // The list windows' states for a view snapshot, and their restoring.
    virtual ListWindowStatesPtr captureListWindowStates() const = 0;
    virtual void restoreListWindowStates(const ListWindowStatesPtr& states) = 0;

    // ---- threads
    // Runs the work on the event thread later, in the order posted; never
    // waits for it. Any thread may post.
    virtual void post(std::function<void()> work) = 0;
    // Closes the window (the end of a calling program's run).
    virtual void closeWindow() = 0;

    // ---- the files of a run driven by a calling program (worker thread)
    // The calling program's stop marker exists.
    virtual bool stopMarkerExists() = 0;
    // The progress file, at most once every 10 seconds.
    virtual void writePassProgressFile(const PassProgress& progress) = 0;
    virtual void writeProgressFile(const OptimizerProgress& progress) = 0;
    // The routing result under the fixed intermediate name, after a pass.
    virtual void exportIntermediateResult() = 0;
    // The final routing result next to the design, at the end of the run.
    // The window writes both through BoardController::writeRoutingResult,
    // which the worker that owns the board may call while busy.
    virtual void writeFinalResult() = 0;

protected:
    BoardView() = default;
    BoardView(const BoardView&) = default;
    BoardView& operator=(const BoardView&) = default;
};

} // namespace marrowick::interaction
