#pragma once

#include "router/board/AngleRule.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/ItemCollections.h"
#include "router/board/ItemKind.h"
#include "router/board/LengthUnit.h"
#include "router/board/UnitTransformation.h"
#include "router/board/output/Locale.h"
#include "router/board/output/ViewTransform.h"
#include "router/designfile/DesignReadResult.h"
#include "router/geometry/RealPoint.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/InteractionState.h"
#include "router/interaction/PostingBoardView.h"
#include "router/interaction/ReplayLogThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace marrowick::board {
class BoardObserver;
class DrawingContext;
class Graphics;
class ItemIdSource;
class ItemKindFilter;
class RouterBoard;
class ViaPolicy;
} // namespace marrowick::board

namespace marrowick::designfile {
class BoardReadTarget;
}

namespace marrowick::interaction {

class BoardStatusBar;
class BoardView;
class InteractiveSettings;
class RatsNest;
class SelectedItemsState;
class SubtaskStates;
class ViolationOverlay;
class WorkerThread;

// The one object between a board window and its board. Every input event of
// the canvas, every command of the window and every replayed action enters
// here and goes to the current interaction state, which answers with the
// state that follows. The controller owns the interactive settings, the
// action log, the rats nest and the violation overlay, the drawing context
// and the unit transformation; it reads the board from a design file and
// writes it back.
//
// It reaches the window only through BoardView and the status bar; both
// outlive the controller.
//
// Threads (the layer's README has the whole model): the event thread calls
// everything. At most one worker thread (a std::jthread the controller owns)
// runs a long job; the controller claims `busy` before it starts one and the
// worker releases it as its last action. While idle only the event thread
// touches the board, the state, the rats nest and the settings; while busy
// only the worker, and the event thread paints, zooms and turns a click into
// a stop request. The worker changes what painting reads only under the
// board's write lock, one step at a time; paint only tries the read lock.
// Calls a worker makes to the window are posted (view() answers a posting
// view on the worker) and dropped after dispose.
class SnapshotOutput;

// What a snapshot read gives: success or the message, the name of the
// design that was saved, and the sections the window appended, unread (from
// windowOffset of the file on).
struct SnapshotReadResult {
    bool ok = false;
    std::string error;
    std::string designName;
    std::string windowSections;
    std::size_t windowOffset = 0;
};

class BoardController {
public:
    BoardController(BoardView& view, BoardStatusBar& statusBar, board::Locale locale);
    ~BoardController();
    BoardController(const BoardController&) = delete;
    BoardController& operator=(const BoardController&) = delete;

    // Requests a stop of the worker and joins it, then stops the action log
    // and drops the board and everything made with it. Work posted before
    // runs no more.
    void dispose();

    // ---- accessors
    geometry::RealPoint getMousePosition() const { return mousePosition_; }
    const StatePtr& getState() const { return state_; }
    const board::Locale& getLocale() const { return locale_; }
    // The window; on the worker thread a view that posts every call to the
    // event thread.
    BoardView& view() const;
    BoardStatusBar& statusBar() const { return statusBar_; }
    // Null until a design was read.
    board::RouterBoard* getBoard() const { return board_.get(); }
    const std::shared_ptr<board::RouterBoard>& sharedBoard() const { return board_; }
    InteractiveSettings* getSettings() const { return settings_.get(); }
    board::DrawingContext* getDrawingContext() const { return drawingContext_.get(); }
    const std::optional<board::UnitTransformation>& getUnitTransformation() const { return unitTransformation_; }
    ActionLogFile& actionLog() { return actionLog_; }
    bool isBusy() const { return busy_.load(std::memory_order_acquire); }
    // 0 without a board.
    int getLayerCount() const;
    // The current state's popup menu; empty without one.
    std::string_view getPopupMenu() const;
    SubtaskStates& subtaskStates() const { return *subtaskStates_; }
    void setSubtaskStates(std::unique_ptr<SubtaskStates> states);

    // ---- rule lookups that honour the manual rules of the settings
    int getTraceClearanceClass(int net) const;
    int getTraceHalfWidth(int net, int layer) const;
    // Null when the net's class has none.
    std::shared_ptr<const board::ViaPolicy> getViaRule(int net) const;
    // The default net class's half widths become the manual ones.
    void setManualTraceHalfWidths();
    bool isLayerUsableForNet(int net, int layer) const;

