#include "router/board/KeepoutArea.h"

#include "router/board/AreaPlacement.h"
#include "router/board/BoardContainer.h"
#include "router/board/ItemOutputStream.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/ItemTexts.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/Area.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/RealPoint.h"

#include <cmath>
#include <string>

namespace marrowick::board {

using geometry::Diagnostics;

KeepoutArea::KeepoutArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                         bool sideChanged, std::span<const int> nets, int clearanceClass, int id, int componentNo,
                         std::string name, LockLevel lockLevel, BoardContainer* board)
    : BoardItem(nets, clearanceClass, id, componentNo, lockLevel, board),
      placement_(sideChanged, rotation, std::move(translation)), relativeArea_(std::move(relativeArea)),
      name_(std::move(name)), layer_(layer) {}

KeepoutArea::KeepoutArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                         bool sideChanged, int clearanceClass, int id, int componentNo, std::string name,
                         LockLevel lockLevel, BoardContainer* board)
    : KeepoutArea(std::move(relativeArea), layer, std::move(translation), rotation, sideChanged, {}, clearanceClass,
                  id, componentNo, std::move(name), lockLevel, board) {}

KeepoutArea::KeepoutArea(const KeepoutArea& other, int id)
    : BoardItem(other, id), placement_(other.placement_), relativeArea_(other.relativeArea_), name_(other.name_),
      layer_(other.layer_) {}

std::shared_ptr<BoardItem> KeepoutArea::copy(int id) const {
    return std::shared_ptr<BoardItem>(new KeepoutArea(*this, id));
}

bool KeepoutArea::mirrorAfterRotation() const {
    return getBoard() && getBoard()->components().isMirrorAfterRotation();
}

KeepoutArea::Derived KeepoutArea::computeDerived() const {
    if (!relativeArea_) {
        Diagnostics::line("keepout area " + std::to_string(getId()) + ": no area");
        return {};
    }
    Derived result;
    result.area = placement_.place(relativeArea_, mirrorAfterRotation());
    if (result.area) result.pieces = result.area->convexPieces();
    return result;
}

std::shared_ptr<const KeepoutArea::Derived> KeepoutArea::derived() const {
    {
        std::lock_guard lock(cacheMutex());
        if (derived_) return derived_;
    }
    auto fresh = std::make_shared<const Derived>(computeDerived());
    std::lock_guard lock(cacheMutex());
    if (!derived_) derived_ = std::move(fresh);
    return derived_;
}

geometry::AreaPtr KeepoutArea::getArea() const { return derived()->area; }

std::vector<geometry::ConvexPolygonShapePtr> KeepoutArea::convexPieces() const { return derived()->pieces; }

int KeepoutArea::treeShapeCount() const { return static_cast<int>(derived()->pieces.size()); }

geometry::IntegerPoint KeepoutArea::ratsNestPoint() const {
    const geometry::AreaPtr area = getArea();
    if (!area) return BoardItem::ratsNestPoint();
    const std::vector<geometry::RealPoint> corners = area->floatCorners();
    return corners.empty() ? BoardItem::ratsNestPoint() : corners.front().round();
}

geometry::AxisBox KeepoutArea::boundingBox() const {
    const geometry::AreaPtr area = getArea();
    return area ? area->boundingBox() : geometry::AxisBox::EMPTY;
}

TreeShapes KeepoutArea::computeTreeShapes(const ItemSearchTree& tree) const { return tree.areaTreeShapes(*this); }

void KeepoutArea::clearCaches() {
    BoardItem::clearCaches();
    std::lock_guard lock(cacheMutex());
    derived_.reset();
}

void KeepoutArea::changeSide(geometry::IntegerPoint pole) {
    placement_.changeSide(pole);
    if (getBoard()) layer_ = getBoard()->layerCount() - 1 - layer_;
    clearCaches();
}

void KeepoutArea::rotate(int factor, geometry::IntegerPoint pole) {
    placement_.rotate(factor, pole);
    clearCaches();
}

void KeepoutArea::rotateByAngle(double degrees, geometry::IntegerPoint pole) {
    placement_.rotateByAngle(degrees, pole);
    clearCaches();
}

void KeepoutArea::moveBy(geometry::IntegerVector vector) {
    placement_.moveBy(vector);
    clearCaches();
}

void KeepoutArea::writeKeepoutFields(ItemOutputStream& stream) const {
    stream.writeInt(getId());
    stream.writeInts(nets());
    stream.writeInt(getClearanceClass());
    stream.writeInt(getComponentNo());
    stream.writeInt(ordinal(getLockLevel()));
    stream.writeInt(layer_);
    stream.writeText(name_);
    stream.writeDouble(placement_.rotation());
    stream.writeBool(placement_.isSideChanged());
    stream.writeVector(placement_.translation());
    stream.writeArea(relativeArea_.get());
}

bool KeepoutArea::writeTo(ItemOutputStream& stream) const {
    stream.beginItem(className());
    writeKeepoutFields(stream);
    stream.endItem();
    return !stream.failed();
}

void KeepoutArea::drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                                  const DrawingContext& context) const {
    if (!graphics || intensity <= 0.0) return;
    if (layer_ < 0 || static_cast<std::size_t>(layer_) >= colours.size()) return;
    const double visibility = context.getLayerFactor(layer_);
    if (visibility <= 0.0) return;
    const geometry::AreaPtr area = getArea();
    if (!area) return;
    context.fillArea(*area, graphics, colours[static_cast<std::size_t>(layer_)], intensity * visibility);
}

ItemColourTable::ColoursPtr KeepoutArea::drawColours(const DrawingContext& context) const {
    return context.getKeepoutColours();
}

double KeepoutArea::drawIntensity(const DrawingContext& context) const { return context.getKeepoutFactor(); }

void KeepoutArea::printHeading(InfoOutput& out, const Locale& locale) const {
    const MessageSet& texts = itemTexts();
    out.appendBold(texts.text(locale, titleKey()));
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
