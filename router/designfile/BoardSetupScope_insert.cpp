// The items of the structure scopes: keepouts, planes and the planes of
// power layers. They are planned before the board is created, so that an
// item that fails the read leaves no board behind, and made once it exists.

#include "router/designfile/BoardSetupScope.h"

#include "router/board/RuleBook.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/ReadTarget.h"
#include "router/geometry/AxisBox.h"

#include <algorithm>

namespace marrowick::designfile {

namespace {

// The clearance class an area names, else the default class of areas.
int areaClearanceClass(const NamedShape& source, DesignBuildContext& context) {
    board::RuleBook& rules = *context.rules;
    if (!source.clearanceClass) return rules.defaultItemClearanceClass(board::ItemTypeRule::AREA);
    const int index = rules.clearanceTable().classIndex(*source.clearanceClass);
    if (index >= 0) return index;
    context.report(source.line, "clearance class '" + *source.clearanceClass +
                                    "' not found: a class of the rules expected; no clearance class is used");
    return board::RuleBook::noClearanceClass();
}

// The board net of a plane, made when the nets do not have it yet. Every
// net of the new rule book is made through the context's table.
const board::Net* planeNet(const std::string& name, DesignBuildContext& context) {
    // The map entry is reserved with null and filled only when the name is new, so a net that
    // several planes or layers name is added to the rules once. If addNet yields null, that null
    // stays in the table and later calls return it again, which is why callers test the result.
    const auto [entry, added] = context.nets.try_emplace({name, 1}, nullptr);
    if (added) {
        entry->second = context.rules->netTable().addNet(name, 1, context.fileLayers.isPowerLayerName(name), true);
    }
    return entry->second;
}

// Why an area read from the file gives no board area; empty when it does.
std::string areaProblem(const NamedShape& source, const geometry::AreaPtr& area) {
    // The null test has to come first, because the next check dereferences the area. A dimension
    // below 2 means a point or a line.
    if (!area) return "its outer shape has no board form: rect, circle, polygon or path expected";
    if (area->dimension() < 2) return "it encloses nothing: an outline around an area expected";
    return {};
}

// Shared by insertPlane and addPowerLayerPlanes. It only appends a record to the plan; the board
// is not touched until finishBoard. The kind and the name stay unset, since finishBoard does not
// read them for copper.
void planCopperArea(const geometry::AreaPtr& area, int layer, const board::Net& net, int clearanceClass,
                    DesignBuildContext& context) {
    DesignBuildContext::PlannedArea copper;
    copper.copper = true;
    copper.area = area;
    copper.layer = layer;
    copper.clearanceClass = clearanceClass;
    copper.nets = {net.netNumber()};
    copper.lock = ItemLockLevel::SYSTEM_LOCKED;
    // Planes block nothing while the rules say copper areas are no
    // obstacles; the user can switch that.
    copper.obstacle = context.rules->copperAreasAreObstacles();
    context.plannedAreas.push_back(std::move(copper));
}

} // namespace

// Runs before the board exists and fills context.plannedAreas in the order keepouts, planes, power
// layers. False ends the read and comes only from a keepout on all layers or a plane without a
// valid board layer; other unusable items are reported and left out. At least one structure record
// must exist, since the first one is used without a check.
bool BoardSetupScope::planItems(DesignBuildContext& context) {
    const DesignRecords& records = context.records;
    // With diagnostics on, plain keepouts can be edited.
    const ItemLockLevel keepoutLock = context.diagnosticsLevel == board::DiagnosticsLevel::QUIET
                                          ? ItemLockLevel::SYSTEM_LOCKED
                                          : ItemLockLevel::USER_LOCKED;
    for (const StructureData& data : records.structures) {
        for (KeepoutKind kind : KEEPOUT_KINDS) {
            // Only the plain kind follows the diagnostics level; the other kinds stay system
            // locked.
            const ItemLockLevel lock = kind == KeepoutKind::KEEPOUT ? keepoutLock : ItemLockLevel::SYSTEM_LOCKED;
            // The keepout lists are indexed by the ordinal of their kind, so each entry of
            // KEEPOUT_KINDS needs its own slot in the array.
            for (const NamedShape& area : data.keepouts[static_cast<std::size_t>(ordinal(kind))]) {
                if (!insertKeepout(lock, kind, context, area)) return false;
            }
        }
    }
    for (const PlaneRecord& plane : records.planes) {
        if (!insertPlane(plane, context)) return false;
    }
    // This has to follow the planes, because a power layer gets a plane of its own only if no
    // copper is planned on it yet.
    addPowerLayerPlanes(records.structures.front(), context);
    return true;
}

// Second half of the work, to be called after planItems and once the target has a board. Items are
// made in the order they were planned.
bool BoardSetupScope::finishBoard(DesignBuildContext& context) {
    const DesignRecords& records = context.records;
    ReadTarget& target = context.target;
    if (!target.hasBoard()) {
        context.report(records.structures.front().line, "the items of the structure have no board");
        return false;
    }
    // One structure with the flag is enough; a structure without it does not clear what another
    // one set.
    for (const StructureData& data : records.structures) {
        if (data.placementFlag) target.setPlacementFlag(true);
    }
    for (const DesignBuildContext::PlannedArea& planned : context.plannedAreas) {
        if (!planned.copper) {
            target.createKeepout(planned.kind, planned.area, planned.layer, planned.clearanceClass, planned.name,
                                 planned.lock);
            continue;
        }
        // Only a positive handle counts as copper that was made. For zero or less the area is
        // neither marked as a plane nor added to context.copperAreas, so that list holds usable
        // handles only.
        const int handle = target.createCopperArea(planned.area, planned.layer, planned.nets, planned.clearanceClass,
                                                   planned.lock, planned.obstacle);
        // Planned copper comes from the structure: planes and power layers.
        if (handle > 0) target.markPlane(handle);
        if (handle > 0) context.copperAreas.push_back({handle, planned.layer, planned.area, planned.nets, planned.lock});
    }
    target.setManualTraceHalfWidths();
    // Without settings in the file the target keeps the ones it has.
    if (records.routerSettings) target.setRoutingJobSettings(*records.routerSettings);
    return true;
}

// Returns false only for a keepout on all layers, which ends the read. An area without usable
// shape or on an unknown layer is reported and left out, and reading goes on. The shape is tested
// before the layer, so an unusable area never reaches the layer check.
bool BoardSetupScope::insertKeepout(ItemLockLevel lock, KeepoutKind kind, DesignBuildContext& context,
                                    const NamedShape& source) {
    if (source.shapes.empty()) return true;
    const geometry::AreaPtr area = FileShape::toBoardArea(context.coordinateMap, source.shapes);
    if (const std::string problem = areaProblem(source, area); !problem.empty()) {
        context.report(source.line, std::string(describe(kind)) + " is left out: " + problem);
        return true;
    }
    // The layer of the first shape stands for the whole area; the layers of further shapes are not
    // looked at.
    const FileLayer& layer = source.shapes.front()->layer();
    if (layer.isSignalLayers()) {
        // One record is planned for each signal layer, all sharing the same area object. On a
        // board of four layers where 1 and 2 are power layers, the keepout is planned on 0 and 3.
        for (int i = 0; i < context.layers->layerCount(); ++i) {
            if (context.layers->layer(i).isSignal) insertKeepoutOnLayer(lock, kind, source, i, area, context);
        }
    } else if (layer.isAllLayers()) {
        context.report(source.line, std::string(describe(kind)) + " on all layers: a layer name or 'signal' expected");
        return false;
    } else if (const int index = context.fileLayers.boardLayerOf(layer);
               index >= 0 && index < context.layers->layerCount()) {
        insertKeepoutOnLayer(lock, kind, source, index, area, context);
    } else {
        context.report(source.line, std::string(describe(kind)) + " on layer '" + layer.name +
                                        "' is left out: a layer of the board expected");
    }
    return true;
}

// Expects a layer index already checked against the board. The copper flag is not set here, so it
// has to be false by default: finishBoard tells keepouts from copper by that flag alone.
void BoardSetupScope::insertKeepoutOnLayer(ItemLockLevel lock, KeepoutKind kind, const NamedShape& source, int layer,
                                           const geometry::AreaPtr& area, DesignBuildContext& context) {
    DesignBuildContext::PlannedArea keepout;
    keepout.kind = kind;
    keepout.area = area;
    keepout.layer = layer;
    keepout.clearanceClass = areaClearanceClass(source, context);
    keepout.name = source.name;
    keepout.lock = lock;
    context.plannedAreas.push_back(std::move(keepout));
}

// Unlike a keepout, a plane without a valid board layer ends the read, and this is tested before
// its shape. A plane with an unusable area or without a net is only left out.
bool BoardSetupScope::insertPlane(const PlaneRecord& plane, DesignBuildContext& context) {
    const NamedShape& source = plane.area;
    if (source.shapes.empty()) return true;
    const FileLayer& layer = source.shapes.front()->layer();
    const int layerIndex = context.fileLayers.boardLayerOf(layer);
    if (layerIndex < 0 || layerIndex >= context.layers->layerCount()) {
        context.report(source.line, "plane of net '" + plane.netName + "' on '" + layer.name +
                                        "': the name of one board layer expected");
        return false;
    }
    const geometry::AreaPtr area = FileShape::toBoardArea(context.coordinateMap, source.shapes);
    if (const std::string problem = areaProblem(source, area); !problem.empty()) {
        context.report(source.line, "plane of net '" + plane.netName + "' is left out: " + problem);
        return true;
    }
    const int clearanceClass = areaClearanceClass(source, context);
    // The net is asked for only after the layer and area have passed, because planeNet may add it
    // to the rules. A plane left out for its shape thus leaves no new net behind.
    const board::Net* net = planeNet(plane.netName, context);
    if (!net) {
        context.report(source.line, "plane is left out: net '" + plane.netName + "' not found");
        return true;
    }
    planCopperArea(area, layerIndex, *net, clearanceClass, context);
    return true;
}

// Gives a plane over the whole board box to each power layer that names a net and has no planned
// copper. If layer 1 is a power layer and a plane was read for it, it is skipped; if layer 2 has
// none, it gets the box with the first net it names.
void BoardSetupScope::addPowerLayerPlanes(const StructureData& data, DesignBuildContext& context) {
    for (const FileLayerPtr& layer : data.layers) {
        if (layer->isSignal || layer->names.empty()) continue;
        // The search covers the whole plan, including planes this loop has just added, so two
        // layer records with the same index yield one plane.
        const bool hasCopper =
            std::any_of(context.plannedAreas.begin(), context.plannedAreas.end(),
                        [&](const DesignBuildContext::PlannedArea& planned) {
                            return planned.copper && planned.layer == layer->index;
                        });
        if (hasCopper) continue;
        const std::string& netName = layer->names.front();
        const board::Net* net = planeNet(netName, context);
        if (!net) {
            context.report(data.line, "power layer '" + layer->name + "' gets no plane: net '" + netName +
                                          "' not found");
            continue;
        }
        // The plan gets its own copy of the board box, which must be known by now. These planes
        // have no entry in the file that could name a clearance class, so the default class of
        // areas applies.
        planCopperArea(std::make_shared<const geometry::AxisBox>(context.boardBox), layer->index, *net,
                       context.rules->defaultItemClearanceClass(board::ItemTypeRule::AREA), context);
    }
}

} // namespace marrowick::designfile
