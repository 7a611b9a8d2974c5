/*
 * Writes a whole board into a typed stream and builds a new board from such a stream. Both
 * directions go through the same sequence: layers, design context, library, rules, boxes, outline,
 * components, items, so a change on one side needs the same change on the other. While reading,
 * one Tables object carries counts and collections from part to part for checking later
 * references. The board exists only once its outline has been read; it then receives library,
 * components and items in that order, and its final context last.
 */
#include "router/board/BoardSerializer.h"

#include "router/board/BoardBoundary.h"
#include "router/board/BoardObserver.h"
#include "router/board/BoardSerializer_tables.h"
#include "router/board/ItemIdCounter.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Via.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/PolygonalShape.h"

#include <climits>
#include <unordered_set>

namespace marrowick::board {

namespace {

void writeBox(ItemOutputStream& out, const geometry::AxisBox& box) {
    out.writeInt(box.lowerLeft().x);
    out.writeInt(box.lowerLeft().y);
    out.writeInt(box.upperRight().x);
    out.writeInt(box.upperRight().y);
}

// The corners go through named variables because C++ leaves the evaluation order of constructor
// arguments open, and the stream must be read in the order written.
geometry::AxisBox readBox(ItemInputStream& in) {
    const int x1 = in.readIntIn(INT32_MIN, INT32_MAX, "box corner");
    const int y1 = in.readIntIn(INT32_MIN, INT32_MAX, "box corner");
    const int x2 = in.readIntIn(INT32_MIN, INT32_MAX, "box corner");
    const int y2 = in.readIntIn(INT32_MIN, INT32_MAX, "box corner");
    return geometry::AxisBox(x1, y1, x2, y2);
}

void writeDesignContext(ItemOutputStream& out, const DesignContext& context) {
    out.writeDouble(context.coordinateMap().scale);
    out.writeDouble(context.coordinateMap().offsetX);
    out.writeDouble(context.coordinateMap().offsetY);
    out.writeInt(context.resolution());
    out.writeInt(ordinal(context.unit()));
    out.writeInt(context.idSource().lastId());
    const std::optional<DesignSourceInfo>& info = context.sourceInfo();
    out.writeBool(info.has_value());
    // Without source info nothing follows the flag; the reader returns at the same point.
    if (!info) return;
    out.writeText(info->sourceText);
    out.writeInt(static_cast<std::int64_t>(info->sourceRef.size()));
    for (const auto& pair : info->sourceRef) {
        out.writeText(pair[0]);
        out.writeText(pair[1]);
    }
    writeOptionalText(out, info->sourceName);
    writeOptionalText(out, info->sourceNumber);
    out.writeBool(info->sourceExtra.has_value());
    if (info->sourceExtra) {
        out.writeText(info->sourceExtra->name);
        out.writeInt(info->sourceExtra->number);
    }
    out.writeBool(info->sourceFlag);
}

// Kept as plain fields because read needs two contexts with the same values: one to build the
// board, one with the final observer and id source.
struct ContextFields {
    designfile::FileCoordinateMap coordinateMap;
    int resolution = 1;
    LengthUnit unit = LengthUnit::MIL;
    int lastId = 0;
    std::optional<DesignSourceInfo> sourceInfo;

