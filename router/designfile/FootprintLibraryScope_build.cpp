// The board's library from the records of the library scopes.

#include "router/designfile/FootprintLibraryScope.h"

#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/ReadTarget.h"
#include "router/designfile/records/CaseInsensitive.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/SimplePolygonShape.h"

#include <map>

namespace marrowick::designfile {

namespace {

// The board layer of a file layer: -1 for the two layer words, -2 (after a
// message) for a name the board lacks.
int boardLayer(const FileLayer& layer, const FileLayerStructure& layers, long line,
               const FootprintLibraryScope::Reporter& report) {
    // Both words end in the same -1, so the difference between them is gone from here on:
    // buildPadstack gives such a pad to every layer, and a keepout keeps the -1 as its layer.
    if (layer.isAllLayers() || layer.isSignalLayers()) return -1;
    const int index = layers.indexOf(layer.name);
    if (index < 0) report(line, "layer '" + layer.name + "' is not a layer of the board");
    // A failed lookup must become -2, since a -1 passed on would turn an unknown layer name into a
    // shape on every layer.
    return index < 0 ? -2 : index;
}

// Names that differ only in case are one key: with "VIA1" in the map, a lookup of "Via1" finds it.
// The order has to treat case as Padstacks::find does, or pins and vias could resolve the same
// name differently.
struct IgnoringCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CaseInsensitive::compare(a, b) < 0; }
};
// The padstacks by name, the first of a name as Padstacks::find has it: a
// package pin looks its padstack up without walking the library.
using PadstackIndex = std::map<std::string, PadstackPtr, IgnoringCase>;

// The returned function holds a reference to the context, so it must not be kept longer than the
// context lives.
FootprintLibraryScope::Reporter reporter(DesignBuildContext& context) {
    return [&context](long line, std::string_view text) { context.report(line, text); };
}

// An entry without a single shape gives no result, which ends the whole build. A keepout without
// area or on an unknown layer is only reported and left out, so an empty list is still a success.
std::optional<std::vector<PackageOutline>> buildKeepouts(const std::vector<NamedShape>& shapes,
                                                         const std::string& packageName, DesignBuildContext& context) {
    std::vector<PackageOutline> outlines;
    for (const NamedShape& shape : shapes) {
        if (shape.shapes.empty()) {
            context.report(shape.line, "a keepout of package '" + packageName + "' has no shape");
            return std::nullopt;
        }
        geometry::AreaPtr area = FileShape::toBoardAreaRelative(context.coordinateMap, shape.shapes);
        if (!area) {
            context.report(shape.line, "a keepout of package '" + packageName + "' has no area: it is left out");
            continue;
        }
        // The first shape alone decides the layer. Taking the front is valid because an entry
        // without shapes has returned above.
        const int layer = boardLayer(shape.shapes.front()->layer(), context.fileLayers, shape.line, reporter(context));
        if (layer == -2) continue;
        outlines.emplace_back(shape.name.value_or(std::string()), std::move(area), layer);
    }
    return outlines;
}

// The package is added as the last step, after its pins, outline and keepouts are made, so a
// failure on the way leaves no half-built package in the collection.
bool buildPackage(const PackageRecord& source, Packages& packages, const PadstackIndex& padstacks,
                  DesignBuildContext& context) {
    std::vector<PackagePin> pins;
    pins.reserve(source.pinRecords.size());
    for (const PackagePinRecord& record : source.pinRecords) {
        const auto found = padstacks.find(record.padstackName);
        const PadstackPtr padstack = found == padstacks.end() ? nullptr : found->second;
        if (!padstack) {
            context.report(record.line, "pin '" + record.pinName + "' of package '" + source.name +
                                            "' names padstack '" + record.padstackName +
                                            "', which the library lacks");
            return false;
        }
        // Each coordinate is converted to board units first and rounded after that, because the
        // position holds whole units.
        const geometry::IntegerVector position(
            FileCoordinates::round(FileCoordinates::toBoardDistance(context.coordinateMap, record.coordinates[0])),
            FileCoordinates::round(FileCoordinates::toBoardDistance(context.coordinateMap, record.coordinates[1])));
        // The pin keeps the padstack's number, not its name, so a package has meaning only
        // together with the padstack collection that gave the number.
        pins.emplace_back(record.pinName, padstack->number(), position, record.rotation);
    }
    std::vector<geometry::ShapePtr> outline;
    for (const FileShapePtr& shape : source.outlineShapes) {
        geometry::ShapePtr boardShape = shape->toBoardShapeRelative(context.coordinateMap);
        if (!boardShape) {
            context.report(source.line, "an outline shape of package '" + source.name +
                                            "' has no board form: it is left out");
            continue;
        }
        outline.push_back(std::move(boardShape));
    }
    // The naming below changes the keepout lists, and the source record is const, so it works on a
    // copy.
    PackageRecord record = source;
    // Names are given before unusable keepouts are dropped and so count places in the record: of
    // three unnamed keepouts whose second has no area, keepout_1 and keepout_3 remain. Each kind
    // is numbered by itself.
    FootprintLibraryScope::nameUnnamedShapes(record.keepoutShapes, FootprintLibraryScope::KEEPOUT_PREFIX);
    FootprintLibraryScope::nameUnnamedShapes(record.viaKeepoutShapes, FootprintLibraryScope::VIA_KEEPOUT_PREFIX);
    FootprintLibraryScope::nameUnnamedShapes(record.placementKeepoutShapes,
                                             FootprintLibraryScope::PLACEMENT_KEEPOUT_PREFIX);
    std::optional<std::vector<PackageOutline>> keepouts = buildKeepouts(record.keepoutShapes, record.name, context);
    std::optional<std::vector<PackageOutline>> viaKeepouts =
        buildKeepouts(record.viaKeepoutShapes, record.name, context);
    std::optional<std::vector<PackageOutline>> placementKeepouts =
        buildKeepouts(record.placementKeepoutShapes, record.name, context);
    // The check waits until all three lists are made, so the messages of the later kinds come out
    // even when an earlier list has failed.
    if (!keepouts || !viaKeepouts || !placementKeepouts) return false;
    packages.add(record.name, std::move(pins), std::move(outline), std::move(*keepouts), std::move(*viaKeepouts),
                 std::move(*placementKeepouts), record.isFront);
    return true;
}

} // namespace

