// The second router's bridges: Oskerby stays loaded once loaded. The
// routing bridges take the design only to check it.

#include "designbasics/designhelpers/PlacementRouterBridges.h"
#include "designbasics/designhelpers/PluginLibrary.h"

#include "designbasics/FenmarchStrings.h"
#include "platform/corlow/CDesign.h"
#include "platform/wistram/CAppError.h"

namespace {

constexpr const char* kOskerby = "Oskerby.dll";

// Shared by the routing entries and SetParameters, so the library is loaded once for all of them.
HINSTANCE g_module = nullptr;

// Checks the design, loads the entry and calls it; 0 when either fails.
template <typename Function, typename... Args>
int Route(CObject* design, const char* entry, Function& function, Args... args) {
    // The check comes before the load, so an unsuitable design does not bring the plug-in in.
    // OskerbyIsValidDesign just records the error; showing it is up to the caller.
    if (!OskerbyIsValidDesign(design)) {
        CAppError::ReportLastError();
        return 0;
    }
    // The entry's own result is passed on unchanged, so a 0 returned by the plug-in cannot be told
    // from a failure to check or load.
    return plugin_library::KeptEntryOrReport(kOskerby, g_module, entry, function) ? function(args...) : 0;
}

using Entry1 = int (*)(INT_PTR);
using Entry3 = int (*)(INT_PTR, INT_PTR, INT_PTR);
using Entry6 = int (*)(INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR);
using Entry12 = int (*)(INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR,
                        INT_PTR, INT_PTR);
using SetParameters = void (*)(INT_PTR);

// The pointers are filled in through the reference that Route takes, one per entry. Their types
// must match the plug-in's signatures, as a lookup by name checks no arguments.
Entry1 g_allNets = nullptr;
Entry1 g_browseNets = nullptr;
Entry3 g_selectedNets = nullptr;
Entry3 g_selectedConns = nullptr;
Entry6 g_connection = nullptr;
Entry3 g_rerouteSelectedConns = nullptr;
Entry12 g_sketchRoute = nullptr;
SetParameters g_setParameters = nullptr;

} // namespace

// A null object fails like one of the wrong class and leaves the same last error.
bool OskerbyIsValidDesign(CObject* object) {
    if (object && (object->IsKindOf(RUNTIME_CLASS(CPcbDesign)) || object->IsKindOf(RUNTIME_CLASS(CScmDesign))))
        return true;
    CAppError::SetLastError(IDS_BRIDGE_NOT_PCB_OR_SCM_DESIGN);
    return false;
}

int OskerbyEntryAllNets(INT_PTR p, CObject* design) {
    return Route(design, "RouteAllNets", g_allNets, p);
}

int OskerbyEntryBrowseNets(INT_PTR p, CObject* design) {
    return Route(design, "RouteBrowseNets", g_browseNets, p);
}

int OskerbyEntrySelectedNets(INT_PTR p, CObject* design, INT_PTR p2) {
    // The entry takes three values, and this bridge fixes the third at 0.
    return Route(design, "RouteSelectedNets", g_selectedNets, p, p2, INT_PTR{0});
}

int OskerbyEntrySelectedConns(INT_PTR p, CObject* design, INT_PTR p2, INT_PTR p3) {
    return Route(design, "RouteSelectedConns", g_selectedConns, p, p2, p3);
}

int OskerbyEntryConnection(INT_PTR p, CObject* design, INT_PTR p2, INT_PTR p3, INT_PTR p4, INT_PTR p5, INT_PTR p6) {
    return Route(design, "RouteConnection", g_connection, p, p2, p3, p4, p5, p6);
}

int OskerbyEntryRerouteSelectedConns(INT_PTR p, CObject* design, INT_PTR p2) {
    // Here the third value is fixed at 1, where the bridge for selected nets passes 0.
    return Route(design, "RerouteSelectedConns", g_rerouteSelectedConns, p, p2, INT_PTR{1});
}

// The numbering skips 2 because the design holds that place; the twelve values left are what the
// plug-in receives.
int OskerbyEntrySketchRoute(INT_PTR p1, CObject* design, INT_PTR p3, INT_PTR p4, INT_PTR p5, INT_PTR p6, INT_PTR p7,
                            INT_PTR p8, INT_PTR p9, INT_PTR p10, INT_PTR p11, INT_PTR p12, INT_PTR p13) {
    // The plug-in takes the twelfth and thirteenth values before the ninth
    // to eleventh.
    return Route(design, "SketchRoute", g_sketchRoute, p1, p3, p4, p5, p6, p7, p8, p12, p13, p9, p10, p11);
}

bool OskerbyEntrySetParams(CObject* design) {
    if (!OskerbyIsValidDesign(design)) CAppError::ReportLastError();
    if (!plugin_library::KeptEntryOrReport(kOskerby, g_module, "SetParameters", g_setParameters)) return false;
    // Unlike the routing bridges, this one hands the design itself to the plug-in, as an integer.
    // The entry returns nothing, so true means it was called.
    g_setParameters(reinterpret_cast<INT_PTR>(design));
    return true;
}
