#include "router/ui/SecondaryWindowFactory.h"

#include "router/ui/ClearanceBreachesWindow.h"
#include "router/ui/ColorWindow.h"
#include "router/ui/ComponentsWindow.h"
#include "router/ui/LayerVisibilityWindow.h"
#include "router/ui/NetLengthBreachesWindow.h"
#include "router/ui/NetsWindow.h"
#include "router/ui/ObjectVisibilityWindow.h"
#include "router/ui/OpenConnectionsWindow.h"
#include "router/ui/PackagesWindow.h"
#include "router/ui/PadstacksWindow.h"
#include "router/ui/RouteStubWindow.h"
#include "router/ui/SecondaryWindow.h"
#include "router/ui/SnapshotWindow.h"
#include "router/ui/UnconnectedRouteWindow.h"
#include "router/ui/ViewOptionsWindow.h"

namespace marrowick::ui {

SecondaryWindow* createSecondaryWindow(SecondaryWindowIndex index, BoardWindow& boardWindow) {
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
    default:
        return new SecondaryWindow(boardWindow, index);
    }
}

} // namespace marrowick::ui
