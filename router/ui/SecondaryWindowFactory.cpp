#include "router/ui/SecondaryWindowFactory.h"

#include "router/interaction/BoardController.h"
#include "router/ui/AdditionalSettingsWindow.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ClearanceBreachesWindow.h"
#include "router/ui/ClearanceTableWindow.h"
#include "router/ui/ColorWindow.h"
#include "router/ui/ComponentsWindow.h"
#include "router/ui/LayerVisibilityWindow.h"
#include "router/ui/ManualRouteSettingsWindow.h"
#include "router/ui/NetClassAssignmentWindow.h"
#include "router/ui/NetClassWindow.h"
#include "router/ui/NetLengthBreachesWindow.h"
#include "router/ui/NetsWindow.h"
#include "router/ui/ObjectVisibilityWindow.h"
#include "router/ui/OpenConnectionsWindow.h"
#include "router/ui/PackagesWindow.h"
#include "router/ui/PadstacksWindow.h"
#include "router/ui/RouteStubWindow.h"
#include "router/ui/RoutingJobSettingsWindow.h"
#include "router/ui/SecondaryWindow.h"
#include "router/ui/SelectionSettingsWindow.h"
#include "router/ui/SnapshotWindow.h"
#include "router/ui/UnconnectedRouteWindow.h"
#include "router/ui/ViaTypeWindow.h"
#include "router/ui/ViaWindow.h"
#include "router/ui/ViewOptionsWindow.h"

namespace marrowick::ui {

SecondaryWindow* createSecondaryWindow(SecondaryWindowIndex index, BoardWindow& boardWindow) {
    // The settings and rule windows are built from a board's layers and
    // rules; without a board they stay empty frames.
    if (boardWindow.controller().getBoard() == nullptr) return new SecondaryWindow(boardWindow, index);
    switch (index) {
    // Each window built gets its case here.
    case SecondaryWindowIndex::COLOUR: return new ColorWindow(boardWindow);
    case SecondaryWindowIndex::OBJECT_VISIBILITY: return new ObjectVisibilityWindow(boardWindow);
    case SecondaryWindowIndex::LAYER_VISIBILITY: return new LayerVisibilityWindow(boardWindow);
    case SecondaryWindowIndex::VIEW_OPTIONS: return new ViewOptionsWindow(boardWindow);
    case SecondaryWindowIndex::SNAPSHOT: return new SnapshotWindow(boardWindow);
    case SecondaryWindowIndex::PADSTACKS: return new PadstacksWindow(boardWindow);
    case SecondaryWindowIndex::PACKAGES: return new PackagesWindow(boardWindow);
    case SecondaryWindowIndex::COMPONENTS: return new ComponentsWindow(boardWindow);
    case SecondaryWindowIndex::OPEN_CONNECTIONS: return new OpenConnectionsWindow(boardWindow);
    case SecondaryWindowIndex::CLEARANCE_BREACHES: return new ClearanceBreachesWindow(boardWindow);
    case SecondaryWindowIndex::NETS: return new NetsWindow(boardWindow);
    case SecondaryWindowIndex::NET_LENGTH_BREACHES: return new NetLengthBreachesWindow(boardWindow);
    case SecondaryWindowIndex::UNCONNECTED_ROUTES: return new UnconnectedRouteWindow(boardWindow);
    case SecondaryWindowIndex::ROUTE_STUBS: return new RouteStubWindow(boardWindow);
    case SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS:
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
