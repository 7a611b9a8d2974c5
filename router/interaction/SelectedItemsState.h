#pragma once

#include "router/board/ItemCollections.h"
#include "router/interaction/InteractionState.h"
#include "router/interaction/LoggedAction.h"

#include <memory>

namespace marrowick::board {
class StopHandle;
}

namespace marrowick::interaction {

class InteractiveSettings;

class ViolationOverlay;

// A set of selected board items and every command on them: growing the
// selection (whole components, connected items, connections, whole nets),
// fixing and unfixing, clearance class and net assignment, turning vias into
// a component, deletion, trace cutting, information and violations, and the
// three jobs on the selection (route, pin fanout, optimise). It returns to
// the mode that started it when the selection becomes empty or a command
// ends it. The selected items are drawn highlighted.
//
// The commands live in SelectedItemsState_commands.cpp, the jobs in
// SelectedItemsState_jobs.cpp. Every command that changes the board takes an
// undo snapshot first and holds the board's write lock while it changes it.
class SelectedItemsState final : public InteractionState {
public:
    // Null for no items, so that the caller stays where it is.
    static std::shared_ptr<SelectedItemsState> create(const board::ItemSet& items, StatePtr returnState,
                                                      BoardController& controller, ActionLogFile* actionLog);
    ~SelectedItemsState() override;

    void showStatusHint() override;
    void draw(board::Graphics* graphics) override;
    std::string_view getHelpId() const override { return HELP_ID; }
    std::string_view getPopupMenu() const override { return SELECTION_POPUP_MENU; }
    StatePtr keyTyped(char32_t key) override;
    StatePtr mouseClicked(const geometry::RealPoint& point) override { return toggleItemAt(point); }
    // A region selection that adds to this one.
    StatePtr mouseDragged(const geometry::RealPoint& point) override;
    // The board window shows the selection tool bar.
    void enter() override;

    // ---- the commands (each answers the next state)
    // A class outside the clearance table ends the selection unchanged.
    StatePtr assignClearanceClass(int classIndex);
    // The selected vias become the pins of a new component at their centroid.
    StatePtr centroidCommand();
    StatePtr assignNewNet();
    StatePtr startTraceCutRegion();
    StatePtr deleteSelection();
    StatePtr extendToWholeComponents();
    StatePtr selectConnected();
    StatePtr selectConnectionItems();
    StatePtr selectNetItems();
    // Keeps the items the settings' selection filter takes.
    StatePtr applySelectionFilter();
    void fixSelection();
    void unfixSelection();
    StatePtr showInfo();
    // Shows the selection's clearance violations, or hides them.
    void showViolations();
    bool hasViolations() const { return violations_ != nullptr; }
    // The one item at the point joins or leaves the selection; empty space
    // ends the selection.
    StatePtr toggleItemAt(const geometry::RealPoint& point);

    // ---- the jobs; a null stop handle never stops (a replay). settings:
    // the copy a worker took at its start; null reads the controller's.
    StatePtr autorouteSelection(const board::StopHandle* stopHandle, const InteractiveSettings* settings = nullptr);
    StatePtr fanoutSelection(const board::StopHandle* stopHandle, const InteractiveSettings* settings = nullptr);
    StatePtr optimizeSelection(const board::StopHandle* stopHandle, const InteractiveSettings* settings = nullptr);

    const board::ItemSet& getSelection() const { return items_; }
    // Adds the items to the selection (a region found them).
    void addItems(const board::ItemSet& items);

    static constexpr std::string_view HELP_ID = "selection";
    static constexpr std::string_view SELECTION_POPUP_MENU = "selection_popup";

private:
    SelectedItemsState(const board::ItemSet& items, StatePtr returnState, BoardController& controller,
                       ActionLogFile* actionLog);

    void log(LoggedAction action);
    void message(std::string_view key);
    // The selection becomes the items and the action is logged; the return
    // state when they are none.
    StatePtr replaceSelection(board::ItemSet items, LoggedAction action, bool filter);
    // The connection set of every item under the scope (connected items of
    // every net when connected).
    StatePtr growByConnections(bool connected, LoggedAction action);
    // The status bar and rats-nest frame the route and fanout jobs share.
    struct JobFrame;

    std::unique_ptr<ViolationOverlay> violations_;
    board::ItemSet items_;
};

} // namespace marrowick::interaction