    DesignContext make(std::shared_ptr<BoardObserver> observer, std::shared_ptr<ItemIdSource> ids) const {
        return DesignContext(std::move(observer), std::move(ids), coordinateMap, sourceInfo, resolution, unit);
    }
};

ContextFields readDesignContext(ItemInputStream& in) {
    ContextFields fields;
    fields.coordinateMap.scale = readFinite(in, "the coordinate scale");
    // Zero and negative scales fail here; the negated comparison would turn down a NaN as well.
    if (!(fields.coordinateMap.scale > 0.0)) in.fail("the coordinate scale is not positive");
    fields.coordinateMap.offsetX = readFinite(in, "the coordinate offset");
    fields.coordinateMap.offsetY = readFinite(in, "the coordinate offset");
    fields.resolution = in.readIntIn(1, INT32_MAX, "resolution");
    // The unit is stored as its ordinal, and the bound is fixed: a unit with an ordinal above 3
    // could be written but not read until this range grows.
    fields.unit = lengthUnitValues()[static_cast<std::size_t>(in.readIntIn(0, 3, "length unit"))];
    fields.lastId = in.readIntIn(0, INT32_MAX, "last item id");
    if (!in.readBool()) return fields;
    DesignSourceInfo info;
    info.sourceText = in.readText();
    const int pairs = in.readCount(8);
    for (int i = 0; i < pairs; ++i) {
        std::string first = in.readText();
        info.sourceRef.push_back({std::move(first), in.readText()});
    }
    info.sourceName = readOptionalText(in);
    info.sourceNumber = readOptionalText(in);
    if (in.readBool()) {
        std::string name = in.readText();
        info.sourceExtra = NameNumberPair{std::move(name), in.readIntIn(INT32_MIN, INT32_MAX, "source number")};
    }
    info.sourceFlag = in.readBool();
    fields.sourceInfo = std::move(info);
    return fields;
}

} // namespace

// False may come after part of the snapshot has gone out, for instance from the via check near the
// end, so the stream's content is of use only when this returns true.
bool BoardSerializer::write(const RouterBoard& board, ItemOutputStream& out) {
    const std::shared_ptr<BoardBoundary> boundary = board.getBoundary();
    if (!boundary) {
        geometry::Diagnostics::line("board snapshot: the board has no outline item");
        return false;
    }
    const LayerStructure& layers = board.layers();
    out.writeInt(layers.layerCount());
    for (const BoardLayer& layer : layers.layers()) {
        out.writeText(layer.name);
        out.writeBool(layer.isSignal);
    }
    writeDesignContext(out, board.designContext());
    if (!writeLibrary(board.library(), out)) return false;
    Tables tables;
    writeRules(board.rules(), out, tables);

    writeBox(out, board.getBoardBox());
    writeBox(out, board.getBoundingBox());
    out.writeBool(board.searchTrees().isDefaultTreeCompensated());
    boundary->writeTo(out);
    if (!writeComponents(board.components(), board.library(), out)) return false;

    const designfile::Padstacks* padstacks = board.library().padstacks().get();
    bool written = true;
    // The outline is written separately above, so the count leaves it out: a board of 12 items
    // writes 11 here, and the loop below skips the outline to match.
    out.writeInt(board.itemCount() - 1);
    board.forEachItem([&](const BoardItemPtr& item) {
        // The callback has no way to end the iteration, so after a failure it passes over the
        // remaining items.
        if (item.get() == boundary.get() || !written) return;
        if (item->isVia()) {
            const designfile::PadstackPtr& padstack = static_cast<const Via&>(*item).getPadstack();
            // Compares the record itself, not just its number: another padstack with the same
            // number would otherwise be read back as the library's one.
            if (!padstack || !padstacks || padstacks->get(padstack->number()) != padstack) {
                geometry::Diagnostics::line("board snapshot: via " + std::to_string(item->getId()) +
                                            " has a padstack outside the board's library");
                written = false;
                return;
            }
        }
        item->writeTo(out);
    });
    return written && !out.failed();
}

std::shared_ptr<RouterBoard> BoardSerializer::read(ItemInputStream& in, std::shared_ptr<BoardObserver> observer,
                                                   std::shared_ptr<ItemIdSource> idSource, DiagnosticsLevel level) {
    Tables tables;
    const int layerCount = in.readCount(5);
    if (layerCount < 1) in.fail("a board without layers");
    std::vector<BoardLayer> layerList;
    for (int i = 0; i < layerCount; ++i) {
        BoardLayer layer;
        layer.name = in.readText();
        layer.isSignal = in.readBool();
        layerList.push_back(std::move(layer));
    }
    const auto layers = std::make_shared<const LayerStructure>(std::move(layerList));
    // Layer checks in the library and the items are made against this count, so it must be set
    // before either is read.
    tables.layerCount = layerCount;
    const ContextFields context = readDesignContext(in);
    LibraryParts library = readLibrary(in, layers, tables);
    std::shared_ptr<RuleBook> rules = readRules(in, layers, tables);

    // The board does not exist yet: the first box goes into its constructor, while the second and
    // the tree flag wait until all items are in.
    const geometry::AxisBox boardBox = readBox(in);
    const geometry::AxisBox boundingBox = readBox(in);
    const bool compensatedTree = in.readBool();

    // The outline: the board makes it, with the id it had.
    if (in.beginItem() != "BoardBoundary") in.fail("the board's outline item is missing");
    // The last id is the upper bound, so a saved last id of 0 leaves no valid outline id.
    const int boundaryId = in.readIntIn(1, context.lastId, "item id");
    const int outlineClass = in.readIntIn(0, tables.clearanceClassCount - 1, "clearance class");
    const bool asAreaShapes = in.readBool();
    const int shapeCount = in.readCount(1);
    std::vector<geometry::PolygonalShapePtr> outlineShapes;
    for (int i = 0; i < shapeCount; ++i) {
        // The cast gives null for a missing area as well as for one of another kind, and both
        // fail.
        auto shape = std::dynamic_pointer_cast<const geometry::PolygonalShape>(in.readArea());
        if (!shape) in.fail("an outline shape that is not a polygon");
        outlineShapes.push_back(std::move(shape));
    }
    in.endItem();

    // The counter starts one below the saved id so that the outline, the first item made, draws
    // that id again: for a saved 7 it starts at 6.
    auto boundaryIds = std::make_shared<ItemIdCounter>(boundaryId - 1);
    auto board = std::make_shared<RouterBoard>(boardBox, layers, std::move(outlineShapes), outlineClass, rules,
                                               context.make(std::make_shared<BoardObserverStub>(), boundaryIds),
                                               level);
    board->getBoundary()->setAsAreaShapes(asAreaShapes);
    // The order matters: readComponents takes part swap groups from the board's library, and
    // readItem checks pins against the board's components.
    installLibrary(board->library(), std::move(library));
    readComponents(in, *board, tables);

    const int itemCount = in.readCount(4);
    // Starts with the outline's id, so that an item reusing it counts as a duplicate.
    std::unordered_set<int> ids{boundaryId};
    for (int i = 0; i < itemCount; ++i) {
        BoardItemPtr item = readItem(in, *board, tables);
        if (!ids.insert(item->getId()).second) in.fail("item id " + std::to_string(item->getId()) + " twice");
        // With a last id of 40, item 40 passes and 41 fails; an id beyond the last could later be
        // given out a second time.
        if (item->getId() > context.lastId)
            in.fail("item id " + std::to_string(item->getId()) + " beyond the last id " +
                    std::to_string(context.lastId));
        board->itemStore().insert(std::move(item));
    }

    // A given source that stands at or past the saved last id is taken over. With 120 saved, a
    // source at 120 is used, while one at 119 would hand out 120 again and is replaced by a new
    // counter.
    std::shared_ptr<ItemIdSource> continuing =
        idSource && idSource->lastId() >= context.lastId ? std::move(idSource)
                                                         : std::make_shared<ItemIdCounter>(context.lastId);
    // Replaces the temporary context, whose counter served only to number the outline.
    board->designContext() =
        context.make(observer ? std::move(observer) : std::make_shared<BoardObserverStub>(), std::move(continuing));
    board->restoreAfterLoad();
    board->searchTrees().setDefaultTreeCompensated(compensatedTree);
    board->resetBoundingBox();
    board->extendBoundingBox(boundingBox);
    return board;
}

} // namespace marrowick::board
