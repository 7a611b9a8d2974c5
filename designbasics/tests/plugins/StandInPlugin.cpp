// A stand-in for one of the suite's placement and routing plug-ins, built
// once per plug-in (STANDIN_DUNSMERE, STANDIN_VELBROOK, STANDIN_OSKERBY) for
// the bridge tests. Every entry writes one line to the file that
// STANDIN_PLUGIN_LOG names: the plug-in, the entry and its values in order
// as signed decimals; loading and unloading write "load" and "unload".
// Entries with a result answer STANDIN_PLUGIN_RESULT (1 when unset).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

void Record(const char* entry, std::initializer_list<std::intptr_t> values) {
    const char* path = std::getenv("STANDIN_PLUGIN_LOG");
    if (!path) return;
    std::FILE* file = std::fopen(path, "a");
    if (!file) return;
    std::fprintf(file, "%s %s", STANDIN_NAME, entry);
    for (std::intptr_t value : values) std::fprintf(file, " %lld", static_cast<long long>(value));
    std::fputc('\n', file);
    std::fclose(file);
}

int Result() {
    const char* text = std::getenv("STANDIN_PLUGIN_RESULT");
    return text ? std::atoi(text) : 1;
}

__attribute__((constructor)) void Loaded() {
    Record("load", {});
}

__attribute__((destructor)) void Unloaded() {
    Record("unload", {});
}

} // namespace

#define STANDIN_ENTRY extern "C" __attribute__((visibility("default")))
using V = std::intptr_t;

#if defined(STANDIN_DUNSMERE)
STANDIN_ENTRY void AutoPlaceAll(V p) { Record("AutoPlaceAll", {p}); }
STANDIN_ENTRY void AutoPlaceUnplaced(V p) { Record("AutoPlaceUnplaced", {p}); }
STANDIN_ENTRY void AutoPlaceSelected(V p) { Record("AutoPlaceSelected", {p}); }
STANDIN_ENTRY void AutoPlaceSelectedOrUnplaced(V p1, V p2) { Record("AutoPlaceSelectedOrUnplaced", {p1, p2}); }
STANDIN_ENTRY void AutoPlaceSetParameters(V p) { Record("AutoPlaceSetParameters", {p}); }
#elif defined(STANDIN_VELBROOK)
STANDIN_ENTRY bool RouteAllNets(V design, V p, bool flag) {
    Record("RouteAllNets", {design, p, flag ? 1 : 0});
    return Result() != 0;
}
STANDIN_ENTRY void VelbrookRouteSelected(V p) { Record("VelbrookRouteSelected", {p}); }
STANDIN_ENTRY void VelbrookRouteBrowsed(V p) { Record("VelbrookRouteBrowsed", {p}); }
STANDIN_ENTRY void SetParameters(V p) { Record("SetParameters", {p}); }
#elif defined(STANDIN_OSKERBY)
STANDIN_ENTRY int RouteAllNets(V p) {
    Record("RouteAllNets", {p});
    return Result();
}
STANDIN_ENTRY int RouteBrowseNets(V p) {
    Record("RouteBrowseNets", {p});
    return Result();
}
STANDIN_ENTRY int RouteSelectedNets(V p, V p2, V p3) {
    Record("RouteSelectedNets", {p, p2, p3});
    return Result();
}
STANDIN_ENTRY int RouteSelectedConns(V p, V p2, V p3) {
    Record("RouteSelectedConns", {p, p2, p3});
    return Result();
}
STANDIN_ENTRY int RouteConnection(V p, V p2, V p3, V p4, V p5, V p6) {
    Record("RouteConnection", {p, p2, p3, p4, p5, p6});
    return Result();
}
STANDIN_ENTRY int RerouteSelectedConns(V p, V p2, V p3) {
    Record("RerouteSelectedConns", {p, p2, p3});
    return Result();
}
STANDIN_ENTRY int SketchRoute(V a1, V a2, V a3, V a4, V a5, V a6, V a7, V a8, V a9, V a10, V a11, V a12) {
    Record("SketchRoute", {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12});
    return Result();
}
STANDIN_ENTRY void SetParameters(V design) { Record("SetParameters", {design}); }
#endif
