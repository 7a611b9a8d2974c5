#include "router/board/ComponentBodyOutline.h"

#include "router/board/AreaPlacement.h"
#include "router/board/BoardContainer.h"
#include "router/board/ItemOutputStream.h"
#include "router/board/ItemTexts.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/Area.h"
#include "router/geometry/Diagnostics.h"

#include <array>
#include <string>

namespace marrowick::board {

namespace {
const std::array<int, 0> NO_NETS{};
} // namespace

ComponentBodyOutline::ComponentBodyOutline(geometry::AreaPtr relativeArea, geometry::Vector translation,
                                           double rotation, bool sideChanged, int componentNo, int id,
                                           LockLevel lockLevel, BoardContainer* board)
    : BoardItem(NO_NETS, 0, id, componentNo, lockLevel, board),
      placement_(sideChanged, rotation, std::move(translation)), relativeArea_(std::move(relativeArea)) {}

ComponentBodyOutline::ComponentBodyOutline(const ComponentBodyOutline& other, int id)
    : BoardItem(other, id), placement_(other.placement_), relativeArea_(other.relativeArea_) {}

std::shared_ptr<BoardItem> ComponentBodyOutline::copy(int id) const {
    return std::shared_ptr<BoardItem>(new ComponentBodyOutline(*this, id));
}

int ComponentBodyOutline::getLayer() const {
    if (placement_.isSideChanged()) return 0;
    return getBoard() ? getBoard()->layerCount() - 1 : 0;
}

geometry::AreaPtr ComponentBodyOutline::getArea() const {
    {
        std::lock_guard lock(cacheMutex());
        if (absoluteArea_) return absoluteArea_;
    }
    if (!relativeArea_) {
        geometry::Diagnostics::line("component outline " + std::to_string(getId()) + ": no area");
        return nullptr;
    }
    const bool mirrorAfterRotation = getBoard() && getBoard()->components().isMirrorAfterRotation();
    geometry::AreaPtr area = placement_.place(relativeArea_, mirrorAfterRotation);
    std::lock_guard lock(cacheMutex());
    if (!absoluteArea_) absoluteArea_ = std::move(area);
    return absoluteArea_;
}

geometry::AxisBox ComponentBodyOutline::boundingBox() const {
    const geometry::AreaPtr area = getArea();
    return area ? area->boundingBox() : geometry::AxisBox::EMPTY;
}

void ComponentBodyOutline::clearCaches() {
    BoardItem::clearCaches();
    std::lock_guard lock(cacheMutex());
    absoluteArea_.reset();
}

void ComponentBodyOutline::changeSide(geometry::IntegerPoint pole) {
    placement_.changeSide(pole);
    clearCaches();
}

void ComponentBodyOutline::rotate(int factor, geometry::IntegerPoint pole) {
    placement_.rotate(factor, pole);
    clearCaches();
}

void ComponentBodyOutline::rotateByAngle(double degrees, geometry::IntegerPoint pole) {
    placement_.rotateByAngle(degrees, pole);
    clearCaches();
}

void ComponentBodyOutline::moveBy(geometry::IntegerVector vector) {
    placement_.moveBy(vector);
    clearCaches();
}

bool ComponentBodyOutline::writeTo(ItemOutputStream& stream) const {
    stream.beginItem("ComponentBodyOutline");
    stream.writeInt(getId());
    stream.writeInt(getComponentNo());
    stream.writeInt(ordinal(getLockLevel()));
    stream.writeDouble(placement_.rotation());
    stream.writeBool(placement_.isSideChanged());
    stream.writeVector(placement_.translation());
    stream.writeArea(relativeArea_.get());
    stream.endItem();
    return !stream.failed();
}

void ComponentBodyOutline::drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours,
                                           double intensity, const DrawingContext& context) const {
    if (!graphics || intensity <= 0.0) return;
    const int layer = getLayer();
    if (layer < 0 || static_cast<std::size_t>(layer) >= colours.size()) return;
    const double visibility = context.getLayerFactor(layer);
    if (visibility <= 0.0) return;
    const geometry::AreaPtr area = getArea();
    if (!area) return;
    context.drawAreaBorder(*area, 1.0, colours[static_cast<std::size_t>(layer)], graphics, intensity * visibility);
}

ItemColourTable::ColoursPtr ComponentBodyOutline::drawColours(const DrawingContext& context) const {
    const int layers = std::max(getBoard() ? getBoard()->layerCount() : getLayer() + 1, 1);
    const Colour colour = context.getComponentOutlineColours()[placement_.isSideChanged() ? 1 : 0];
    return std::make_shared<const ItemColourTable::Colours>(static_cast<std::size_t>(layers), colour);
}

double ComponentBodyOutline::drawIntensity(const DrawingContext& context) const {
    return context.getComponentOutlineFactor();
}

void ComponentBodyOutline::printInfo(InfoOutput& out, const Locale& locale) const {
    const MessageSet& texts = itemTexts();
    out.appendBold(texts.text(locale, "component_outline"));
    if (const ComponentPtr component = getComponent()) {
        out.appendSeparator();
        out.append(texts.text(locale, "of_component") + " ");
        out.appendObjectLink(component->name(), texts.text(locale, "component_outline"), component);
    }
    printAreaInfo(out, locale);
    out.newLine();
}

} // namespace marrowick::board