bool FootprintLibraryScope::buildPadstack(const PadstackRecord& record, Padstacks& padstacks,
                                          const FileLayerStructure& layers, const FileCoordinateMap& map,
                                          const Reporter& report) {
    // The first entry of a name holds; the file may repeat it in another case.
    if (padstacks.find(record.name)) return true;
    if (record.shapes.empty()) report(record.line, "padstack '" + record.name + "' has no shape: it has no pad on any layer");
    const int layerCount = padstacks.layerCount();
    // One slot for each layer of the collection; a slot left null means no pad on that layer.
    std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(layerCount));
    for (const FileShapePtr& fileShape : record.shapes) {
        const int layer = boardLayer(fileShape->layer(), layers, record.line, report);
        if (layer == -2) return false;
        geometry::ConvexOutlinePtr pad = padShape(fileShape->toBoardShapeRelative(map), record.name, record.line, report);
        if (!pad) continue;
        // Later shapes overwrite earlier ones. On four layers, a shape for all layers followed by
        // one for layer 0 leaves the special pad in slot 0 and the common one in slots 1 to 3; in
        // the opposite order the common pad fills all four. The slots share one pad object.
        if (layer < 0) {
            for (geometry::ConvexOutlinePtr& slot : shapes) slot = pad;
        } else if (layer < layerCount) {
            shapes[static_cast<std::size_t>(layer)] = std::move(pad);
        }
    }
    padstacks.add(record.name, std::move(shapes), record.attachAllowed, record.layersFixed);
    return true;
}

// A shape that is convex already is taken as it is. Otherwise the convex form of a simple polygon
// is tried, then the first piece of a convex division. The result may be null, and buildPadstack
// then skips the pad without failing.
geometry::ConvexOutlinePtr FootprintLibraryScope::padShape(const geometry::ShapePtr& shape,
                                                           std::string_view padstackName, long line,
                                                           const Reporter& report) {
    if (!shape) {
        report(line, "a pad shape of padstack '" + std::string(padstackName) + "' has no board form");
        return nullptr;
    }
    geometry::ConvexOutlinePtr convex = std::dynamic_pointer_cast<const geometry::ConvexOutline>(shape);
    if (!convex) {
        std::optional<geometry::ConvexPolygonShapePtr> form;
        if (const auto* polygon = dynamic_cast<const geometry::SimplePolygonShape*>(shape.get())) {
            form = polygon->convexForm();
        }
        // Two checks are needed: the optional may hold no value, and the pointer inside it may
        // still be null. Both lead to the division into pieces.
        if (form && *form) {
            convex = (*form)->simplify();
        } else {
            const std::vector<geometry::ConvexPolygonShapePtr> pieces = shape->convexPieces();
            if (pieces.size() != 1) {
                report(line, "a pad shape of padstack '" + std::string(padstackName) +
                                         "' is not convex: its first convex piece is taken");
            }
            if (pieces.empty()) return nullptr;
            convex = pieces.front()->simplify();
        }
    }
    // A point or a line has a dimension below 2. It is enlarged by 1.0 and measured again, so what
    // is returned either has area or is null.
    if (convex && convex->dimension() < 2) {
        report(line, "a pad shape of padstack '" + std::string(padstackName) +
                                 "' has no area: it is enlarged by one unit");
        convex = convex->enlarge(1.0);
        if (convex && convex->dimension() < 2) return nullptr;
    }
    return convex;
}

// Padstacks come first because vias and package pins refer to them. The context and the read
// target receive the library only at the end, so a false return leaves both without a new one.
bool FootprintLibraryScope::build(DesignBuildContext& context) {
    const DesignRecords& records = context.records;
    auto padstacks = std::make_shared<Padstacks>(context.layers);
    for (const PadstackRecord& record : records.padstacks) {
        if (!buildPadstack(record, *padstacks, context.fileLayers, context.coordinateMap, reporter(context))) {
            return false;
        }
    }
    // No value means the records have no via list at all. A list in which no name is found is
    // still handed on, as an empty one.
    std::optional<std::vector<PadstackPtr>> viaPadstacks;
    if (records.viaNames) {
        viaPadstacks.emplace();
        for (const std::string& name : *records.viaNames) {
            if (PadstackPtr padstack = padstacks->find(name)) {
                viaPadstacks->push_back(std::move(padstack));
            } else {
                context.report(0, "via padstack '" + name + "' is not in the library: it is left out");
            }
        }
    }
    PadstackIndex index;
    // The index can only be filled once all padstacks are in. try_emplace leaves an existing key
    // alone, which keeps the first padstack of a name.
    for (const PadstackPtr& padstack : padstacks->all()) index.try_emplace(padstack->name(), padstack);
    auto packages = std::make_shared<Packages>(padstacks);
    for (const PackageRecord& record : records.packages) {
        if (!buildPackage(record, *packages, index, context)) return false;
    }
    // The context takes its copies before the pointers are moved into the call below; after the
    // move the local ones are empty.
    context.padstacks = padstacks;
    context.packages = packages;
    context.target.installLibrary(std::move(padstacks), std::move(packages), std::move(viaPadstacks));
    return true;
}

} // namespace marrowick::designfile
