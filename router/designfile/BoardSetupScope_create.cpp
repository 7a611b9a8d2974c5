// Board creation from the records of the first structure scope: the layer
// structure, the scale, the board box, the outline and its cut-outs, and
// the rule book.

#include "router/designfile/BoardSetupScope.h"

#include "router/board/ClearanceTable.h"
#include "router/board/DesignContext.h"
#include "router/board/RuleBook.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FilePath.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ReadTarget.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Point.h"
#include "router/geometry/PolygonalShape.h"

#include <algorithm>
#include <cmath>

namespace marrowick::designfile {

namespace {

// 2^25: board coordinates stay below a fifth of it.
constexpr double COORDINATE_LIMIT = 33554432.0;

// The scaled width is halved before rounding, so each width is rounded once and not twice.
std::int32_t halfWidthOf(const WidthRule& rule, const FileCoordinateMap& map) {
    return FileCoordinates::round(FileCoordinates::toBoardDistance(map, rule.width) / 2.0);
}

// The outline as board shapes: polygonal ones, a circle as its hull.
geometry::PolygonalShapePtr toOutlineShape(const FileShape& shape, const FileCoordinateMap& map) {
    // A null from the conversion is handed on, and both callers in createBoard test for it.
    geometry::ShapePtr converted = shape.toBoardShape(map);
    if (!converted) return nullptr;
    // The cast comes first so that a polygonal shape keeps its own form: taking the hull of a
    // concave outline would fill its notches. The result is null when the hull is not polygonal
    // either.
    if (auto polygonal = std::dynamic_pointer_cast<const geometry::PolygonalShape>(converted)) return polygonal;
    return std::dynamic_pointer_cast<const geometry::PolygonalShape>(converted->convexHull());
}

// Decides by the corners of the inner shape, after a cheap test of the two bounding boxes that
// rules out most unrelated pairs without visiting a corner.
bool liesInside(const geometry::PolygonalShape& inner, const geometry::PolygonalShape& outer) {
    if (!inner.boundingBox().isContainedIn(outer.boundingBox())) return false;
    for (const geometry::Point& corner : inner.corners()) {
        if (!outer.contains(corner)) return false;
    }
    return true;
}

} // namespace

// Fills the context step by step (layers, coordinate map, board box, outline shapes, rule book)
// and only then asks the target for the board, since later steps read what earlier ones stored. A
// failing return leaves the fields set so far in the context.
bool BoardSetupScope::createBoard(const StructureData& data, DesignBuildContext& context) {
    const DesignRecords& records = context.records;
    if (data.layers.empty()) {
        context.report(data.line, "the structure scope declares no layers: at least one layer entry expected");
        return false;
    }
    FileBox fileBox;
    // A bounding shape alone decides the extent of the board, even when outlines are present.
    // Without one, the union of the outline boxes is used.
    if (data.boundingShape) {
        fileBox = data.boundingShape->boundingBox();
    } else if (data.outlines.empty()) {
        context.report(data.line, "the structure scope has no boundary: a board outline expected");
        context.outlineUsable = false;
        return false;
    } else {
        // Starting from the first outline's box keeps the union to the outlines alone, with
        // nothing added by the initial value of fileBox.
        fileBox = data.outlines.front()->boundingBox();
        for (const FileShapePtr& outline : data.outlines) fileBox = fileBox.unionWith(outline->boundingBox());
    }

    // Tested before anything is made per layer. It also means that the count fits an int in the
    // index test below.
    if (data.layers.size() > static_cast<std::size_t>(MAX_LAYERS)) {
        context.report(data.line, "the structure scope declares " + std::to_string(data.layers.size()) +
                                      " layers: at most " + std::to_string(MAX_LAYERS) + " expected");
        return false;
    }
    std::vector<board::BoardLayer> boardLayers;
    for (const FileLayerPtr& layer : data.layers) {
        // Indices run from 0 to the layer count less one: with four layers, 3 passes and 4 ends
        // the read.
        if (layer->index < 0 || layer->index >= static_cast<int>(data.layers.size())) {
            context.report(data.line, "layer '" + layer->name + "' has no place in the layer order");
            return false;
        }
        boardLayers.push_back({layer->name, layer->isSignal});
    }
    context.layers = std::make_shared<const board::LayerStructure>(std::move(boardLayers));
    context.fileLayers = FileLayerStructure(data.layers);

    // The scale: board units per file unit, the resolution (at least 1) cut
    // by tens until the board fits well inside the coordinate range.
    std::int64_t scale = std::max(records.resolution, 1);
    // The largest distance of a box side from the origin on either axis, in board units, not the
    // size of the box. With resolution 1000 and a box from (100, -300) to (250, 50) it is 300000.
    double extent = 0.0;
    for (double coordinate : {fileBox.minX, fileBox.minY, fileBox.maxX, fileBox.maxY}) {
        extent = std::max(extent, std::fabs(static_cast<double>(scale) * coordinate));
    }
    // The scale is at least 1, so zero here means that all four box coordinates are zero.
    if (extent == 0.0) {
        context.report(data.line, "the board outline has no size: a boundary around the board expected");
        context.outlineUsable = false;
        return false;
    }
    // Example: resolution 1000 and a farthest coordinate of 30000 give an extent of 30000000; five
    // times that exceeds the limit, so one pass leaves scale 100 and extent 3000000, which fits.
    // The integer division may drop a remainder (25 becomes 2), so extent is never below the true
    // value. At resolution 1 a coordinate of 7000000 brings the scale to 0 and ends the read.
    while (5.0 * extent >= COORDINATE_LIMIT) {
        scale /= 10;
        extent /= 10.0;
        if (scale == 0) {
            context.report(data.line, "the board is too large: its outline must stay within " +
                                          std::to_string(static_cast<long>(COORDINATE_LIMIT / 5.0)) +
                                          " file units of the origin");
            return false;
        }
    }
    context.coordinateMap = FileCoordinateMap(static_cast<double>(scale), 0.0, 0.0);
    const FileCoordinateMap& map = context.coordinateMap;
    // The margin is added after scaling, so it counts in board units and does not depend on the
    // file's resolution.
    context.boardBox = geometry::AxisBox(FileCoordinates::round(FileCoordinates::toBoardPoint(map, fileBox.minX, fileBox.minY)),
                                         FileCoordinates::round(FileCoordinates::toBoardPoint(map, fileBox.maxX, fileBox.maxY)))
                           .enlarged(BOARD_BOX_MARGIN);

    // The outline: paths as their centre lines, points left out.
    std::vector<geometry::PolygonalShapePtr> outlines;
    for (const FileShapePtr& outline : data.outlines) {
        FileShapePtr shape = outline;
        if (const auto* path = dynamic_cast<const FilePath*>(outline.get()); path && path->width() != 0.0) {
            shape = path->withWidth(0.0);
        }
        geometry::PolygonalShapePtr converted = toOutlineShape(*shape, map);
        // Shapes that could not be converted are dropped along with the points; lines, of
        // dimension 1, stay.
        if (converted && converted->dimension() > 0) outlines.push_back(std::move(converted));
    }
    // The bounding shape stands in as the outline only when no declared outline was kept.
    if (outlines.empty() && data.boundingShape) {
        if (geometry::PolygonalShapePtr converted = toOutlineShape(*data.boundingShape, map)) {
            outlines.push_back(std::move(converted));
        }
    }
    // This call also shortens outlines, so it must come before the copy for the context. That copy
    // is needed because the list itself is moved into the board creation below.
    std::vector<geometry::PolygonalShapePtr> cutouts = separateCutouts(outlines);
    context.outlineShapes = outlines;

    auto clearanceTable = board::ClearanceTable::createDefault(context.layers, 0);
    context.rules = std::make_shared<board::RuleBook>(context.layers, std::move(clearanceTable));
    context.rules->defaultNetClass();
    context.rules->setAngleRule(records.angleRule);
    applyStructureRules(data, *context.rules, context);

    const FormatOptions& options = records.formatOptions;
    board::DesignSourceInfo source{options.quoteChar,  options.namePairs,  options.hostProgram,
                                   options.hostVersion,  options.nameNumber, options.formatFlag};
    auto designContext = std::make_shared<const board::DesignContext>(context.observer, context.idSource, map,
                                                                      std::move(source), records.resolution,
                                                                      records.unit);
    if (!planItems(context)) return false;

    // The rule book and the layers stay in the context as well, while the outlines and the design
    // context are moved out and must not be used after this.
    BoardCreation creation{context.boardBox,  context.layers, std::move(outlines), data.outlineClearanceClass,
                           context.rules,     std::move(designContext), context.diagnosticsLevel};
    if (!context.target.createBoard(std::move(creation))) {
        context.report(data.line, "the board could not be created");
        return false;
    }
    context.layerHasTrace.assign(static_cast<std::size_t>(context.layers->layerCount()), false);

    // The holes of the board are kept free on every layer.
    for (const geometry::PolygonalShapePtr& cutout : cutouts) {
        // Every layer counts here, not just signal layers: two cut-outs on a board of four layers
        // make eight keepouts. The board has to exist first, as the target adds them to it.
        for (int layer = 0; layer < context.layers->layerCount(); ++layer) {
            context.target.createKeepout(KeepoutKind::KEEPOUT, cutout, layer, board::RuleBook::noClearanceClass(),
                                         std::nullopt, ItemLockLevel::SYSTEM_LOCKED);
        }
    }
    return true;
}

// Compares each outline with every other and splits the list in two, keeping the file's order in
// both parts.
std::vector<geometry::PolygonalShapePtr> BoardSetupScope::separateCutouts(
    std::vector<geometry::PolygonalShapePtr>& outlines) {
    std::vector<geometry::PolygonalShapePtr> cutouts;
    std::vector<char> isCutout(outlines.size(), false);
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        for (std::size_t j = 0; j < outlines.size(); ++j) {
            // A shape already marked as a cut-out no longer counts as a container. So if two
            // outlines each lie inside the other, the first becomes a cut-out and the second is
            // kept, rather than both being lost from the outline. A shape nested in a cut-out is
            // still found through the outer outline.
            if (i == j || isCutout[j]) continue;
            if (liesInside(*outlines[i], *outlines[j])) {
                isCutout[i] = true;
                break;
            }
        }
    }
    std::vector<geometry::PolygonalShapePtr> kept;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        (isCutout[i] ? cutouts : kept).push_back(std::move(outlines[i]));
    }
    outlines = std::move(kept);
    return cutouts;
}

