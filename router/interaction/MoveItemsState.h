#pragma once

#include "router/board/BoardItem.h"
#include "router/board/Component.h"
#include "router/board/ComponentTable.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/IntegerPoint.h"
#include "router/interaction/InteractionState.h"

#include <functional>
#include <vector>

namespace marrowick::interaction {

// Moves the selected items with the mouse: whole components with all their
// items, and the traces and vias hanging on them. The moved items are taken
// off the board at the start (after an undo level) and float as copies;
// they turn by quarter turns or free angles, change the board side, keep a
// component origin on the component grid, show their clearance violations,
// and go down with a click when nothing collides. A cancel takes the board
// back to the undo level. While the state lives the board lacks the moved
// items: holdsBoard is true.
class MoveItemsState final : public InteractionState {
public:
    // The connectable items of one net that stay plus the moving copies of
    // that net, for the net's rats nest while the items move.
    struct NetItemsEntry {
        int net = 0;
        board::ItemList items;
    };

    // The move of the items, or null when it is refused (locked items, or
    // traces to components that stay: they join the selection of
    // currentState when that is a selection). The move returns to
    // currentState's return state.
    static StatePtr start(const geometry::RealPoint& point, const board::ItemSet& items, StatePtr currentState,
                          BoardController& controller, ActionLogFile* actionLog);

    StatePtr cancel() override;
    StatePtr complete() override;
    void draw(board::Graphics* graphics) override;
    std::string_view getHelpId() const override { return HELP_ID; }
    std::string_view getPopupMenu() const override { return POPUP_MENU; }
    StatePtr keyTyped(char32_t key) override;
    StatePtr mouseClicked(const geometry::RealPoint&) override { return complete(); }
    StatePtr mouseMoved() override;
    StatePtr mouseWheelMoved(int rotation) override;
    StatePtr processLoggedPoint(const geometry::RealPoint& point) override;
    bool holdsBoard() const override { return true; }

    void changePlacementSide();
    void resetRotation();
    void rotateByAngle(double degrees);
    // Odd k: k x 45 degrees; even k: k / 2 quarter turns.
    void rotateByMenuChoice(int k);
    void rotate(int quarterTurns);

    const board::ItemList& movedItems() const { return movedItems_; }
    // The numbers of the components that move as a whole.
    const std::vector<int>& movedComponents() const { return movedComponents_; }
    const board::ClearanceBreachList& violations() const { return violations_; }
    geometry::IntegerPoint currentPosition() const { return currentPosition_; }

    static constexpr std::string_view HELP_ID = "move_items";
    static constexpr std::string_view POPUP_MENU = "move_popup";

private:
    MoveItemsState(const geometry::RealPoint& point, const board::ItemSet& moveSet,
                   std::vector<int> components, int gridComponent,
                   StatePtr returnState, BoardController& controller, ActionLogFile* actionLog);
    void addToNetEntry(const board::BoardItemPtr& copy);
    geometry::IntegerVector snapToGrid(geometry::IntegerVector v);
    void moveTo(const geometry::RealPoint& point);
    // The violations of every copy, and the rats nest of the touched nets.
    void afterChange();
    // A turn or side change of the moved components and of every copy,
    // under the write lock, then the violations and the rats nest.
    void transform(const std::function<void(board::ComponentTable&, int)>& component,
                   const std::function<void(board::BoardItem&)>& item);
    void message(std::string_view key);
    void stopObservers();

    // The first moved component when the component grid is on; 0 for none.
    int gridComponent_ = 0;
    board::ItemList movedItems_;
    std::vector<int> movedComponents_;
    board::ClearanceBreachList violations_;
    std::vector<NetItemsEntry> touchedNets_;
    geometry::IntegerPoint currentPosition_;
    geometry::IntegerPoint previousPosition_;
    bool observersActivated_ = false;
};

} // namespace marrowick::interaction