    // ---- events of the canvas (screen points)
    void mousePressed(const geometry::RealPoint& screenPoint);
    void mouseReleased();
    // While busy: a stop request to the worker instead.
    void mouseClicked(const geometry::RealPoint& screenPoint);
    void mouseDragged(const geometry::RealPoint& screenPoint);
    void mouseMoved(const geometry::RealPoint& screenPoint);
    void mouseWheelMoved(int rotation);
    void keyTyped(char32_t key);
    void completeState();
    void cancelState();
    // True without a state or while busy.
    bool changeLayer(int layer);

    // ---- state control
    // Ignores null and the current state; enters the new one only when idle.
    void setState(StatePtr state);
    // Re-enters the current state while the rats nest is shown; drops a
    // hidden rats nest.
    void refreshState();
    void enterSelectMode();
    void enterRouteMode();
    void enterDragMode();
    void startRoute(const geometry::RealPoint& screenPoint);
    void startHoleInput(const geometry::RealPoint& screenPoint);
    void startCircleInput(const geometry::RealPoint& screenPoint);
    void startPolygonInput(const geometry::RealPoint& screenPoint);
    void startTileShapeInput(const geometry::RealPoint& screenPoint);
    void startZoomRegion();
    void startRegionSelection();
    void startPinSwap(const geometry::RealPoint& screenPoint);
    void selectItemsAt(const geometry::RealPoint& screenPoint);
    // A new selection of the items from a mode.
    void selectItems(const board::ItemSet& items);

    // ---- selection commands: only idle with a current selection
    // (BoardController_selection.cpp)
    void assignClearanceClassToSelection(int classIndex);
    void selectionCentroidCommand();
    void assignNewNetToSelection();
    void cutSelectionRegion();
    void deleteSelection();
    void selectWholeComponents();
    void selectConnectedItems();
    void selectConnectionItems();
    void selectNetConnections();
    void fixSelection();
    void unfixSelection();
    void showSelectionInfo();
    void showSelectionViolations();
    void toggleSelectedItemAt(const geometry::RealPoint& screenPoint);
    // The view shows the selection's box, enlarged by the rules' margin
    // (also while busy).
    void zoomToSelection();
    // The selection moves with the mouse from the board point (screen
    // point given), returning to the selection's mode.
    void moveSelection(const geometry::RealPoint& screenPoint);
    // The whole components of the selection, then copies of it at the
    // mouse position.
    void copySelection();
    // ---- commands of a move in progress: only idle in a move
    // Odd choice: choice x 45 degrees; even: choice / 2 quarter turns.
    void rotateMovedItems(int choice);
    void changeSideOfMovedItems();
    // The jobs on the selection on the worker thread, each after its own
    // undo level; false when refused (busy, no selection).
    bool autorouteSelection();
    bool fanoutSelection();
    bool optimizeSelection();

    // ---- the worker thread (BoardController_threads.cpp)
    // The routing of the whole board (fanout, passes, optimiser) on the
    // worker, after an undo level; false when refused (busy, no board).
    bool autorouteBoard();
    // Only idle in a mode: replays the log as it stands now on the worker;
    // false when refused. Messages name the source and the line.
    bool replayActionLog(std::unique_ptr<std::istream> stream, std::string sourceName);
    // The same, waiting for its end (the work it posted stays queued); none
    // when refused.
    std::optional<ReplayOutcome> replayActionLogAndWait(std::unique_ptr<std::istream> stream,
                                                        std::string sourceName);
    // The stop request of a click while busy; nothing without a worker.
    void requestStop();
    // Waits for the worker (on the event thread; it never waits for this
    // thread, so the join ends with its current step).
    void joinWorker();
    // The last worker started, kept after its end until the next start.
    const WorkerThread* worker() const { return worker_.get(); }
    // Runs the work on the event thread through the window, unless the
    // controller was disposed by then.
    void post(std::function<void()> work);
    // The calling thread is the running worker.
    bool onWorkerThread() const { return workerId_.load(std::memory_order_acquire) == std::this_thread::get_id(); }
    // The worker's marks: its thread at the start, and at the end busy
    // released as the very last action.
    void enterWorkerThread();
    void leaveWorkerThread();
    // A worker hands the state its job returned: it becomes the state under
    // the board's write lock and is entered on the event thread.
    void installStateFromWorker(StatePtr state);
    // Between two steps of the worker: the repaint a painter gave up on, and
    // a pause of at most PAINT_PAUSE_MS for it to paint.
    void repaintIfDeferred();
    static constexpr int PAINT_PAUSE_MS = 5;
    // The intermediate routing result of a calling program's run, through
    // the window.
    void exportRoutingResultWithFixedName();
    // The replay of a state-opening action makes the opened state current
    // without entering it.
    void installStateDirectly(StatePtr state) {
        if (state) state_ = std::move(state);
    }
    bool isReplayRunning() const { return replayRunning_.load(); }

