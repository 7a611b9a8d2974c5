/*
 * Chooses the class for a secondary window from its index and makes it for the given board window.
 * An index without a case, or any index while there is no board, gives a plain SecondaryWindow,
 * which still keeps its bounds and visibility in the snapshot. A frame made that way stays a
 * frame; the full window takes another call once a board is there.
 */
#include "router/ui/SecondaryWindowFactory.h"

#include "router/interaction/BoardController.h"
#include "router/ui/AdditionalSettingsWindow.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ClearanceTableWindow.h"
#include "router/ui/ManualRouteSettingsWindow.h"
#include "router/ui/NetClassAssignmentWindow.h"
#include "router/ui/NetClassWindow.h"
#include "router/ui/RoutingJobSettingsWindow.h"
#include "router/ui/SecondaryWindow.h"
#include "router/ui/SelectionSettingsWindow.h"
#include "router/ui/ViaTypeWindow.h"
#include "router/ui/ViaWindow.h"

namespace marrowick::ui {

SecondaryWindow* createSecondaryWindow(SecondaryWindowIndex index, BoardWindow& boardWindow) {
    // The settings and rule windows are built from a board's layers and
    // rules; without a board they stay empty frames.
    if (boardWindow.controller().getBoard() == nullptr) return new SecondaryWindow(boardWindow, index);
    switch (index) {
    // Each window built gets its case here.
    case SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS:
        // The full windows get no index from here: a class such as RoutingJobSettingsWindow names
        // its own to the base, and the case label has to agree with it.
        return new ManualRouteSettingsWindow(boardWindow);
    case SecondaryWindowIndex::SELECTION_SETTINGS:
        return new SelectionSettingsWindow(boardWindow);
    case SecondaryWindowIndex::CLEARANCE_TABLE:
        return new ClearanceTableWindow(boardWindow);
    case SecondaryWindowIndex::VIA:
        return new ViaWindow(boardWindow);
    case SecondaryWindowIndex::VIA_TYPE:
        return new ViaTypeWindow(boardWindow);
    case SecondaryWindowIndex::NET_CLASS:
        return new NetClassWindow(boardWindow);
    case SecondaryWindowIndex::NET_CLASS_ASSIGNMENT:
        return new NetClassAssignmentWindow(boardWindow);
    case SecondaryWindowIndex::ADDITIONAL_SETTINGS:
        return new AdditionalSettingsWindow(boardWindow);
    case SecondaryWindowIndex::ROUTING_JOB_SETTINGS:
        return new RoutingJobSettingsWindow(boardWindow);
    default:
        return new SecondaryWindow(boardWindow, index);
    }
}

} // namespace marrowick::ui
