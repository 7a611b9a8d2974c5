/*
 * Implements a via as a padstack placed at a centre point: its shapes per layer, its change of
 * board side, the tests for dangling and pushable, and its drawing, storing and printing. Layer
 * shapes are built from the padstack on demand and cached, and shapeOnLayer reads from that list.
 * Several methods accept a via without a padstack and then give an empty or neutral result.
 */
#include "router/board/Via.h"

#include "router/board/BoardContainer.h"
#include "router/board/ConductorTexts.h"
#include "router/board/ItemFieldWriter.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Vector.h"

#include <string>

namespace marrowick::board {

Via::Via(designfile::PadstackPtr padstack, geometry::IntegerPoint centre, std::span<const int> nets,
         int clearanceClass, int id, int componentNo, LockLevel lockLevel, bool attachAllowed, BoardContainer* board)
    : DrilledItem(centre, nets, clearanceClass, id, componentNo, lockLevel, board), padstack_(std::move(padstack)),
      attachAllowed_(attachAllowed) {}

// The copy shares the padstack object with the original and takes over its centre.
Via::Via(const Via& other, int id)
    : DrilledItem(other, id), padstack_(other.padstack_), attachAllowed_(other.attachAllowed_) {
    setCentre(other.getCentre());
}

// Uses new because the copying constructor is private, which std::make_shared could not reach.
std::shared_ptr<BoardItem> Via::copy(int id) const { return std::shared_ptr<Via>(new Via(*this, id)); }

LayerShapesPtr Via::layerShapes() const {
    return cachedLayerShapes([this] {
        LayerShapes shapes;
        if (!padstack_) return shapes;
        const geometry::Vector offset(getCentre().differenceBy(geometry::IntegerPoint::ZERO));
        // Entry 0 belongs to the padstack's first layer, so a span of layers 2 to 4 gives entries
        // 0 to 2. A layer without a shape still adds a null entry, or the later ones would shift.
        for (int layer = padstack_->firstLayer(); layer <= padstack_->lastLayer(); ++layer) {
            const geometry::ConvexOutlinePtr shape = padstack_->shape(layer);
            shapes.push_back(shape ? std::dynamic_pointer_cast<const geometry::ConvexOutline>(shape->translateBy(offset))
                                   : nullptr);
        }
        return shapes;
    });
}

// The index i counts from the padstack's first layer, not from the board's. An index outside the
// span gives null without a message.
geometry::ConvexOutlinePtr Via::shapeOnLayer(int i) const {
    if (!padstack_) {
        geometry::Diagnostics::line("Via " + std::to_string(getId()) + " has no padstack");
        return nullptr;
    }
    const LayerShapesPtr shapes = layerShapes();
    if (i < 0 || static_cast<std::size_t>(i) >= shapes->size()) return nullptr;
    return (*shapes)[static_cast<std::size_t>(i)];
}

void Via::changeSide(geometry::IntegerPoint pole) {
    BoardContainer* board = getBoard();
    if (!board || !padstack_) return;
    // The counterpart is looked up before anything changes, so a failed lookup leaves both
    // padstack and position as they were.
    designfile::PadstackPtr mirrored = board->library().mirroredViaPadstack(padstack_);
    if (!mirrored) return;
    padstack_ = std::move(mirrored);
    DrilledItem::changeSide(pole);
}

bool Via::isDangling() const {
    const ItemSet contacts = normalContacts();
    if (contacts.size() <= 1) return true;
    // Contacts that all span the same layers are connected without the via.
    const BoardItemPtr& first = *contacts.begin();
    // Two contacts both on layer 0 leave the via dangling; one on layer 0 and one on layer 1 need
    // it.
    for (const BoardItemPtr& contact : contacts)
        if (contact->firstLayer() != first->firstLayer() || contact->lastLayer() != first->lastLayer()) return false;
    return true;
}

bool Via::isPushable() const { return !isUserLocked() && netCount() > 0; }

ItemColourTable::ColoursPtr Via::drawColours(const DrawingContext& context) const {
    // The drawing context keeps no colours of their own for vias without
    // nets; they take the unlocked via colours.
    if (netCount() == 0) return context.getViaColours(false);
    // This comes before the lock state, so a single-layer via with nets has pin colours even when
    // user-locked.
    if (firstLayer() == lastLayer()) return context.getPinColours();
    return context.getViaColours(isUserLocked());
}

double Via::drawIntensity(const DrawingContext& context) const {
    // Uses the same test as drawColours, so pin colours go with the pin factor, and a via without
    // nets keeps the via factor.
    if (netCount() > 0 && firstLayer() == lastLayer()) return context.getPinFactor();
    return context.getViaFactor();
}

bool Via::writeTo(ItemOutputStream& stream) const {
    stream.beginItem("Via");
    writeCommonItemFields(stream, *this);
    // Number 0 is written in place of a missing padstack, so the item has the same fields in
    // either case.
    stream.writeInt(padstack_ ? padstack_->number() : 0);
    stream.writePoint(geometry::Point(getCentre()));
    stream.writeBool(attachAllowed_);
    stream.endItem();
    return !stream.failed();
}

void Via::printInfo(InfoOutput& out, const Locale& locale) const {
    out.appendBold(conductorTexts().text(locale, "via"));
    printPadstackAndCentre(out, locale);
    printCommonInfo(out, locale);
    out.newLine();
}

} // namespace marrowick::board