    // ---- undo and redo
    // Only idle in a mode: one undo level back; the nets that changed get
    // their rats nest again; logs UNDO (REDO) in every case.
    void undo();
    void redo();
    // A new undo level, logged as SNAPSHOT.
    void generateSnapshot();

    // ---- settings and rules
    // Clamped to the board's layers; logs the layer as given.
    void selectLayer(int layer);
    // For a valid layer: the settings, the view and the drawing context
    // follow; a hidden layer is shown.
    void setCurrentLayer(int layer);
    void setLayerVisibility(int layer, double factor);
    void setSnapAngle(board::AngleRule rule);
    void setDefaultTraceHalfWidth(int layer, int halfWidth);
    void setSearchTreeFlag(bool flag);
    void setCopperAreasIgnored(bool flag);
    void setSelectableItemType(board::ItemKind kind, bool on);
    // Layer -1: every layer; -2: every inner layer.
    void setManualTraceHalfWidth(int layer, int halfWidth);
    void setUserUnit(board::LengthUnit unit);
    void setUserUnitFactor(double factor);
    // A value in user units.
    void setPinTraceValue(double value);

    // ---- the view
    // The board, the rats nest, the violations, the state's and the
    // worker's graphics, in that order, under the board's read lock. It only
    // tries the lock: while the worker holds the board it draws nothing,
    // answers false (the window keeps its last frame) and the worker asks
    // for a repaint after its step.
    bool paint(board::Graphics* graphics);
    void repaint();
    void repaintRectangle(const board::ScreenRectangle& rectangle);
    // The board box and every item's box become the drawing context's
    // design box.
    void fitDesignBounds();
    // The changed region of the board on the screen; an empty rectangle
    // when nothing changed.
    board::ScreenRectangle getDesignScreenBounds() const;
    void scrollToBoardPoint(const geometry::RealPoint& point);
    void setMousePosition(const geometry::RealPoint& point) { mousePosition_ = point; }
    // Clears the add-on message and shows the current layer.
    void showCurrentLayer();
    board::ItemSet pickItems(const geometry::RealPoint& point) const;
    board::ItemSet pickItemsWithFilter(const geometry::RealPoint& point, const board::ItemKindFilter& filter) const;
    // The canvas centres the view at the board point (logged CENTER_VIEW).
    void centreViewAt(const geometry::RealPoint& point);
    void zoomAtBoardPoint(const geometry::RealPoint& point, double factor);
    void wheelZoomAtBoardPoint(const geometry::RealPoint& point, int rotation);
    // Without a drawing context the point itself.
    geometry::RealPoint toScreen(const geometry::RealPoint& boardPoint) const;
    geometry::RealPoint toBoard(const geometry::RealPoint& screenPoint) const;
    // None without a unit transformation.
    std::optional<geometry::RealPoint> toUserUnits(const geometry::RealPoint& boardPoint) const;

    // ---- rats nest and overlays
    // The rats nest, made from the board when there is none; null without a
    // board.
    std::shared_ptr<RatsNest> recomputeRatsNest();
    std::shared_ptr<RatsNest> recomputeRatsNestForce();
    void discardRatsNest();
    void refreshRatsNest();
    void hideRatsNest();
    void showRatsNest();
    void addRatsNestNet(int net);
    void addRatsNestItems(int net, const board::ItemList& items);
    void setRatsNestFilter(bool hidden, int net);
    std::shared_ptr<RatsNest> getRatsNest() const;
    // A new rats nest; the status bar shows its counts.
    void reportRatsNest();
    // Shows the clearance violations, or hides them when shown.
    void showViolations();
    bool hasViolationOverlay() const { return violationOverlay_ != nullptr; }