// Board-wide rules go in before those of single layers, because they write to every layer and
// would overwrite the layer's own values. With a board width of 200 and a width of 300 for one
// layer, that layer ends with 300 and the others with 200.
void BoardSetupScope::applyStructureRules(const StructureData& data, board::RuleBook& rules,
                                          DesignBuildContext& context) {
    const std::string& quote = context.records.formatOptions.quoteChar;
    const FileCoordinateMap& map = context.coordinateMap;
    for (const RuleEntry& entry : data.rules) {
        if (const auto* clearance = std::get_if<ClearanceRule>(&entry)) {
            applyClearanceRule(quote, rules, map, -1, *clearance, context.records.sourceName);
        }
    }
    for (const RuleEntry& entry : data.rules) {
        if (const auto* width = std::get_if<WidthRule>(&entry)) {
            rules.setDefaultHalfWidthAllLayers(halfWidthOf(*width, map));
        }
    }
    for (const LayerRules& layerRules : data.layerRules) {
        const int layer = context.fileLayers.indexOf(layerRules.layerName);
        if (layer < 0) continue;
        for (const RuleEntry& entry : layerRules.rules) {
            if (const auto* width = std::get_if<WidthRule>(&entry)) {
                rules.setDefaultHalfWidth(layer, halfWidthOf(*width, map));
            } else {
                // With a width ruled out, the entry must be a clearance rule: std::get throws
                // std::bad_variant_access for anything else, so a new kind of RuleEntry needs its
                // own branch here.
                applyClearanceRule(quote, rules, map, layer, std::get<ClearanceRule>(entry),
                                   context.records.sourceName);
            }
        }
    }
}

