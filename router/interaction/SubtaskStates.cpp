#include "router/interaction/SubtaskStates.h"

namespace marrowick::interaction {

StatePtr SubtaskStates::selectedItems(const board::ItemSet&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::manualRoute(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::stepRoute(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::dragging(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::regionSelect(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::zoomBox(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::pinExchange(const board::ComponentPinPtr&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::holeInput(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::circleInput(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::polygonInput(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

StatePtr SubtaskStates::tileInput(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) {
    return nullptr;
}

} // namespace marrowick::interaction
