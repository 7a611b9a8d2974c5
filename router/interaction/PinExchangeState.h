#pragma once

#include "router/board/ComponentPin.h"
#include "router/board/ItemCollections.h"
#include "router/interaction/InteractionState.h"

namespace marrowick::interaction {

// The exchange of two interchangeable pins of a component: the first pin is
// given, the candidates are drawn, and a click on one of them exchanges the
// two (nets and swap data, one undo level). Any other click ends the state
// unchanged through cancel.
class PinExchangeState final : public InteractionState {
public:
    // The state, or the return state when the pin has no exchangeable pins.
    static StatePtr start(board::ComponentPinPtr firstPin, StatePtr returnState, BoardController& controller,
                          ActionLogFile* actionLog);

    StatePtr complete() override;
    void draw(board::Graphics* graphics) override;
    StatePtr mouseClicked(const geometry::RealPoint& point) override;

    const board::ItemSet& candidates() const { return candidates_; }

private:
    PinExchangeState(board::ComponentPinPtr firstPin, StatePtr returnState, BoardController& controller,
                     ActionLogFile* actionLog);
    StatePtr refuse(std::string_view messageKey);

    board::ComponentPinPtr firstPin_;
    board::ItemSet candidates_;
    board::ComponentPinPtr secondPin_;
};

} // namespace marrowick::interaction
