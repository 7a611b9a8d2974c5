#pragma once

#include "router/interaction/InteractionState.h"

namespace marrowick::interaction {

// A top-level mode: select, route or drag. A mode is its own return state,
// so completing or cancelling it stays in it and logs nothing. Its key
// table (undo, redo, mode switches, layer steps, ...) comes before the
// default one.
class ModeState : public InteractionState {
public:
    StatePtr cancel() override { return self(); }
    StatePtr complete() override { return self(); }
    std::string_view getPopupMenu() const override { return MODE_POPUP_MENU; }
    StatePtr keyTyped(char32_t key) override;
    // The board window shows the mode tool bar.
    void enter() override;
    bool isModeState() const override { return true; }
    StatePtr returnState() override { return self(); }

    // A selection of the items at the point (current layer first), or this
    // mode when there are none.
    virtual StatePtr selectItemsAt(const geometry::RealPoint& point);
    // The exchange of the pin at the point with a partner.
    virtual StatePtr startPinSwap(const geometry::RealPoint& point);

protected:
    ModeState(BoardController& controller, ActionLogFile* actionLog)
        : InteractionState(nullptr, controller, actionLog) {}

private:
    // The next (up) or previous (down) signal layer from the current one.
    void stepSignalLayer(bool up);
};

} // namespace marrowick::interaction
