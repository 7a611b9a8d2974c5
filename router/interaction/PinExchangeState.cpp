/*
 * Exchanges two pins through a short dialogue. start collects the pins that may be swapped with
 * the first one and enters the state if there are some; a click then picks the second pin, and a
 * candidate leads straight into complete. There both pins are checked against the nets they would
 * receive before the board is changed, and the rats nest is brought up to date afterwards.
 * Refusals leave through cancel, a finished exchange through returnState.
 */
#include "router/interaction/PinExchangeState.h"

#include "router/board/ItemKindFilter.h"
#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/EditingTexts.h"
#include "router/interaction/InteractionTexts.h"

namespace marrowick::interaction {

// A null first pin leaves candidates_ empty, which start handles just like a pin without swappable
// partners.
PinExchangeState::PinExchangeState(board::ComponentPinPtr firstPin, StatePtr returnState,
                                   BoardController& controller, ActionLogFile* actionLog)
    : InteractionState(std::move(returnState), controller, actionLog), firstPin_(std::move(firstPin)) {
    if (firstPin_) candidates_ = firstPin_->swappablePins();
}

StatePtr PinExchangeState::start(board::ComponentPinPtr firstPin, StatePtr returnState, BoardController& controller,
                                 ActionLogFile* actionLog) {
    // returnState is copied here, not moved, because the early return below still needs it.
    std::shared_ptr<PinExchangeState> state(
        new PinExchangeState(std::move(firstPin), returnState, controller, actionLog));
    if (state->candidates_.empty()) {
        controller.statusBar().setMessage(stateTexts().text(controller.getLocale(), "no_exchangeable_pin"));
        return returnState;
    }
    controller.statusBar().setMessage(stateTexts().text(controller.getLocale(), "second_pin"));
    return state;
}

// The key is looked up in editingTexts, whereas start takes its messages from stateTexts; a new
// key has to go into the matching table.
StatePtr PinExchangeState::refuse(std::string_view messageKey) {
    controller().statusBar().setMessage(editingTexts().text(controller().getLocale(), messageKey));
    return cancel();
}

StatePtr PinExchangeState::mouseClicked(const geometry::RealPoint& point) {
    board::ItemKindFilter filter = board::ItemKindFilter::pins();
    // Both lock kinds are switched on, so that the lock status of a pin does not decide whether
    // the click finds it.
    filter.set(board::ItemKind::LOCKED, true);
    filter.set(board::ItemKind::UNLOCKED, true);
    const board::ItemSet items = controller().pickItemsWithFilter(point, filter);
    if (items.empty()) return refuse("no_pin_there");
    const board::BoardItemPtr& first = *items.begin();
    if (!first->isPin()) return refuse("not_a_pin");
    // The isPin check above is what makes this unchecked downcast valid.
    secondPin_ = std::static_pointer_cast<board::ComponentPin>(first);
    if (candidates_.count(first) > 0) return complete();
    return cancel();
}

StatePtr PinExchangeState::complete() {
    BoardController& c = controller();
    // complete is public and can be called without a click, so the second pin may still be unset.
    if (!firstPin_ || !secondPin_) return refuse("two_pins_needed");
    if (firstPin_->netCount() > 1 || secondPin_->netCount() > 1) {
        geometry::Diagnostics::line("Pin exchange: a pin with more than one net cannot be exchanged");
        return cancel();
    }
    // -1 stands for a pin without a net. With the first pin on net 5 and the second unconnected,
    // netA is 5 and netB is -1; the checks below then test the first pin against -1 and the second
    // against 5, each against the net it is to take over.
    const int netA = firstPin_->netCount() > 0 ? firstPin_->getNet(0) : -1;
    const int netB = secondPin_->netCount() > 0 ? secondPin_->getNet(0) : -1;
    board::RouterBoard& board = *c.getBoard();
    {
        const auto lock = board.writeLock();
        if (!board.isClearOfOtherNets(*firstPin_, netB)) return refuse("first_pin_blocked");
        if (!board.isClearOfOtherNets(*secondPin_, netA)) return refuse("second_pin_blocked");
        // Taken after both checks, so a refused exchange leaves no undo level, and before the
        // exchange, so undo brings back the old nets.
        board.newSnapshot();
        firstPin_->exchangeWith(*secondPin_);
    }
    // The nets are read after the exchange: pins that were on 5 and 7 now give 7 and 5, so both
    // affected nets are covered.
    for (const int net : firstPin_->nets()) c.addRatsNestNet(net);
    for (const int net : secondPin_->nets()) c.addRatsNestNet(net);
    c.statusBar().setMessage(editingTexts().text(c.getLocale(), "pins_exchanged"));
    c.repaint();
    return returnState();
}

void PinExchangeState::draw(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    if (context == nullptr || graphics == nullptr) return;
    const board::Colour colour = context->getHighlightColour();
    const double intensity = context->getHighlightFactor();
    if (firstPin_) firstPin_->drawInColour(graphics, colour, intensity, *context);
    for (const board::BoardItemPtr& pin : candidates_) pin->drawInColour(graphics, colour, intensity, *context);
}

} // namespace marrowick::interaction