// Types are applied in the order given, so later ones overwrite earlier ones: a class pair listed
// after the type for all classes keeps its own value, one listed before it is overwritten.
void BoardSetupScope::applyClearanceRule(std::string_view quote, board::RuleBook& rules,
                                         const FileCoordinateMap& map, int layer, const ClearanceRule& rule,
                                         std::string_view sourceName) {
    const std::int32_t value = FileCoordinates::round(FileCoordinates::toBoardDistance(map, rule.value));
    board::ClearanceTable& table = rules.clearanceTable();
    const auto setEveryPair = [&] {
        if (layer < 0) table.setAll(value);
        else table.setOnLayer(layer, value);
    };
    if (rule.types.empty()) {
        setEveryPair();
        return;
    }
    // Done before the loop so that the pairs below find these classes already in the table.
    if (needsStandardClasses(rule.types)) createStandardClasses(rules);
    const std::string_view wire = Keyword::get(KeywordId::WIRE_KEYWORD).name();
    for (const std::string& type : rule.types) {
        if (type == Rule::EXTRA_CLEARANCE_TYPE) {
            // This value belongs to the rule book as a whole, so the layer plays no part.
            rules.setRuleSetting(value);
            continue;
        }
        if (type == ALL_CLASSES_TYPE) {
            setEveryPair();
            continue;
        }
        const auto pair = Rule::splitClassPair(type, quote);
        if (!pair) {
            DesignBuildContext::reportAt(sourceName, rule.line, "clearance type '" + type + "' is ignored: two class names joined by '" +
                                          std::string(Rule::PAIR_SEPARATOR) + "' expected");
            continue;
        }
        // The default class goes by two names, its own and the wire keyword. Other names are
        // looked up and, if new, added; a negative result means that there was no room.
        const auto classOf = [&](const std::string& name) {
            if (name == board::ClearanceTable::DEFAULT_CLASS_NAME || name == wire) {
                return board::RuleBook::defaultClearanceClass();
            }
            const int index = table.classIndex(name);
            return index >= 0 ? index : createClearanceClass(name, rules);
        };
        const int a = classOf(pair->first);
        const int b = classOf(pair->second);
        if (a < 0 || b < 0) {
            DesignBuildContext::reportAt(sourceName, rule.line, "clearance type '" + type + "' is ignored: the clearance table is full");
            continue;
        }
        if (layer < 0) {
            // The table holds each order of a pair as its own entry, so both are written to keep
            // it symmetric.
            table.setAllLayers(a, b, value);
            table.setAllLayers(b, a, value);
        } else {
            table.setValue(a, b, layer, value);
            table.setValue(b, a, layer, value);
        }
    }
}

