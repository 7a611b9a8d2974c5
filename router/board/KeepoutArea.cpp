/*
 * Implements a one-layer area on top of PlacedArea, which takes the shape, placement, nets and
 * lock level, while this class adds the name and the layer. Drawing, snapshot output and the
 * information entry are split into small steps, with virtual hooks for class name, title, colours
 * and intensity, so that derived kinds can vary one step and reuse the rest.
 */
#include "router/board/KeepoutArea.h"

#include "router/board/BoardContainer.h"
#include "router/board/ItemOutputStream.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/ItemTexts.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/Area.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/RealPoint.h"

#include <string>

namespace marrowick::board {

KeepoutArea::KeepoutArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                         bool sideChanged, std::span<const int> nets, int clearanceClass, int id, int componentNo,
                         std::string name, LockLevel lockLevel, BoardContainer* board)
    : PlacedArea(std::move(relativeArea), AreaPlacement(sideChanged, rotation, std::move(translation)), nets,
                 clearanceClass, id, componentNo, lockLevel, board),
      name_(std::move(name)), layer_(layer) {}

// Delegates with an empty net span, so the item belongs to no net.
KeepoutArea::KeepoutArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                         bool sideChanged, int clearanceClass, int id, int componentNo, std::string name,
                         LockLevel lockLevel, BoardContainer* board)
    : KeepoutArea(std::move(relativeArea), layer, std::move(translation), rotation, sideChanged, {}, clearanceClass,
                  id, componentNo, std::move(name), lockLevel, board) {}

KeepoutArea::KeepoutArea(const KeepoutArea& other, int id)
    : PlacedArea(other, id), name_(other.name_), layer_(other.layer_) {}

std::shared_ptr<BoardItem> KeepoutArea::copy(int id) const {
    // The copying constructor is protected, which std::make_shared could not call; hence the plain
    // new.
    return std::shared_ptr<BoardItem>(new KeepoutArea(*this, id));
}

int KeepoutArea::treeShapeCount() const { return static_cast<int>(convexPieces().size()); }

geometry::IntegerPoint KeepoutArea::ratsNestPoint() const {
    const geometry::AreaPtr area = getArea();
    // Without an area, or with one that has no corners, the general point of BoardItem is used.
    if (!area) return BoardItem::ratsNestPoint();
    const std::vector<geometry::RealPoint> corners = area->floatCorners();
    return corners.empty() ? BoardItem::ratsNestPoint() : corners.front().round();
}

// The tree picks the shape computation, so each search tree can produce its own shapes for the
// same area.
TreeShapes KeepoutArea::computeTreeShapes(const ItemSearchTree& tree) const { return tree.areaTreeShapes(*this); }

void KeepoutArea::changeSide(geometry::IntegerPoint pole) {
    // Layers are mirrored within the stack: of 4 layers, 0 becomes 3 and 1 becomes 2. Without a
    // board the layer count is unknown and the layer stays.
    if (getBoard()) layer_ = getBoard()->layerCount() - 1 - layer_;
    PlacedArea::changeSide(pole);
}

// The order of these calls is the record's layout; whatever reads the fields back must follow it.
void KeepoutArea::writeKeepoutFields(ItemOutputStream& stream) const {
    stream.writeInt(getId());
    stream.writeInts(nets());
    stream.writeInt(getClearanceClass());
    stream.writeInt(getComponentNo());
    stream.writeInt(ordinal(getLockLevel()));
    stream.writeInt(layer_);
    stream.writeText(name_);
    writePlacement(stream);
}

bool KeepoutArea::writeTo(ItemOutputStream& stream) const {
    stream.beginItem(className());
    writeKeepoutFields(stream);
    stream.endItem();
    // Write errors are not checked field by field; the stream's failure state is read once at the
    // end.
    return !stream.failed();
}

void KeepoutArea::drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                                  const DrawingContext& context) const {
    if (!graphics || intensity <= 0.0) return;
    // The layer indexes the colour table, so a layer without a colour is not drawn.
    if (layer_ < 0 || static_cast<std::size_t>(layer_) >= colours.size()) return;
    const double visibility = context.getLayerFactor(layer_);
    if (visibility <= 0.0) return;
    const geometry::AreaPtr area = getArea();
    if (!area) return;
    // The item's intensity and the layer's visibility multiply: 0.5 on a layer at 0.4 is filled
    // with 0.2.
    context.fillArea(*area, graphics, colours[static_cast<std::size_t>(layer_)], intensity * visibility);
}

ItemColourTable::ColoursPtr KeepoutArea::drawColours(const DrawingContext& context) const {
    return context.getKeepoutColours();
}

double KeepoutArea::drawIntensity(const DrawingContext& context) const { return context.getKeepoutFactor(); }

void KeepoutArea::printHeading(InfoOutput& out, const Locale& locale) const {
    const MessageSet& texts = itemTexts();
    out.appendBold(texts.text(locale, titleKey()));
    // The space is added together with the name, so an unnamed area leaves no gap after the title.
    if (!name_.empty()) out.append(Messages::join({" ", name_}));
    out.appendSeparator();
    out.append(Messages::join({texts.text(locale, "on_layer"), " ", layerName(layer_)}));
}

void KeepoutArea::printInfo(InfoOutput& out, const Locale& locale) const {
    printHeading(out, locale);
    printAreaInfo(out, locale);
    out.newLine();
}

} // namespace marrowick::board
