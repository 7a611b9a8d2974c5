#pragma once

#include "router/board/ItemCollections.h"
#include "router/interaction/DraggingState.h"

namespace marrowick::interaction {

// The drag of a via, a keepout or (with component dragging on) a whole
// component: each step is a component move with pushing.
class ItemDraggingState final : public DraggingState {
public:
    static std::shared_ptr<ItemDraggingState> create(board::BoardItemPtr item, const geometry::RealPoint& point,
                                                     StatePtr returnState, BoardController& controller,
                                                     ActionLogFile* actionLog);

    StatePtr mouseReleased() override;
    void showStatusHint() override;

    const board::BoardItemPtr& item() const { return item_; }

protected:
    StatePtr dragTo(const geometry::RealPoint& point) override;

private:
    ItemDraggingState(board::BoardItemPtr item, const geometry::RealPoint& point, StatePtr returnState,
                      BoardController& controller, ActionLogFile* actionLog)
        : DraggingState(point, std::move(returnState), controller, actionLog), item_(std::move(item)) {}

    board::BoardItemPtr item_;
};

} // namespace marrowick::interaction