int BoardSetupScope::createClearanceClass(std::string_view name, board::RuleBook& rules) {
    board::ClearanceTable& table = rules.clearanceTable();
    const std::int64_t classes = table.classCount() + 1;
    // The size is computed for the table as it would be after adding, and the test comes before
    // addClass, so a refusal changes nothing. With 4 layers, 512 classes give exactly 1048576
    // values and still pass; with 256 layers the value limit stops at 64 classes.
    if (classes > MAX_CLEARANCE_CLASSES || classes * classes * table.layerCount() > MAX_CLEARANCE_VALUES) return -1;
    table.addClass(name);
    const int index = table.classIndex(name);
    const std::pair<std::string_view, board::ItemTypeRule> standard[] = {
        {VIA_CLASS, board::ItemTypeRule::VIA},
        {PIN_CLASS, board::ItemTypeRule::THROUGH_PIN},
        {SMD_CLASS, board::ItemTypeRule::SURFACE_PIN},
        {AREA_CLASS, board::ItemTypeRule::AREA},
    };
    for (const auto& [className, itemType] : standard) {
        // A class with one of the four fixed names also becomes the default of its item kind,
        // whether it came from a class pair or from createStandardClasses. The link is made only
        // on creation, not when an existing class is found.
        if (name == className) rules.setDefaultItemClearanceClass(itemType, index);
    }
    return index;
}

bool BoardSetupScope::needsStandardClasses(std::span<const std::string> types) {
    return std::any_of(types.begin(), types.end(), [](const std::string& type) {
        // The extra clearance type is excluded first, so its spelling cannot trigger the standard
        // classes.
        if (type == Rule::EXTRA_CLEARANCE_TYPE) return false;
        return type.starts_with(STANDARD_PREFIX) || type.ends_with(STANDARD_SUFFIX);
    });
}

// Classes already present are left alone, so repeated calls add nothing. A class that finds no
// room is passed over here; applyClearanceRule reports it if a pair names it.
void BoardSetupScope::createStandardClasses(board::RuleBook& rules) {
    for (std::string_view name : {VIA_CLASS, PIN_CLASS, SMD_CLASS, AREA_CLASS}) {
        if (rules.clearanceTable().classIndex(name) < 0) createClearanceClass(name, rules);
    }
}

} // namespace marrowick::designfile
