#pragma once

#include "router/geometry/RealPoint.h"

#include <memory>
#include <string_view>

namespace marrowick::board {
class Graphics;
}

namespace marrowick::interaction {

class ActionLogFile;
class BoardController;
class InteractionState;

using StatePtr = std::shared_ptr<InteractionState>;

// Every user input on the board goes through an interaction state: the
// board controller hands each event to its current state, and the state
// answers with the state that follows (itself when nothing changes; null
// leaves the current state in place). A state that starts a sub-task (a
// route, a region, a shape) creates the next state with itself as return
// state; the sub-task's state returns there when it is completed or
// cancelled. At the bottom are the modes (ModeState), their own return
// states.
//
// States live on the event thread (and on the replay thread while a log is
// replayed); they are held by shared pointers, the controller holding the
// current one and each sub-task its return state.
class InteractionState : public std::enable_shared_from_this<InteractionState> {
public:
    virtual ~InteractionState() = default;
    InteractionState(const InteractionState&) = delete;
    InteractionState& operator=(const InteractionState&) = delete;

    // The base answers below are what a state does that does not say
    // otherwise.
    virtual StatePtr mouseReleased();
    // Logs CANCEL (when this is a sub-task) and returns the return state.
    virtual StatePtr cancel();
    // The controller's setCurrentLayer; true.
    virtual bool changeLayer(int layer);
    // Logs COMPLETE (when this is a sub-task) and returns the return state.
    virtual StatePtr complete();
    virtual void showStatusHint();
    // Called by the controller's paint, which holds the board's read lock.
    virtual void draw(board::Graphics* graphics);
    virtual std::string_view getHelpId() const;
    // The identifier of the canvas popup menu the window shows for this
    // state; empty for none.
    virtual std::string_view getPopupMenu() const;
    // The default key table (view keys, completion, cancel, layer digits).
    virtual StatePtr keyTyped(char32_t key);
    virtual StatePtr mouseClicked(const geometry::RealPoint& point);
    virtual StatePtr mouseDragged(const geometry::RealPoint& point);
    // Shows the mouse position in user units.
    virtual StatePtr mouseMoved();
    virtual StatePtr mousePressed(const geometry::RealPoint& point);
    // The canvas zooms at the mouse position.
    virtual StatePtr mouseWheelMoved(int rotation);
    // A point of this state read back from an action log.
    virtual StatePtr processLoggedPoint(const geometry::RealPoint& point);
    // The state became current while the controller is idle.
    virtual void enter();

    // The state holds the board in a form that must not be saved or routed:
    // items taken off it while they move, or the probe of a trace drag.
    virtual bool holdsBoard() const { return false; }
    // A mode (select, route or drag) rather than a sub-task.
    virtual bool isModeState() const { return false; }
    // Where this state goes when it ends; a mode is its own.
    virtual StatePtr returnState();

    BoardController& controller() const { return controller_; }
    ActionLogFile* actionLog() const { return actionLog_; }

    static constexpr std::string_view BOARD_HELP_ID = "board";
    static constexpr std::string_view MODE_POPUP_MENU = "mode_popup";

protected:
    // A null log makes the state write nothing (states replayed from a log).
    InteractionState(StatePtr returnState, BoardController& controller, ActionLogFile* actionLog);

    StatePtr self() { return shared_from_this(); }
    // A region selection whose first corner is the mouse position and whose
    // return state is this one: REGION_SELECT and the corner are logged, the
    // status bar shows the hint. This state when none can start.
    StatePtr startRegionAtMouse();
    // A sub-task that ends somewhere else than where it started (a region
    // selection that became a selection).
    void setReturnState(StatePtr state) { returnState_ = std::move(state); }

private:
    BoardController& controller_;
    StatePtr returnState_;
    ActionLogFile* actionLog_;
};

} // namespace marrowick::interaction
