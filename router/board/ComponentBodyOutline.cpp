/*
 * Copies, writes, draws and describes the body outline of a component. The shape and its placement
 * are handed to PlacedArea, whose side flag decides both layer and colour here. drawColours builds
 * a table with one entry per layer and drawWithColours picks the entry at getLayer, so the two
 * must agree on how layers are counted.
 */
#include "router/board/ComponentBodyOutline.h"

#include "router/board/BoardContainer.h"
#include "router/board/ItemOutputStream.h"
#include "router/board/ItemTexts.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/Area.h"

#include <array>
#include <string>

namespace marrowick::board {

namespace {
const std::array<int, 0> NO_NETS{};
} // namespace

ComponentBodyOutline::ComponentBodyOutline(geometry::AreaPtr relativeArea, geometry::Vector translation,
                                           double rotation, bool sideChanged, int componentNo, int id,
                                           LockLevel lockLevel, BoardContainer* board)
    : PlacedArea(std::move(relativeArea), AreaPlacement(sideChanged, rotation, std::move(translation)), NO_NETS, 0,
                 id, componentNo, lockLevel, board) {}

// The copying constructor is private, so std::make_shared could not call it.
std::shared_ptr<BoardItem> ComponentBodyOutline::copy(int id) const {
    return std::shared_ptr<BoardItem>(new ComponentBodyOutline(*this, id));
}

// On a board of 4 layers the front gives 3. Without a board both sides give 0.
int ComponentBodyOutline::getLayer() const {
    if (isSideChanged()) return 0;
    return getBoard() ? getBoard()->layerCount() - 1 : 0;
}

// No field names are passed, so the order of these calls is what tells the fields apart.
bool ComponentBodyOutline::writeTo(ItemOutputStream& stream) const {
    stream.beginItem("ComponentBodyOutline");
    stream.writeInt(getId());
    stream.writeInt(getComponentNo());
    stream.writeInt(ordinal(getLockLevel()));
    writePlacement(stream);
    stream.endItem();
    return !stream.failed();
}

void ComponentBodyOutline::drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours,
                                           double intensity, const DrawingContext& context) const {
    if (!graphics || intensity <= 0.0) return;
    const int layer = getLayer();
    // getLayer is -1 on the front of a board without layers, and the table passed in may be
    // shorter than the board's layer count.
    if (layer < 0 || static_cast<std::size_t>(layer) >= colours.size()) return;
    const double visibility = context.getLayerFactor(layer);
    if (visibility <= 0.0) return;
    const geometry::AreaPtr area = getArea();
    if (!area) return;
    context.drawAreaBorder(*area, 1.0, colours[static_cast<std::size_t>(layer)], graphics, intensity * visibility);
}

// Each layer gets the same colour, entry 0 for the front or 1 for the back. Without a board
// getLayer() + 1 makes one entry, and the outer max keeps the table from being empty.
ItemColourTable::ColoursPtr ComponentBodyOutline::drawColours(const DrawingContext& context) const {
    const int layers = std::max(getBoard() ? getBoard()->layerCount() : getLayer() + 1, 1);
    const Colour colour = context.getComponentOutlineColours()[isSideChanged() ? 1 : 0];
    return std::make_shared<const ItemColourTable::Colours>(static_cast<std::size_t>(layers), colour);
}

double ComponentBodyOutline::drawIntensity(const DrawingContext& context) const {
    return context.getComponentOutlineFactor();
}

void ComponentBodyOutline::printInfo(InfoOutput& out, const Locale& locale) const {
    const MessageSet& texts = itemTexts();
    out.appendBold(texts.text(locale, "component_outline"));
    // The link needs a component; without one the title is followed directly by the area's
    // details.
    if (const ComponentPtr component = getComponent()) {
        out.appendSeparator();
        out.append(texts.text(locale, "of_component") + " ");
        out.appendObjectLink(component->name(), texts.text(locale, "component_outline"), component);
    }
    printAreaInfo(out, locale);
    out.newLine();
}

} // namespace marrowick::board
