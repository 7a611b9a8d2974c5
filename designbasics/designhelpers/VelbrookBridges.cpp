// The first router's bridges: only VelbrookEntrySelectedNets keeps Velbrook
// loaded; the others load it for their call and free it after.

#include "designbasics/designhelpers/PlacementRouterBridges.h"
#include "designbasics/designhelpers/PluginLibrary.h"

#include "designbasics/FenmarchStrings.h"
#include "platform/corlow/CDesign.h"
#include "platform/wistram/CAppError.h"

namespace {

constexpr const char* kVelbrook = "Velbrook.dll";

using Entry1 = void (*)(INT_PTR);

// Never freed in this file, because g_selected points into the loaded plug-in and is reused on
// later calls.
HINSTANCE g_selectedModule = nullptr;
Entry1 g_selected = nullptr;

// The entry returns nothing, so true means only that it was found and called.
bool CallOnce(const char* entry, INT_PTR p) {
    // Lives until the function returns, so the plug-in is freed only after the entry has finished,
    // and on the failure path too.
    plugin_library::OneCall library;
    Entry1 function = nullptr;
    if (!library.Load(kVelbrook, entry, function)) {
        CAppError::ReportLastError();
        return false;
    }
    function(p);
    return true;
}

} // namespace

bool VelbrookEntryAllNets(INT_PTR p, CDesign* design, bool flag) {
    // The reason has to be set before it is reported, as no loader has left an error at this
    // point.
    if (!design || !design->IsKindOf(RUNTIME_CLASS(CPcbDesign))) {
        CAppError::SetLastError(IDS_BRIDGE_NOT_BOARD_DESIGN);
        CAppError::ReportLastError();
        return false;
    }
    using Entry = bool (*)(INT_PTR, INT_PTR, bool);
    plugin_library::OneCall library;
    Entry function = nullptr;
    if (!library.Load(kVelbrook, "RouteAllNets", function)) {
        CAppError::ReportLastError();
        return false;
    }
    // The answer is the entry's own, unlike in the other bridges here, so false can also come from
    // a call that did take place.
    return function(reinterpret_cast<INT_PTR>(design), p, !flag);
}

bool VelbrookEntrySelectedNets(INT_PTR p) {
    if (!plugin_library::KeptEntryOrReport(kVelbrook, g_selectedModule, "VelbrookRouteSelected", g_selected))
        return false;
    g_selected(p);
    return true;
}

bool VelbrookEntryBrowseNets(INT_PTR p) {
    return CallOnce("VelbrookRouteBrowsed", p);
}

bool VelbrookEntrySetParams(INT_PTR p) {
    return CallOnce("SetParameters", p);
}
