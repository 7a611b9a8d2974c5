#pragma once

#include "router/geometry/IntegerPoint.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractionState.h"

#include <memory>
#include <optional>
#include <string>

namespace marrowick::board {
class DrawingContext;
}

namespace marrowick::interaction {

class InteractiveSettings;

// A named record of how the user looked at and worked on the board at one
// moment: the mode, a copy of the interactive settings and of the drawing
// context, the view's scroll position and the list windows' states. Which
// parts a restore applies is chosen per part by the snapshot switches of the
// settings copy (the switches as they stood at capture). The snapshot
// window applies the colour tables (switch 0) and the view itself (switch 3)
// after restore.
//
// It refers to no live object, so it survives board edits; it never changes
// after capture.
class ViewSnapshot {
public:
    // None unless the current state is a mode (a sub-task or a selection is
    // in progress) or without a board.
    static std::shared_ptr<const ViewSnapshot> capture(std::string name, BoardController& controller);
    // What a snapshot is made of, as a saved snapshot gives it back.
    struct Parts {
        std::string name;
        std::shared_ptr<const InteractiveSettings> settings;
        int mode = 0;
        std::shared_ptr<const board::DrawingContext> drawingContext;
        std::optional<geometry::IntegerPoint> viewPosition;
        ListWindowStatesPtr listWindowStates;
    };
    // A snapshot of the parts, read back from a file; null without settings
    // or drawing context.
    static std::shared_ptr<const ViewSnapshot> fromParts(Parts parts);
    // 1 for route mode, 2 for drag mode, 0 for anything else.
    static int modeIndex(const InteractionState* state);

    const std::string& name() const { return name_; }
    int mode() const { return mode_; }
    const InteractiveSettings& settings() const { return *settings_; }
    const board::DrawingContext& drawingContext() const { return *drawingContext_; }
    std::optional<geometry::IntegerPoint> getViewPosition() const { return viewPosition_; }
    const ListWindowStatesPtr& listWindowStates() const { return listWindowStates_; }

    // A new mode state for the recorded mode.
    StatePtr createModeState(BoardController& controller, ActionLogFile* actionLog) const;
    // Applies the parts whose switches are on to the controller: nothing is
    // logged and the busy flag is not asked.
    void restore(BoardController& controller) const;

private:
    ViewSnapshot() = default;

    std::string name_;
    std::shared_ptr<const InteractiveSettings> settings_;
    int mode_ = 0;
    std::shared_ptr<const board::DrawingContext> drawingContext_;
    std::optional<geometry::IntegerPoint> viewPosition_;
    ListWindowStatesPtr listWindowStates_;
};

} // namespace marrowick::interaction
