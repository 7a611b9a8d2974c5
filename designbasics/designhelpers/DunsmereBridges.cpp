// The placer's bridges: Dunsmere stays loaded once loaded.

#include "designbasics/designhelpers/PlacementRouterBridges.h"
#include "designbasics/designhelpers/PluginLibrary.h"


namespace {

constexpr const char* kDunsmere = "Dunsmere.dll";

// One module handle serves all five entries, so whichever bridge is called first loads the library
// for the others.
HINSTANCE g_module = nullptr;

using Entry1 = void (*)(INT_PTR);
using Entry2 = void (*)(INT_PTR, INT_PTR);

// True means that the entry was called, not that placing succeeded, as the entries return nothing.
// The function pointer is passed by reference so that a looked-up address is kept.
template <typename Function, typename... Args>
bool CallKept(const char* entry, Function& function, Args... args) {
    if (!plugin_library::KeptEntryOrReport(kDunsmere, g_module, entry, function)) return false;
    function(args...);
    return true;
}

// Each entry has its own pointer, whose type also fixes the arguments CallKept may pass.
Entry1 g_all = nullptr;
Entry1 g_unplaced = nullptr;
Entry1 g_selected = nullptr;
Entry2 g_selectedOrUnplaced = nullptr;
Entry1 g_setParameters = nullptr;

} // namespace

bool DunsmereEntryAll(INT_PTR p) {
    return CallKept("AutoPlaceAll", g_all, p);
}

bool DunsmereEntryUnplaced(INT_PTR p) {
    return CallKept("AutoPlaceUnplaced", g_unplaced, p);
}

bool DunsmereEntrySelected(INT_PTR p) {
    return CallKept("AutoPlaceSelected", g_selected, p);
}

bool DunsmereSelectedOrUnplaced(INT_PTR p1, INT_PTR p2) {
    return CallKept("AutoPlaceSelectedOrUnplaced", g_selectedOrUnplaced, p1, p2);
}

bool DunsmereEntrySetParams(INT_PTR p) {
    return CallKept("AutoPlaceSetParameters", g_setParameters, p);
}
