// Making the components of the placement records, with their pins, keepouts
// and body outlines, once the library and the nets exist.

#include "router/designfile/ComponentScope.h"

#include "router/board/ClearanceTable.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/ReadTarget.h"

namespace marrowick::designfile {

namespace {

// The board nets of one pin, in the key order of the net list.
std::vector<std::int32_t> pinNets(const std::string& componentName, const std::string& pinName,
                                  DesignBuildContext& context, long line) {
    // A net missing from the board is reported and skipped and the others are kept, so an empty
    // result means the pin has no usable net. The order matters to placeComponent, which takes the
    // net class of the pin from the first entry.
    std::vector<std::int32_t> nets;
    for (const NetKey& key : context.records.netList.pinTable.netsOfPin(componentName, pinName)) {
        const auto found = context.nets.find({key.name, key.subnet});
        if (found == context.nets.end() || !found->second) {
            context.report(line, "net '" + key.name + "' of pin " + componentName + "-" + pinName +
                                     " is not on the board");
            continue;
        }
        nets.push_back(found->second->netNumber());
    }
    return nets;
}

// The class the place entry names for this keepout, or else the rule book's default for areas. An
// index of 0 or less also falls back to the default, so an entry can't put a keepout into class 0.
int keepoutClearanceClass(const std::map<std::string, ClearanceClassEntry>& entries, const std::string& name,
                          board::RuleBook& rules) {
    const auto entry = entries.find(name);
    if (entry != entries.end()) {
        const int index = rules.clearanceTable().classIndex(entry->second.clearanceClassName);
        if (index > 0) return index;
    }
    return rules.defaultItemClearanceClass(board::ItemTypeRule::AREA);
}

// Makes one item for an outline with a layer of its own, and one per signal layer for an outline
// with a negative layer. The entries map must be the one of the same kind, since classes are
// matched by outline name alone.
void placeKeepouts(KeepoutKind kind, const std::vector<PackageOutline>& outlines,
                   const std::map<std::string, ClearanceClassEntry>& entries, const ComponentPlace& place,
                   ItemLockLevel lock, DesignBuildContext& context, long line) {
    const board::LayerStructure& layers = *context.layers;
    const int layerCount = layers.layerCount();
    for (const PackageOutline& outline : outlines) {
        int layer = outline.layer;
        if (layer >= layerCount) {
            context.report(line, std::string(describe(kind)) + " '" + outline.name +
                                     "' lies on a layer the board lacks: it is left out");
            continue;
        }
        // On a board of 4 layers, layer 0 becomes 3 and layer 1 becomes 2. The range check has to
        // come first: layer 5 would turn into -2 here and then be taken for an outline on every
        // signal layer.
        if (layer >= 0 && place.sideChanged) layer = layerCount - 1 - layer;
        const int clearanceClass = keepoutClearanceClass(entries, outline.name, *context.rules);
        if (layer >= 0) {
            context.target.createComponentKeepout(kind, outline.area, layer, place, clearanceClass, outline.name, lock);
            continue;
        }
        // A negative layer is not mirrored, because this loop covers the signal layers of both
        // sides anyway.
        for (int signal = 0; signal < layerCount; ++signal) {
            if (!layers.layer(signal).isSignal) continue;
            context.target.createComponentKeepout(kind, outline.area, signal, place, clearanceClass, outline.name,
                                                  lock);
        }
    }
}

} // namespace

// Needs the nets, rules, layers and padstacks in the context to be complete, since placeComponent
// reads them all. It fills componentsByName as it goes.
void ComponentScope::placeComponents(DesignBuildContext& context) {
    // Never cleared here: the structure may have asked for it as well.
    if (context.records.placementFlag) context.target.setPlacementFlag(true);
    // Null means the library was not built. The placement flag has been passed on by then, as it
    // does not depend on the library.
    if (!context.packages) return;
    for (const ComponentPlacementList& list : context.records.placementLists) {
        // Looked up once per list: the library is searched by walking it.
        const PackagePtr front = context.packages->find(list.packageName, true);
        const PackagePtr back = context.packages->find(list.packageName, false);
        for (const ComponentPlacement& placement : list.placements) {
            placeComponent(placement, list.packageName, front, back, context);
        }
    }
}

// The component is made first because its pins, keepouts and outline are created under its number.
// An early return therefore leaves what was made up to that point on the board.
void ComponentScope::placeComponent(const ComponentPlacement& placement, const std::string& packageName,
                                    PackagePtr front, PackagePtr back, DesignBuildContext& context) {
    // A package given for one side only serves both: most files give no side.
    if (!front) front = back;
    if (!back) back = front;
    // After the two substitutions front is null only if both sides are, so this one check covers
    // back as well.
    if (!front) {
        context.report(placement.line, "component '" + placement.name + "' names package '" + packageName +
                                           "', which the library lacks: it is left out");
        return;
    }
    ComponentCreation creation;
    creation.name = placement.name;
    // Without coordinates the location stays empty: the component is still made, but gets no pins,
    // keepouts or outline below.
    if (placement.coordinates) {
        creation.location = FileCoordinates::round(FileCoordinates::toBoardPoint(
            context.coordinateMap, (*placement.coordinates)[0], (*placement.coordinates)[1]));
    }
    creation.rotation = placement.rotation;
    creation.onFront = placement.onFront;
    creation.packageFront = front;
    creation.packageBack = back;
    creation.positionFixed = placement.positionFixed;
    const int number = context.target.addComponent(creation);
    // Numbers start at 1; with 0 or less there is no component that items could belong to, and the
    // name is not recorded.
    if (number <= 0) return;
    const PackagePtr& package = placement.onFront ? front : back;
    // Recorded before the location check, so that a component without a place is found by name
    // too. A second component of the same name does not replace the first.
    context.componentsByName.try_emplace(placement.name, DesignBuildContext::PlacedComponent{number, package});
    if (!creation.location) return;

    const ItemLockLevel lock = placement.positionFixed ? ItemLockLevel::SYSTEM_LOCKED : ItemLockLevel::NOT_LOCKED;
    board::RuleBook& rules = *context.rules;
    const board::ClearanceTable& clearances = rules.clearanceTable();
    for (int i = 0; i < package->pinCount(); ++i) {
        const PackagePin& pin = package->pins()[static_cast<std::size_t>(i)];
        const PadstackPtr padstack = context.padstacks->get(pin.padstackNumber);
        // The pins made before this one stay, while the later pins, the keepouts and the outline
        // are not reached.
        if (!padstack) {
            context.report(placement.line, "pin '" + pin.name + "' of component '" + placement.name +
                                               "' has no padstack: the rest of the component is left out");
            return;
        }
        std::vector<std::int32_t> nets = pinNets(placement.name, pin.name, context, placement.line);
        board::NetClassPtr netClass;
        // Only the first net decides the class of a pin with several nets. A pin without nets, or
        // whose net has no class, takes the default net class.
        if (!nets.empty()) {
            if (const board::Net* net = rules.netTable().getNet(nets.front())) netClass = net->getNetClass();
        }
        if (!netClass) netClass = rules.defaultNetClass();
        int clearanceClass = -1;
        const auto entry = placement.pinClearances.find(pin.name);
        if (entry != placement.pinClearances.end()) clearanceClass = clearances.classIndex(entry->second.clearanceClassName);
        // Only a negative index falls back here, so an entry may give a pin class 0, unlike for
        // keepouts.
        if (clearanceClass < 0) {
            // A padstack from layer 0 to layer 3 makes a through pin, one from layer 0 to layer 0
            // a surface pin; the net class holds a clearance class for each.
            const board::ItemTypeRule rule = padstack->firstLayer() != padstack->lastLayer()
                                                 ? board::ItemTypeRule::THROUGH_PIN
                                                 : board::ItemTypeRule::SURFACE_PIN;
            clearanceClass = netClass->itemClearanceClasses().get(rule);
        }
        // The index i ties the item to its package pin; writing finds the clearance class again by
        // this index. The nets are moved away, so they must not be read after this call.
        context.target.createPin(number, i, std::move(nets), clearanceClass, lock);
    }

    // The last value is sideChanged: true on the back, which makes placeKeepouts mirror the
    // layers. The location is set here because of the return above.
    const ComponentPlace place{number, *creation.location, placement.rotation, !placement.onFront};
    placeKeepouts(KeepoutKind::KEEPOUT, package->keepouts(), placement.keepoutClearances, place, lock, context,
                  placement.line);
    placeKeepouts(KeepoutKind::VIA_KEEPOUT, package->viaKeepouts(), placement.viaKeepoutClearances, place, lock,
                  context, placement.line);
    placeKeepouts(KeepoutKind::PLACEMENT_KEEPOUT, package->placementKeepouts(), placement.placementKeepoutClearances,
                  place, lock, context, placement.line);
    if (package->outline()) {
        for (const geometry::ShapePtr& shape : *package->outline()) {
            context.target.createComponentOutline(shape, place, lock);
        }
    }
}

} // namespace marrowick::designfile