    // ---- files
    // Reads a design; the board, the settings and the drawing context are
    // replaced only when the read succeeded. Null stream: READ_ERROR.
    designfile::DesignReadResult readDesign(std::istream* stream, const std::string& sourceName,
                                            std::shared_ptr<board::BoardObserver> observer,
                                            std::shared_ptr<board::ItemIdSource> idSource,
                                            board::DiagnosticsLevel level);
    // The board as a design text; false while busy, without a stream or a
    // board.
    bool writeDesign(std::ostream* stream, std::string_view designName);
    // The same into a file, through a temporary file renamed on success.
    bool writeDesignFile(const std::string& path, std::string_view designName);
    // While busy only the worker that owns the board writes it.
    bool writeRoutingResult(std::string_view designFileName, std::ostream* stream);
    bool convertResultToScript(std::istream* result, std::ostream* output);
    // The board snapshot: the board, the interactive settings, the unit
    // transformation and the drawing context, then what appendWindow adds
    // (the window's sections). False while busy, without a board, or when
    // the file was not written; the old file then stays.
    bool writeSnapshotFile(const std::string& path, std::string_view designName,
                           const std::function<void(SnapshotOutput&)>& appendWindow = nullptr);
    // The snapshot's bytes (the same as the file holds without the window's
    // sections); none while busy or without a board.
    std::optional<std::string> snapshotBytes(std::string_view designName);
    // Reads a snapshot; the board, settings, unit transformation and drawing
    // context are replaced only when all four were read. A null stream or a
    // damaged file fails with a message naming the file, the section and the
    // byte offset.
    SnapshotReadResult readSnapshot(std::istream* stream, const std::string& sourceName,
                                    std::shared_ptr<board::BoardObserver> observer,
                                    std::shared_ptr<board::ItemIdSource> idSource, board::DiagnosticsLevel level);
    // Starts writing the action log into the stream; nothing while busy.
    bool startActionLog(std::unique_ptr<std::ostream> stream);
    void stopActionLog();

    // Mirrored into the settings. A starter claims busy (claimBusy), the
    // worker releases it; the jobs keep the value they found.
    void setBusy(bool busy);
    // While a log is replayed repaints happen at once.
    void setReplayRunning(bool running) { replayRunning_.store(running); }

private:
    bool idle() const { return !isBusy(); }
    // Busy from idle, atomically; false when already busy.
    bool claimBusy();
    // Joins the previous worker and starts this one; busy is claimed.
    void startWorker(std::unique_ptr<WorkerThread> worker);
    enum class SelectionJob { ROUTE, FANOUT, OPTIMIZE };
    bool startSelectionJob(SelectionJob job);
    // The four sections of a snapshot; false when the board's section could
    // not be written.
    bool writeSnapshotSections(SnapshotOutput& out, std::string_view designName);
    bool hasModeState() const;
    // The current state holds the board in a form that must not be saved
    // or routed (a move, a trace drag): the status bar says so.
    bool refusedWhileBoardHeld();
    // The current selection when idle; null otherwise.
    SelectedItemsState* idleSelection() const;
    // A selection command: the operation's answer becomes the state.
    void selectionCommand(StatePtr (SelectedItemsState::*operation)());
    // The three selection jobs.
    // Installs the board of a successful read with its settings, drawing
    // context and unit transformation.
    void installBoard(designfile::BoardReadTarget& target);
    // Hands the state's answer to setState and repaints when it changed.
    void switchTo(StatePtr next, bool repaintAfter = true);
    void setMode(StatePtr mode, std::string_view messageKey);
    void startSubtask(StatePtr state);
    void undoOrRedo(bool undo);

    BoardView& view_;
    // Posted work runs only while this is true (dispose clears it).
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    mutable PostingBoardView workerView_;
    BoardStatusBar& statusBar_;
    board::Locale locale_;
    std::shared_ptr<board::DrawingContext> drawingContext_;
    std::optional<board::UnitTransformation> unitTransformation_;
    std::unique_ptr<InteractiveSettings> settings_;
    StatePtr state_;
    mutable std::mutex ratsNestMutex_;
    std::shared_ptr<RatsNest> ratsNest_;
    std::unique_ptr<ViolationOverlay> violationOverlay_;
    std::shared_ptr<board::RouterBoard> board_;
    ActionLogFile actionLog_;
    std::unique_ptr<SubtaskStates> subtaskStates_;
    geometry::RealPoint mousePosition_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> replayRunning_{false};
    // The last screen point of the pointer, for the wheel while busy (event
    // thread only).
    geometry::RealPoint pointerScreen_;
    // A paint found the board held by the worker.
    std::atomic<bool> paintDeferred_{false};
    std::atomic<std::uint64_t> framesPainted_{0};
    std::atomic<std::thread::id> workerId_{};
    // The worker's object outlives its thread: the thread is joined before
    // the object is replaced or dropped.
    std::unique_ptr<WorkerThread> worker_;
    std::jthread thread_;
};

} // namespace marrowick::interaction
