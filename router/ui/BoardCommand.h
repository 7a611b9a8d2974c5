#pragma once

#include "router/geometry/RealPoint.h"

#include <optional>
#include <string_view>

namespace marrowick::ui {

// Every command a menu item, tool bar button or popup entry of a board
// window gives. Each entry is bound to exactly one command; BoardCommands
// turns it into its call on the window, the canvas or the controller, so
// the controller's busy guard holds for every one of them.
enum class BoardCommand {
    // file menu
    SAVE,
    SAVE_AND_CLOSE,
    CLOSE,
    SAVE_AS,
    START_ACTION_LOG,
    REPLAY_ACTION_LOG,
    SAVE_GUI_SETTINGS,
    WRITE_ROUTING_RESULT,
    WRITE_SCRIPT_COPY,
    // the window menus: argument = the secondary window's index
    OPEN_WINDOW,
    SHOW_ABOUT,
    // the help menu
    SHOW_HELP_CONTENTS,
    CONTEXT_HELP,
    // mode tool bar
    SELECT_MODE,
    ROUTE_MODE,
    DRAG_MODE,
    AUTOROUTE,
    UNDO,
    REDO,
    REFRESH,
    VIOLATIONS,
    FIT_DESIGN,
    ZOOM_REGION,
    // value = the factor; argument = the unit's ordinal
    SET_UNIT_FACTOR,
    SET_USER_UNIT,
    // selection tool bar
    CANCEL,
    SELECTION_INFO,
    DELETE_SELECTION,
    CUT_REGION,
    FIX,
    UNFIX,
    AUTOROUTE_SELECTION,
    OPTIMIZE_SELECTION,
    CHOOSE_CLEARANCE_CLASS,
    FANOUT,
    NET_CONNECTIONS,
    CONNECTED_ITEMS,
    CONNECTION_ITEMS,
    WHOLE_COMPONENTS,
    SELECTION_VIOLATIONS,
    ZOOM_TO_SELECTION,
    // popups, at the popup point
    CENTRE_HERE,
    ZOOM_IN,
    ZOOM_OUT,
    SELECT_HERE,
    START_ROUTE_HERE,
    TILE_SHAPE,
    CIRCLE,
    POLYGON,
    HOLE,
    EXCHANGE_PIN,
    COMPLETE,
    UNDO_SNAPSHOT,
    CLICK_HERE,
    MOVE_HERE,
    COPY_HERE,
    // argument = k of the turn (even: k / 2 quarter turns, odd: k x 45 degrees)
    ROTATE,
    CHANGE_SIDE,
    RESET_ROTATION,
    // argument = the board layer
    CHANGE_LAYER,
};


// One command with what it carries: the popup point where the entry was
// chosen from a popup, an integer argument (window index, rotation, layer,
// unit) and a value (the unit factor).
struct CommandCall {
    CommandCall() = default;
    CommandCall(BoardCommand command_, int argument_ = 0, double value_ = 0.0,
                std::optional<geometry::RealPoint> point_ = std::nullopt)
        : command(command_), argument(argument_), value(value_), point(point_) {}

    BoardCommand command = BoardCommand::CLOSE;
    int argument = 0;
    double value = 0.0;
    std::optional<geometry::RealPoint> point;

    friend bool operator==(const CommandCall&, const CommandCall&) = default;
};

// The owner every entry calls: the board window's controller commands in
// the program, a recorder in tests. Event thread only.
class BoardCommands {
public:
    virtual ~BoardCommands() = default;
    virtual void perform(const CommandCall& call) = 0;
};

} // namespace marrowick::ui
