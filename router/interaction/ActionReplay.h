#pragma once

#include "router/interaction/InteractionState.h"
#include "router/interaction/LoggedAction.h"

namespace marrowick::interaction {

// The replay of one logged action: the action's records are read from the
// log and the action is done again through the controller and the current
// state. The answer is the next state; null when the action could not be
// replayed (a line naming the log and its line was printed; the state
// stays). A record out of range (a layer, an angle or item-kind ordinal)
// ends the whole read (ActionLogFile::failRead).
//
// The states that the state-opening actions create get no log, so that they
// do not write again what is being read.
class ActionReplay {
public:
    ActionReplay() = delete;

    static StatePtr replay(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                           BoardController& controller);

private:
    static StatePtr replaySetting(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                  BoardController& controller);
    static StatePtr replaySelection(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                    BoardController& controller);
    // The state-opening actions: the state at the first point, fed with
    // the points and actions that follow up to its COMPLETE or CANCEL.
    static StatePtr replayStateStart(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                     BoardController& controller);
    // ROTATE, ROTATE_BY_ANGLE, CHANGE_SIDE and WHEEL_ZOOM_OPTION: only in a
    // move.
    static StatePtr replayMoveCommand(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                      BoardController& controller);
    static StatePtr replaySelectAt(ActionLogFile& log, const StatePtr& state, BoardController& controller);
    // REGION_SELECT and TRACE_CUT_REGION.
    static StatePtr replayRegion(LoggedAction action, ActionLogFile& log, const StatePtr& state,
                                 BoardController& controller);
};

} // namespace marrowick::interaction
