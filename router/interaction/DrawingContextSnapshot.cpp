/*
 * Turns a drawing context into a flat run of numbers and flags and builds a matching one from it.
 * The data carries no field names: apart from the leading row count, the lengths come from the
 * enumerations and the board's layers, so write and read must handle the same fields in the same
 * order. read takes in the whole section before it creates the context, then fills that through
 * its setters. A new field needs a line in both methods at the same position.
 */
#include "router/interaction/DrawingContextSnapshot.h"

#include "router/board/output/DrawingContext.h"
#include "router/interaction/SnapshotFile.h"

#include <cmath>

namespace marrowick::interaction {

namespace {

// A colour as 0xRRGGBB.
void writeColour(board::Colour c, SnapshotOutput& out) { out.writeInt(c.red << 16 | c.green << 8 | c.blue); }

// The range check has to come before the casts, which keep just the low eight bits: 0x12A0FF
// splits into 0x12, 0xA0 and 0xFF, while 0x1000000 would turn into black.
board::Colour readColour(SnapshotInput& in) {
    const std::int32_t value = in.readInt();
    if (value < 0 || value > 0xFFFFFF) in.fail("a colour beyond 24 bits");
    return board::Colour(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                         static_cast<std::uint8_t>(value));
}

// A visibility factor: a number from 0 to 1.
double readFactor(SnapshotInput& in) {
    const double value = in.readDouble();
    // The negated form makes NaN fail as well: comparisons with it are false, so a test for value
    // < 0.0 or value > 1.0 would let it through.
    if (!(value >= 0.0 && value <= 1.0)) in.fail("a visibility factor outside 0 .. 1");
    return value;
}

} // namespace

void DrawingContextSnapshot::write(const board::DrawingContext& context, SnapshotOutput& out) {
    const board::ItemColourTable& items = context.getItemColours();
    out.writeInt(items.rowCount());
    // Row by row, in the order of itemColorColumnValues; read fills the columns by rising index,
    // so the two orders have to agree.
    for (int row = 0; row < items.rowCount(); ++row)
        for (const board::ItemColorColumn column : board::itemColorColumnValues())
            if (column != board::ItemColorColumn::LAYER_NAME) writeColour(items.getColour(row, column), out);
    out.writeDouble(context.getOtherLayersFactor());
    for (const board::OtherColorKind kind : board::otherColorKindValues())
        writeColour(context.getOtherColours().get(kind), out);
    for (const board::ObjectKind kind : board::objectKindValues()) out.writeDouble(context.getObjectVisibility().get(kind));
    const std::shared_ptr<const board::ViewTransform> view = context.getViewTransform();
    const geometry::AxisBox& box = view->designBox();
    out.writeInt(box.lowerLeft().x);
    out.writeInt(box.lowerLeft().y);
    out.writeInt(box.upperRight().x);
    out.writeInt(box.upperRight().y);
    out.writeInt(view->panelSize().width);
    out.writeInt(view->panelSize().height);
    out.writeDouble(view->getRotation());
    out.writeBool(view->isMirrorLeftRight());
    out.writeBool(view->isMirrorTopBottom());
    for (int layer = 0; layer < context.layerCount(); ++layer) out.writeDouble(context.getRawLayerFactor(layer));
    out.writeInt(context.getCurrentLayer());
}

std::shared_ptr<board::DrawingContext> DrawingContextSnapshot::read(SnapshotInput& in,
                                                                    const board::LayerStructure& layers,
                                                                    board::Locale locale) {
    const int layerCount = layers.layerCount();
    // LAYER_NAME is not stored, hence one colour less than there are columns. The loop that fills
    // the columns starts at 1, which fits as long as LAYER_NAME is column 0.
    constexpr std::size_t COLOURS_PER_ROW = board::ITEM_COLOR_COLUMN_COUNT - 1;
    const int rows = in.readCount(4 * COLOURS_PER_ROW);
    if (rows != layerCount)
        in.fail("colours of " + std::to_string(rows) + " layers for a board of " + std::to_string(layerCount));
    std::vector<std::vector<board::Colour>> columns(board::ITEM_COLOR_COLUMN_COUNT);
    for (int row = 0; row < rows; ++row)
        for (std::size_t column = 1; column < board::ITEM_COLOR_COLUMN_COUNT; ++column)
            columns[column].push_back(readColour(in));
    const double otherLayers = readFactor(in);
    std::vector<board::Colour> others;
    for (int i = 0; i < board::OTHER_COLOR_KIND_COUNT; ++i) others.push_back(readColour(in));
    std::vector<double> objectFactors;
    for (int i = 0; i < board::OBJECT_KIND_COUNT; ++i) objectFactors.push_back(readFactor(in));
    // Separate declarators and the braces of the panel size fix evaluation from left to right, so
    // the values are read in the order they were written. As arguments of an ordinary call their
    // order would be open.
    const int x1 = in.readInt(), y1 = in.readInt(), x2 = in.readInt(), y2 = in.readInt();
    const board::PanelSize panel{in.readInt(), in.readInt()};
    if (panel.width < 0 || panel.height < 0) in.fail("a panel of negative size");
    const double rotation = in.readDouble();
    if (!std::isfinite(rotation)) in.fail("a view rotation that is no number");
    const bool mirrorLeftRight = in.readBool();
    const bool mirrorTopBottom = in.readBool();
    std::vector<double> layerFactors;
    for (int layer = 0; layer < layerCount; ++layer) layerFactors.push_back(readFactor(in));
    const int currentLayer = in.readInt();
    // With no layers at all index 0 still passes, since the bound is then max(0, 1) = 1; with 4
    // layers 0 to 3 pass.
    if (currentLayer < 0 || currentLayer >= std::max(layerCount, 1)) in.fail("the current layer is no board layer");

    const geometry::AxisBox designBox(x1, y1, x2, y2);
    auto context = std::make_shared<board::DrawingContext>(designBox, panel, layers, locale);
    board::ItemColourTable& items = context->getItemColours();
    for (const board::ItemColorColumn column : board::itemColorColumnValues())
        if (column != board::ItemColorColumn::LAYER_NAME)
            items.setColumnColours(columns[static_cast<std::size_t>(column)], column);
    context->setOtherLayersFactor(otherLayers);
    for (const board::OtherColorKind kind : board::otherColorKindValues())
        context->getOtherColours().set(kind, others[static_cast<std::size_t>(kind)]);
    for (const board::ObjectKind kind : board::objectKindValues())
        context->getObjectVisibility().set(kind, objectFactors[static_cast<std::size_t>(board::ordinal(kind))]);
    // Uses the same box and panel as the context itself; rotation and mirroring are set before the
    // view is handed over.
    board::ViewTransform view(designBox, panel);
    view.setRotation(rotation);
    view.setMirrorLeftRight(mirrorLeftRight);
    view.setMirrorTopBottom(mirrorTopBottom);
    context->setViewTransform(view);
    context->setLayerFactors(layerFactors);
    context->setCurrentLayer(currentLayer);
    return context;
}

} // namespace marrowick::interaction
