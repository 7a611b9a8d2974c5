/*
 * Carries out the commands of a board window's menus, tool bars and popups. A call enters at
 * perform, which handles the window, mode and unit commands itself and passes the rest to a file,
 * selection or popup switch. Those switches hand the work to the window, the canvas, the
 * controller or the design file chooser. Commands that need a choice first ask a replaceable
 * chooser or a Qt dialog, and a cancelled choice leaves the board as it was.
 */
#include "router/ui/ControllerCommands.h"

#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/MoveItemsState.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/GuiSettingsStorage.h"
#include "router/ui/MenuTexts.h"
#include "router/ui/QuestionBox.h"

#include <QFileDialog>
#include <QInputDialog>

#include <fstream>

namespace marrowick::ui {

ControllerCommands::ControllerCommands(BoardWindow& window) : window_(window) {}

void ControllerCommands::message(const char* key) {
    window_.boardStatusBar().setMessage(menuText(window_.getLocale(), key));
}

void ControllerCommands::perform(const CommandCall& call) {
    // A disposed window takes no more commands, so nothing below reaches its controller.
    if (window_.isDisposed()) return;
    interaction::BoardController& c = window_.controller();
    switch (call.command) {
    case BoardCommand::SAVE:
    case BoardCommand::SAVE_AND_CLOSE:
    case BoardCommand::CLOSE:
    case BoardCommand::SAVE_AS:
    case BoardCommand::START_ACTION_LOG:
    case BoardCommand::REPLAY_ACTION_LOG:
    case BoardCommand::SAVE_GUI_SETTINGS:
    case BoardCommand::WRITE_ROUTING_RESULT:
    case BoardCommand::WRITE_SCRIPT_COPY:
        fileCommand(call);
        return;
    case BoardCommand::OPEN_WINDOW:
        // The secondary windows come with their own classes.
        window_.showSecondaryWindow(call.argument);
        return;
    case BoardCommand::SHOW_ABOUT:
        window_.showAboutWindow();
        return;
    case BoardCommand::SHOW_HELP_CONTENTS: window_.showHelpContents(); return;
    case BoardCommand::CONTEXT_HELP: window_.startContextHelp(); return;
    case BoardCommand::SELECT_MODE:
        c.enterSelectMode();
        return;
    case BoardCommand::ROUTE_MODE:
        c.enterRouteMode();
        return;
    case BoardCommand::DRAG_MODE:
        c.enterDragMode();
        return;
    case BoardCommand::AUTOROUTE: c.autorouteBoard(); return;
    case BoardCommand::UNDO:
        // The order matters: the interactive state is cancelled before the board is taken back
        // underneath it, and the secondary windows are refreshed last so that they read the board
        // as it is after the undo.
        c.cancelState();
        c.undo();
        window_.refreshSecondaryWindows();
        return;
    case BoardCommand::REDO: c.redo(); return;
    case BoardCommand::REFRESH: c.refreshState(); return;
    case BoardCommand::VIOLATIONS: c.showViolations(); return;
    case BoardCommand::FIT_DESIGN: window_.fitDesign(); return;
    case BoardCommand::ZOOM_REGION: c.startZoomRegion(); return;
    case BoardCommand::SET_UNIT_FACTOR:
        // Zero, negative and NaN factors fail this test and are dropped; the windows are refreshed
        // either way.
        if (call.value > 0.0) c.setUserUnitFactor(call.value);
        window_.refreshSecondaryWindows();
        return;
    case BoardCommand::SET_USER_UNIT:
        // The argument is an index into lengthUnitValues(): a list of four units would take 0 to
        // 3, and other values change nothing.
        if (call.argument >= 0 && call.argument < static_cast<int>(board::lengthUnitValues().size()))
            c.setUserUnit(board::lengthUnitValues()[static_cast<std::size_t>(call.argument)]);
        window_.refreshSecondaryWindows();
        return;
    default:
        break;
    }
    // The split goes by the order of the enumerators: those up to and including ZOOM_TO_SELECTION
    // go to selectionCommand, later ones to popupCommand. A new command must be placed on the
    // right side of that mark, or it ends in the other switch's default and does nothing.
    if (call.command <= BoardCommand::ZOOM_TO_SELECTION)
        selectionCommand(call);
    else
        popupCommand(call);
}

void ControllerCommands::fileCommand(const CommandCall& call) {
    // A reference and not a copy, because saving under a new name changes the chooser's output
    // file and last directory, and the window must keep those changes. Without a design file, the
    // commands that need one do nothing.
    std::optional<DesignFileChooser>& file = window_.designFile();
    switch (call.command) {
    case BoardCommand::SAVE: {
        const bool saved = window_.saveSerializedBoard();
        // The action log ends here whether or not the board was saved; the message depends on the
        // save alone.
        window_.controller().stopActionLog();
        if (saved) message("saved_message");
        return;
    }
    case BoardCommand::SAVE_AND_CLOSE:
        // A window launched from a host's command line hands back a routing result, so that is
        // written in place of the serialized board.
        if (window_.variant() == LaunchVariant::HOST_COMMAND_LINE) {
            if (file) file->writeRoutingResult(window_);
        } else {
            window_.saveSerializedBoard();
        }
        window_.dispose();
        return;
    case BoardCommand::CLOSE: window_.dispose(); return;
    case BoardCommand::SAVE_AS:
        if (file) file->saveAsWithDialog(&window_, window_);
        return;
    case BoardCommand::START_ACTION_LOG: startActionLog(); return;
    case BoardCommand::REPLAY_ACTION_LOG: replayActionLog(); return;
    case BoardCommand::SAVE_GUI_SETTINGS: GuiSettingsStorage(window_).save(); return;
    case BoardCommand::WRITE_ROUTING_RESULT:
        if (file) file->writeRoutingResult(window_);
        return;
    case BoardCommand::WRITE_SCRIPT_COPY:
        if (file)
            file->writeScriptCopy(window_, [this](const std::string& question) {
                // The chooser puts its question through this callback, which keeps the box a child
                // of the board window.
                return askYesNo(&window_, QString::fromStdString(question));
            });
        return;
    default: return;
    }
}

// These commands work on the controller's current selection or state, so the call's argument and
// point are not used.
void ControllerCommands::selectionCommand(const CommandCall& call) {
    interaction::BoardController& c = window_.controller();
    switch (call.command) {
    case BoardCommand::CANCEL: c.cancelState(); return;
    case BoardCommand::SELECTION_INFO: c.showSelectionInfo(); return;
    case BoardCommand::DELETE_SELECTION: c.deleteSelection(); return;
    case BoardCommand::CUT_REGION: c.cutSelectionRegion(); return;
    case BoardCommand::FIX: c.fixSelection(); return;
    case BoardCommand::UNFIX: c.unfixSelection(); return;
    case BoardCommand::AUTOROUTE_SELECTION: c.autorouteSelection(); return;
    case BoardCommand::OPTIMIZE_SELECTION: c.optimizeSelection(); return;
    case BoardCommand::CHOOSE_CLEARANCE_CLASS: chooseClearanceClass(); return;
    case BoardCommand::FANOUT: c.fanoutSelection(); return;
    case BoardCommand::NET_CONNECTIONS: c.selectNetConnections(); return;
    case BoardCommand::CONNECTED_ITEMS: c.selectConnectedItems(); return;
    case BoardCommand::CONNECTION_ITEMS: c.selectConnectionItems(); return;
    case BoardCommand::WHOLE_COMPONENTS: c.selectWholeComponents(); return;
    case BoardCommand::SELECTION_VIOLATIONS: c.showSelectionViolations(); return;
    case BoardCommand::ZOOM_TO_SELECTION: c.zoomToSelection(); return;
    default: return;
    }
}

void ControllerCommands::popupCommand(const CommandCall& call) {
    interaction::BoardController& c = window_.controller();
    BoardCanvas& canvas = window_.canvas();
    // A call without a point, as from a menu or tool bar, falls back to the origin (0, 0). A
    // command that must tell the two apart has to test call.point and not p.
    const geometry::RealPoint p = call.point.value_or(geometry::RealPoint(0.0, 0.0));
    switch (call.command) {
    case BoardCommand::CENTRE_HERE: canvas.centreViewAt(p); return;
    case BoardCommand::ZOOM_IN: canvas.zoomIn(p); return;
    case BoardCommand::ZOOM_OUT: canvas.zoomOut(p); return;
    case BoardCommand::SELECT_HERE: c.selectItemsAt(p); return;
    case BoardCommand::START_ROUTE_HERE: c.startRoute(p); return;
    case BoardCommand::TILE_SHAPE: c.startTileShapeInput(p); return;
    case BoardCommand::CIRCLE: c.startCircleInput(p); return;
    case BoardCommand::POLYGON: c.startPolygonInput(p); return;
    case BoardCommand::HOLE: c.startHoleInput(p); return;
    case BoardCommand::EXCHANGE_PIN: c.startPinSwap(p); return;
    case BoardCommand::COMPLETE: c.completeState(); return;
    case BoardCommand::UNDO_SNAPSHOT: c.generateSnapshot(); return;
    case BoardCommand::CLICK_HERE: c.mouseClicked(p); return;
    // The optional point is passed on, not p, so that a call without a point does not send the
    // pointer to the origin.
    case BoardCommand::CHANGE_LAYER: changeLayer(call.argument, call.point); return;
    case BoardCommand::MOVE_HERE: c.moveSelection(p); return;
    case BoardCommand::COPY_HERE: c.copySelection(); return;
    case BoardCommand::ROTATE:
        c.rotateMovedItems(call.argument);
        // The pointer goes back to where the popup was opened, away from the menu entry just
        // chosen; without a popup point it stays where it is.
        if (call.point) canvas.movePointerTo(p);
        return;
    case BoardCommand::CHANGE_SIDE: c.changeSideOfMovedItems(); return;
    case BoardCommand::RESET_ROTATION:
        // Only a move resets its rotation (the class has no subclasses).
        if (auto* move = dynamic_cast<interaction::MoveItemsState*>(c.getState().get())) move->resetRotation();
        return;
    default: return;
    }
}

void ControllerCommands::chooseClearanceClass() {
    interaction::BoardController& c = window_.controller();
    // The board is read directly below, before any controller command could refuse, so the busy
    // and board tests have to stand here.
    if (c.isBusy() || c.getBoard() == nullptr) return;
    const board::ClearanceTable& table = c.getBoard()->rules().clearanceTable();
    // The names are copied before the dialog opens. Its event loop may run other work meanwhile,
    // and nothing after it reads the table again.
    std::vector<std::string> names;
    for (int i = 0; i < table.classCount(); ++i) {
        const std::string* name = table.className(i);
        // A class without a name still takes a place in the list, because the position is the
        // class number. With the names "a", none and "b", choosing "b" gives 2; leaving out the
        // gap would give 1.
        names.push_back(name ? *name : std::string());
    }
    if (names.empty()) return;
    std::optional<int> chosen;
    // A chooser that was set replaces the dialog entirely and answers with an index, not a name.
    if (classChooser_) {
        chosen = classChooser_(names);
    } else {
        QStringList items;
        for (const std::string& name : names) items << QString::fromStdString(name);
        bool ok = false;
        const board::Locale& locale = window_.getLocale();
        const QString item = QInputDialog::getItem(&window_, menuQText(locale, "clearance_class_title"),
                                                   menuQText(locale, "clearance_class_message"), items, 0, false, &ok);
        // After a cancel ok is false and chosen stays empty, so no class is assigned.
        if (ok) chosen = static_cast<int>(items.indexOf(item));
    }
    // The index may come from a replaced chooser, so its range is checked here: with three names,
    // 0 to 2 are taken.
    if (chosen && *chosen >= 0 && *chosen < static_cast<int>(names.size())) c.assignClearanceClassToSelection(*chosen);
}

void ControllerCommands::changeLayer(int layer, const std::optional<geometry::RealPoint>& point) {
    interaction::BoardController& c = window_.controller();
    // The controller is asked first. The tests after it guard the lookup of the layer's name for
    // the message, so they must stay ahead of it.
    if (c.changeLayer(layer) && c.getBoard() != nullptr && layer >= 0 && layer < c.getBoard()->layerCount()) {
        window_.boardStatusBar().setMessage(menuText(window_.getLocale(), "layer_changed") + " " +
                                            c.getBoard()->layers().layer(layer).name);
    }
    // The pointer is moved back even if the layer was not changed, since the popup has drawn it
    // away in either case.
    if (point) window_.canvas().movePointerTo(*point);
}

std::optional<std::string> ControllerCommands::chooseLogFile(bool save) {
    // The answer of a replaced chooser is passed on as it is, without the extension filter.
    if (logFileChooser_) return logFileChooser_(save);
    const board::Locale& locale = window_.getLocale();
    // The dialog opens in the design's folder; an empty directory leaves the starting place to Qt.
    const QString directory =
        window_.designFile() ? QString::fromStdString(window_.designFile()->getDirectory()) : QString();
    const QString filter = menuQText(locale, "log_files") + " (" + ACTION_LOG_FILTER + ")";
    const QString path = save ? QFileDialog::getSaveFileName(&window_, QString(), directory, filter)
                              : QFileDialog::getOpenFileName(&window_, QString(), directory, filter);
    // Qt reports a cancelled dialog as an empty path; the callers expect none for it.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

void ControllerCommands::startActionLog() {
    const std::optional<std::string> path = chooseLogFile(true);
    if (!path) {
        message("log_not_started");
        return;
    }
    // Binary mode keeps the line ends exactly as the log writes them, on Windows too.
    auto stream = std::make_unique<std::ofstream>(*path, std::ios::binary);
    // The controller takes over the stream. A file that did not open and a controller that refuses
    // the log end in the same message.
    if (stream->is_open() && window_.controller().startActionLog(std::move(stream)))
        message("log_started");
    else
        message("log_not_started");
}

void ControllerCommands::replayActionLog() {
    const std::optional<std::string> path = chooseLogFile(false);
    if (!path) {
        message("no_log");
        return;
    }
    auto stream = std::make_unique<std::ifstream>(*path, std::ios::binary);
    // A log that cannot be opened is passed over.
    if (!stream->is_open()) return;
    // The stream now belongs to the controller, so it can be read on after this method has
    // returned; the path goes along with it.
    window_.controller().replayActionLog(std::move(stream), *path);
}

} // namespace marrowick::ui
