// Writing the structure scope and its planes from the board.

#include "router/designfile/BoardSetupScope.h"

#include "router/board/BoardBoundary.h"
#include "router/board/ClearanceTable.h"
#include "router/board/CopperArea.h"
#include "router/board/KeepoutArea.h"
#include "router/board/Net.h"
#include "router/board/PlacementKeepoutArea.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaKeepoutArea.h"
#include "router/board/ViaType.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/FilePath.h"
#include "router/designfile/FilePolygon.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/PlaneScope.h"
#include "router/designfile/RoutedWiresScope.h"
#include "router/designfile/RouterSettingsScope.h"
#include "router/designfile/Rule.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/Area.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/PolygonalShape.h"
#include "router/geometry/ScopedTextWriter.h"

#include <algorithm>
#include <vector>

namespace marrowick::designfile {

namespace {

using K = KeywordId;



void writeShapeEntry(K keyword, const FileShape& shape, WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(keyword));
    shape.write(*context.identifiers, writer);
    writer.endScope();
}

// The area's border and holes on the layer; false when the border has no
// file form.
bool writeArea(const geometry::Area& area, const FileLayerPtr& layer, WriteContext& context) {
    FileShapePtr border = FileCoordinates::toFileShape(context.coordinateMap, *area.border(), layer);
    if (!border) return false;
    border->write(*context.identifiers, *context.writer);
    for (const geometry::ShapePtr& hole : area.holes()) {
        if (FileShapePtr fileHole = FileCoordinates::toFileShape(context.coordinateMap, *hole, layer)) {
            fileHole->writeAsWindow(*context.identifiers, *context.writer);
        }
    }
    return true;
}

// An outline as other programs write it: a box as a rectangle, any other
// polygon as a line of no width that ends where it began.
FileShapePtr closedOutline(const geometry::PolygonalShape& outline, FileLayerPtr layer, const WriteContext& context) {
    FileShapePtr shape = FileCoordinates::toFileShape(context.coordinateMap, outline, layer);
    const auto* polygon = dynamic_cast<const FilePolygon*>(shape.get());
    if (!polygon || polygon->coordinates().size() < 2) return shape;
    std::vector<double> coordinates = polygon->coordinates();
    coordinates.push_back(coordinates[0]);
    coordinates.push_back(coordinates[1]);
    return std::make_shared<const FilePath>(std::move(layer), 0.0, std::move(coordinates));
}

// Some class pair has another clearance on the layer than on layer 0.
bool differsFromFirstLayer(const board::ClearanceTable& table, int layer) {
    for (int a = 1; a < table.classCount(); ++a) {
        for (int b = 1; b < table.classCount(); ++b) {
            if (table.getValue(a, b, layer) != table.getValue(a, b, 0)) return true;
        }
    }
    return false;
}

void writeKeepout(const board::KeepoutArea& keepout, K keyword, const FileLayerStructure& layers,
                  WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(keyword));
    if (!keepout.getName().empty()) {
        writer.write(" ");
        context.identifiers->write(keepout.getName(), writer);
    }
    if (!writeArea(*keepout.getArea(), layers.layer(keepout.getLayer()), context)) {
        geometry::Diagnostics::line("a keepout whose area has no file form is written without its shape");
    }
    if (const std::string* name = context.rules->clearanceTable().className(keepout.getClearanceClass())) {
        Rule::writeClearanceClass(*name, writer, *context.identifiers);
    }
    writer.endScope();
}

// Every clearance class with its own clearance, also where it equals the
// default: a class exists in the file only through a rule that names it,
// and the net classes and via types written later name it.
void declareClearanceClasses(WriteContext& context) {
    const board::ClearanceTable& table = context.rules->clearanceTable();
    if (table.classCount() <= 2) return;
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(K::RULE_KEYWORD));
    // No clearance is negative: every class's own pair is written.
    for (int i = 2; i < table.classCount(); ++i) Rule::writeClearancePairs(context, 0, i, i + 1, -1);
    writer.endScope();
}

} // namespace

