/*
 * Derives where a pin and its pads lie from the component's placement, the package pin and the
 * padstack, and exchanges the nets of two pins. getCentre and shapeOnLayer keep their results;
 * rotate, rotateByAngle and changeSide only drop them, so the component has to change before the
 * pin is queried again. relativeOffset and buildLayerShapes mirror and turn in the same order and
 * must stay in agreement, or centres and pads drift apart. A missing component, package or
 * padstack yields null, an empty result or a default value.
 */
#include "router/board/ComponentPin.h"

#include "router/board/BoardContainer.h"
#include "router/board/ConductorTexts.h"
#include "router/board/ItemFieldWriter.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Vector.h"

#include <cmath>
#include <numbers>
#include <string>

namespace marrowick::board {

namespace {

// Negative multiples count too: fmod gives -0.0 for them, which equals 0.0.
bool isQuarterTurn(double degrees) { return std::fmod(degrees, 90.0) == 0.0; }

// Brings the turns into the range 0 to 3. -90 degrees give n = -1 and (-1 + 4) % 4 = 3; 450
// degrees give n = 5 and then 1. The added 4 is needed because % keeps the sign of a negative n.
// Expects a multiple of 90, since the division drops the rest.
int quarterTurns(double degrees) {
    const int n = static_cast<int>(std::lround(degrees)) / 90;
    return ((n % 4) + 4) % 4;
}

// A null area, or one that is not a convex outline, comes out as null.
geometry::ConvexOutlinePtr outline(const geometry::AreaPtr& area) {
    return std::dynamic_pointer_cast<const geometry::ConvexOutline>(area);
}

// Turned about the origin: exactly by quarter turns, else approximately.
geometry::ConvexOutlinePtr turned(const geometry::ConvexOutlinePtr& shape, double degrees) {
    if (!shape || degrees == 0.0) return shape;
    if (isQuarterTurn(degrees)) {
        const int n = quarterTurns(degrees);
        return n == 0 ? shape : outline(shape->turn90Degree(n, geometry::IntegerPoint::ZERO));
    }
    return outline(shape->rotateApprox(degrees / 180.0 * std::numbers::pi, geometry::RealPoint::ZERO));
}

// Has to turn the same way as the shape version above. Angles other than quarter turns end on the
// nearest grid point, so turning there and back need not restore the vector.
geometry::IntegerVector turned(geometry::IntegerVector v, double degrees) {
    if (isQuarterTurn(degrees)) return v.turn90Degree(quarterTurns(degrees));
    const geometry::RealPoint p =
        v.toFloat().rotate(degrees / 180.0 * std::numbers::pi, geometry::RealPoint::ZERO);
    const geometry::IntegerPoint q = p.round();
    return {q.x, q.y};
}

// Null passes through here as in turned and moved, so a step that yields no outline leaves null at
// the end of the chain.
geometry::ConvexOutlinePtr mirrored(const geometry::ConvexOutlinePtr& shape) {
    return shape ? outline(shape->mirrorAtYAxis(geometry::IntegerPoint::ZERO)) : shape;
}

geometry::ConvexOutlinePtr moved(const geometry::ConvexOutlinePtr& shape, geometry::IntegerVector v) {
    return shape ? outline(shape->translateBy(geometry::Vector(v))) : shape;
}

void warnPin(const ComponentPin& pin, const std::string& what) {
    geometry::Diagnostics::line("Pin " + std::to_string(pin.getPinIndex()) + " of component " +
                                std::to_string(pin.getComponentNo()) + ": " + what);
}

} // namespace

// The base class gets no centre, so the first getCentre works it out.
ComponentPin::ComponentPin(int componentNo, int pinIndex, std::span<const int> nets, int clearanceClass, int id,
                           LockLevel lockLevel, BoardContainer* board)
    : DrilledItem(std::nullopt, nets, clearanceClass, id, componentNo, lockLevel, board), pinIndex_(pinIndex),
      swapPartner_{componentNo, pinIndex} {}

ComponentPin::ComponentPin(const ComponentPin& other, int id)
    : DrilledItem(other, id), pinIndex_(other.pinIndex_), swapPartner_(other.swapPartner_) {}

// The copying constructor is private and out of reach for make_shared, hence the plain new.
std::shared_ptr<BoardItem> ComponentPin::copy(int id) const {
    return std::shared_ptr<ComponentPin>(new ComponentPin(*this, id));
}

// The pin's own key needs no lookup, so a pin that is its own partner is found even without a
// board.
ComponentPinPtr ComponentPin::getSwapPartner() const {
    if (swapPartner_ == key()) return std::static_pointer_cast<ComponentPin>(sharedItem());
    BoardContainer* board = getBoard();
    return board ? board->findPin(swapPartner_.componentNo, swapPartner_.pinIndex) : nullptr;
}

const designfile::PackagePin* ComponentPin::packagePin() const {
    const ComponentPtr component = getComponent();
    if (!component) {
        warnPin(*this, "the component is missing");
        return nullptr;
    }
    const designfile::PackagePtr& package = component->getPackage();
    if (!package) {
        warnPin(*this, "the component has no package");
        return nullptr;
    }
    return package->pin(pinIndex_);
}

// The package pin names its padstack only by number; the padstack itself comes from the board's
// library, so a pin without a board has none.
designfile::PadstackPtr ComponentPin::getPadstack() const {
    const designfile::PackagePin* pin = packagePin();
    BoardContainer* board = getBoard();
    if (!pin || !board || !board->library().padstacks()) return nullptr;
    return board->library().padstacks()->get(pin->padstackNumber);
}

// Without a component the pin counts as lying on the front, and padstackLayer then keeps the layer
// order.
bool ComponentPin::isOnFrontSide() const {
    const ComponentPtr component = getComponent();
    return !component || component->isOnFront();
}

geometry::IntegerVector ComponentPin::relativeOffset() const {
    const ComponentPtr component = getComponent();
    const designfile::PackagePin* pin = packagePin();
    if (!component || !pin) return {};
    const bool back = !component->isOnFront();
    // On the back the order of mirroring and turning matters. An offset of (10, 0) mirrored first
    // becomes (-10, 0) and is then turned; with a quarter turn first it lies on the y axis, where
    // mirroring changes nothing. The two results point in opposite directions.
    const bool mirrorAfterRotation = getBoard()->components().isMirrorAfterRotation();
    geometry::IntegerVector v = pin->relativePosition;
    if (back && !mirrorAfterRotation) v = v.mirrorAtYAxis();
    v = turned(v, component->getRotation());
    if (back && mirrorAfterRotation) v = v.mirrorAtYAxis();
    return v;
}

geometry::IntegerPoint ComponentPin::getCentre() const {
    if (const std::optional<geometry::IntegerPoint> stored = storedCentre()) return *stored;
    const ComponentPtr component = getComponent();
    if (!component || !component->getLocation()) {
        warnPin(*this, "no placed component gives its centre");
        // Returned without being stored, so a later query tries again once the component is
        // placed.
        return {};
    }
    // The shapes queried below are built from the location and never from this centre; if
    // buildLayerShapes called getCentre, the two would recurse without end.
    geometry::IntegerPoint centre = component->getLocation()->translateBy(relativeOffset());
    const int count = lastLayer() - firstLayer() + 1;
    bool found = false;
    // The first layer that has a pad decides alone; pads on later layers do not shift the centre.
    for (int i = 0; i < count && !found; ++i) {
        const geometry::ConvexOutlinePtr shape = shapeOnLayer(i);
        if (!shape) continue;
        found = true;
        // An offset pad: the centre moves into it.
        if (!shape->containsInside(geometry::Point(centre))) centre = shape->centreOfGravity().round();
    }
    if (!found) warnPin(*this, "the padstack has no pad on any layer");
    // Stored even when no pad was found, so that warning does not come back until the centre is
    // forgotten.
    publishCentre(centre);
    return centre;
}

// On the back the layers count in reverse, unless the padstack fixes them. With 4 layers and
// firstLayer() at 3, relative layer 0 gives 4 - 0 - 3 - 1 = 0, so a pad on the board's last layer
// takes its shape from the padstack's first.
int ComponentPin::padstackLayer(int i) const {
    const designfile::PadstackPtr padstack = getPadstack();
    if (isOnFrontSide() || (padstack && padstack->layersFixed())) return firstLayer() + i;
    const int n = padstack ? padstack->layerCount() : 0;
    return n - i - firstLayer() - 1;
}

LayerShapesPtr ComponentPin::layerShapes() const {
    return cachedLayerShapes([this] { return buildLayerShapes(); });
}

LayerShapes ComponentPin::buildLayerShapes() const {
    const ComponentPtr component = getComponent();
    const designfile::PackagePin* pin = packagePin();
    const designfile::PadstackPtr padstack = getPadstack();
    if (!component || !pin || !padstack || !component->getLocation()) {
        warnPin(*this, "no pad shapes without placed component, package pin and padstack");
        return {};
    }
    // A last layer below the first gives 0 here; a negative count would become a huge size in the
    // cast for reserve.
    const int count = std::max(padstack->lastLayer() - padstack->firstLayer() + 1, 0);
    const bool back = !component->isOnFront();
    const bool mirrorAfterRotation = getBoard()->components().isMirrorAfterRotation();
    const geometry::IntegerPoint location = *component->getLocation();
    LayerShapes shapes;
    shapes.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        geometry::ConvexOutlinePtr shape = padstack->shape(padstackLayer(k));
        if (!shape) {
            // An empty layer keeps its place, because shapeOnLayer finds a pad by its index.
            shapes.push_back(nullptr);
            continue;
        }
        // The pin's rotation turns the pad about its own origin and so comes before the shift by
        // the offset. The component's rotation turns about the component's origin, so it comes
        // after that shift and before the move to the location.
        shape = turned(shape, pin->rotation);
        geometry::IntegerVector offset = pin->relativePosition;
        if (back && !mirrorAfterRotation) {
            shape = mirrored(shape);
            // The offset is mirrored by itself, since the shape has not been shifted by it yet.
            // When mirroring comes last, the shape already carries the offset and one mirroring
            // serves both.
            offset = offset.mirrorAtYAxis();
        }
        shape = moved(shape, offset);
        shape = turned(shape, component->getRotation());
        if (back && mirrorAfterRotation) shape = mirrored(shape);
        shape = moved(shape, location.differenceBy(geometry::IntegerPoint::ZERO));
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

// i counts from firstLayer(), not from the board's first layer. An index out of range gives null,
// just as a layer without a pad does.
geometry::ConvexOutlinePtr ComponentPin::shapeOnLayer(int i) const {
    const LayerShapesPtr shapes = layerShapes();
    if (i < 0 || static_cast<std::size_t>(i) >= shapes->size()) return nullptr;
    return (*shapes)[static_cast<std::size_t>(i)];
}

geometry::ConvexOutlinePtr ComponentPin::padstackShapeOnBoardLayer(int layer) const {
    const designfile::PadstackPtr padstack = getPadstack();
    geometry::ConvexOutlinePtr shape =
        padstack && isOnLayer(layer) ? padstack->shape(padstackLayer(layer - firstLayer())) : nullptr;
    if (!shape) warnPin(*this, "no pad on layer " + std::to_string(layer));
    return shape;
}

// Measured on the padstack's own shape, so the pin needs no placed pads for it and the rotation
// plays no part.
double ComponentPin::padMaxSize(int layer) const {
    const geometry::ConvexOutlinePtr shape = padstackShapeOnBoardLayer(layer);
    return shape ? shape->maxExtent() : 0.0;
}

double ComponentPin::padMinSize(int layer) const {
    const geometry::ConvexOutlinePtr shape = padstackShapeOnBoardLayer(layer);
    return shape ? shape->minExtent() : 0.0;
}

// A smallest size of 20 gives 20 * 0.5 - 1 = 9. A missing pad has size 0 and would give -1, which
// the lower bound raises to 1. Halves round up: 25 gives 11.5 and then 12.
int ComponentPin::exitAllowance(int layer) const {
    const double allowance = std::max(padMinSize(layer) * 0.5 - 1.0, 1.0);
    return static_cast<int>(std::floor(allowance + 0.5));
}

ItemSet ComponentPin::swappablePins() const {
    ItemSet result;
    const ComponentPtr component = getComponent();
    BoardContainer* board = getBoard();
    if (!component || !board || !component->getLibraryPart()) return result;
    const designfile::PartSwapGroup& group = *component->getLibraryPart();
    const designfile::OrderedIntEntry* own = group.pin(pinIndex_);
    // A swap code of 0 or less means that the pin can be exchanged with no other.
    if (!own || own->gateSwapCode <= 0) return result;
    for (int i = 0; i < group.pinCount(); ++i) {
        if (i == pinIndex_) continue;
        const designfile::OrderedIntEntry& entry = group.pins()[static_cast<std::size_t>(i)];
        // Both the code and the gate have to match, so pins of another gate stay out even when
        // they carry the same code.
        if (entry.gateSwapCode != own->gateSwapCode || entry.gateName != own->gateName) continue;
        if (ComponentPinPtr pin = board->findPin(getComponentNo(), entry.pinIndex)) {
            result.insert(pin);
        } else {
            warnPin(*this, "the board has no pin " + std::to_string(entry.pinIndex) + " to swap with");
        }
    }
    return result;
}

bool ComponentPin::exchangeWith(ComponentPin& other) {
    // Tested before anything is saved or changed, so a refusal leaves both pins as they were. Only
    // the net counts are tested here; which pins belong together is decided in swappablePins.
    if (netCount() > 1 || other.netCount() > 1) {
        warnPin(*this, "pins with several nets cannot be exchanged");
        return false;
    }
    if (&other == this) return true;
    // Both are saved before either changes, so that undo brings back the
    // nets and the partners of both.
    if (BoardContainer* board = getBoard()) {
        board->itemStore().saveForChange(*this);
        if (other.getBoard()) other.getBoard()->itemStore().saveForChange(other);
    }
    // Both nets are read before either pin changes, and 0 stands for no net. With net 5 here and
    // none on other, this pin loses 5 and other receives it.
    const int ownNet = netCount() > 0 ? getNet(0) : 0;
    const int otherNet = other.netCount() > 0 ? other.getNet(0) : 0;
    // The nets change places exactly: a pin without net hands on none, and
    // the pin that had one loses it.
    if (otherNet > 0) {
        assignNet(otherNet);
    } else if (ownNet > 0) {
        removeNet(ownNet);
    }
    if (ownNet > 0) {
        other.assignNet(ownNet);
    } else if (otherNet > 0) {
        other.removeNet(otherNet);
    }
    // The keys trade places instead of pointing at each other, which keeps chains of exchanges
    // right: after A with B and then B with C, A plays B, B plays C and C plays A. Repeating an
    // exchange undoes it.
    std::swap(swapPartner_, other.swapPartner_);
    return true;
}

// The arguments go unused because the position comes from the component, which is turned
// separately. A query between this call and the component's turn would store the old place again.
void ComponentPin::rotate(int, geometry::IntegerPoint) {
    forgetCentre();
    clearCaches();
}

void ComponentPin::rotateByAngle(double, geometry::IntegerPoint) {
    forgetCentre();
    clearCaches();
}

void ComponentPin::changeSide(geometry::IntegerPoint) {
    forgetCentre();
    clearCaches();
}

ItemColourTable::ColoursPtr ComponentPin::drawColours(const DrawingContext& context) const {
    return context.getPinColours();
}

double ComponentPin::drawIntensity(const DrawingContext& context) const { return context.getPinFactor(); }

// Whatever reads the stream back has to take the fields in this order. The partner goes out as its
// two numbers, so it need not have been written before this pin.
bool ComponentPin::writeTo(ItemOutputStream& stream) const {
    stream.beginItem("ComponentPin");
    writeCommonItemFields(stream, *this);
    stream.writeInt(pinIndex_);
    stream.writeInt(swapPartner_.componentNo);
    stream.writeInt(swapPartner_.pinIndex);
    stream.endItem();
    return !stream.failed();
}

void ComponentPin::printInfo(InfoOutput& out, const Locale& locale) const {
    const MessageSet& texts = conductorTexts();
    out.appendBold(texts.text(locale, "pin"));
    if (const ComponentPtr component = getComponent())
        out.append(Messages::join({" ", texts.text(locale, "of_component"), " ", component->name()}));
    if (const designfile::PackagePin* pin = packagePin()) out.append(Messages::join({" ", pin->name}));
    printPadstackAndCentre(out, locale);
    printCommonInfo(out, locale);
    out.newLine();
}

} // namespace marrowick::board