bool BoardSetupScope::write(WriteContext& context) {
    const board::RouterBoard& board = *context.board;
    const board::RuleBook& rules = *context.rules;
    geometry::ScopedTextWriter& writer = *context.writer;
    const FileLayerStructure layers = FileLayerStructure::fromBoard(*context.layers);
    writer.beginScope();
    writer.write(word(K::STRUCTURE_KEYWORD));

    const std::shared_ptr<board::BoardBoundary> boundary = board.getBoundary();
    if (!boundary || boundary->outlineShapes().empty()) {
        // A file without an outline cannot be read again: the save fails
        // rather than leave a file that looks good and is not.
        writer.reportError("the board has no outline: the design cannot be written");
        writer.endScope();
        return false;
    }
    const geometry::AxisBox box = board.getBoardBox().enlarged(-BOARD_BOX_MARGIN);
    FileShapePtr rect = FileCoordinates::toFileShape(context.coordinateMap, box, FileLayer::allLayers());
    const std::vector<geometry::PolygonalShapePtr>& outlines = boundary->outlineShapes();
    const FileShapePtr single = outlines.size() == 1 ? closedOutline(*outlines[0], FileLayer::allLayers(), context)
                                                     : nullptr;
    if (single && rect && single->boundingBox() == rect->boundingBox()) {
        // The outline spans the board box: it alone bounds the board. Other
        // programs take every boundary entry as outline, and a box beside
        // it would give them a doubled outline.
        writeShapeEntry(K::BOUNDARY_KEYWORD, *single, context);
    } else {
        if (rect) writeShapeEntry(K::BOUNDARY_KEYWORD, *rect, context);
        for (const geometry::PolygonalShapePtr& outline : outlines) {
            if (FileShapePtr shape = closedOutline(*outline, FileLayer::signalLayers(), context)) {
                writeShapeEntry(K::BOUNDARY_KEYWORD, *shape, context);
            }
        }
    }
    writeAngleRule(rules.angleRule(), writer);

    const std::vector<PadstackPtr> viaPadstacks = board.library().viaPadstackArray();
    if (viaPadstacks.empty()) {
        geometry::Diagnostics::line("the board has no via padstacks: the via entry is left out");
    } else {
        writer.newLine();
        writer.write(geometry::ScopedTextWriter::openScopeToken);
        writer.write(word(K::VIA_KEYWORD));
        for (const PadstackPtr& padstack : viaPadstacks) {
            writer.write(" ");
            context.identifiers->write(padstack->name(), writer);
        }
        writer.write(geometry::ScopedTextWriter::closeScopeToken);
    }
    bool attach = false;
    for (const board::ViaTypePtr& viaType : rules.viaTypes().types()) attach = attach || viaType->attachAllowed();
    writer.beginScope();
    writer.write(word(K::VIA_OPTIONS_KEYWORD));
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(word(K::ATTACH_TO_PINS_KEYWORD));
    writer.write(" ");
    writer.write(word(attach ? K::ON_KEYWORD : K::OFF_KEYWORD));
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
    writer.endScope();

    Rule::writeRules(context, 0);
    declareClearanceClasses(context);
    for (int layer = 0; layer < layers.count(); ++layer) {
        layers.layer(layer)->write(differsFromFirstLayer(rules.clearanceTable(), layer), layer, context);
    }
    if (context.routerSettings) {
        RouterSettingsScope::write(*context.identifiers, *context.layers, *context.routerSettings, writer);
    }
    // In the order they were made (the board lists its items newest first),
    // so that a board read back writes them as before.
    std::vector<const board::KeepoutArea*> keepouts;
    board.forEachItem([&](const board::BoardItemPtr& item) {
        if (item->getComponentNo() != 0) return;
        const auto* keepout = dynamic_cast<const board::KeepoutArea*>(item.get());
        if (keepout && !dynamic_cast<const board::CopperArea*>(keepout)) keepouts.push_back(keepout);
    });
    std::sort(keepouts.begin(), keepouts.end(),
              [](const board::KeepoutArea* a, const board::KeepoutArea* b) { return a->getId() < b->getId(); });
    for (const board::KeepoutArea* keepout : keepouts) {
        K keyword = K::KEEPOUT_KEYWORD;
        if (dynamic_cast<const board::ViaKeepoutArea*>(keepout)) keyword = K::VIA_KEEPOUT_KEYWORD;
        if (dynamic_cast<const board::PlacementKeepoutArea*>(keepout)) keyword = K::PLACEMENT_KEEPOUT_KEYWORD;
        writeKeepout(*keepout, keyword, layers, context);
    }
    // The planes: the structure's own, and any copper on a power layer.
    for (const auto& area : RoutedWiresScope::boardCopperAreas(board)) {
        if (area->isPlane() || !context.layers->layer(area->getLayer()).isSignal) PlaneScope::write(*area, context);
    }
    writer.endScope();
    return true;
}

void PlaneScope::write(const board::CopperArea& area, WriteContext& context) {
    const board::Net* net = area.netCount() == 1 ? context.rules->netTable().getNet(area.getNet(0)) : nullptr;
    if (!net) {
        geometry::Diagnostics::line("a plane without exactly one net is not written");
        return;
    }
    const FileLayerStructure layers = FileLayerStructure::fromBoard(*context.layers);
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(K::PLANE_KEYWORD));
    writer.write(" ");
    context.identifiers->write(net->name(), writer);
    writeArea(*area.getArea(), layers.layer(area.getLayer()), context);
    writer.endScope();
}

} // namespace marrowick::designfile
