#pragma once

#include "router/board/AngledValue.h"
#include "router/board/DrilledItem.h"
#include "router/board/PinExitGeometry.h"
#include "router/designfile/records/PackagePin.h"
#include "router/geometry/Direction.h"
#include "router/geometry/IntegerVector.h"
#include "router/geometry/LineChain.h"

#include <optional>
#include <vector>

namespace marrowick::board {

class ComponentPin;
using ComponentPinPtr = std::shared_ptr<ComponentPin>;

// Which pin a pin is exchanged with, by component number and pin index, so
// that copies kept for undo name the partner without holding it.
struct PinKey {
    int componentNo = 0;
    int pinIndex = 0;
    friend bool operator==(const PinKey&, const PinKey&) = default;
};

// One pin of a placed component. Centre, padstack and pad shapes are derived
// from the component (location, rotation, side) and its package pin in the
// board's library; after the component moves, turns or changes side the pin
// forgets them and derives them again on the next query.
class ComponentPin final : public DrilledItem {
public:
    ComponentPin(int componentNo, int pinIndex, std::span<const int> nets, int clearanceClass, int id,
                 LockLevel lockLevel, BoardContainer* board);

    int getPinIndex() const { return pinIndex_; }
    bool isSingleLayer() const { return firstLayer() == lastLayer(); }
    // The pin whose role this pin now plays: itself until pins are
    // exchanged; null when the board holds no such pin.
    ComponentPinPtr getSwapPartner() const;
    PinKey swapPartnerKey() const { return swapPartner_; }
    PinKey key() const { return {getComponentNo(), pinIndex_}; }

    // The package pin at the pin index; null (warning) without component.
    const designfile::PackagePin* packagePin() const;
    // The package pin's position relative to the component, mirrored and
    // rotated as the component lies.
    geometry::IntegerVector relativeOffset() const;
    // The padstack layer of relative layer i.
    int padstackLayer(int i) const;
    // The largest and smallest size of the pad on a board layer; 0 with a
    // warning where there is none.
    double padMaxSize(int layer) const;
    double padMinSize(int layer) const;
    // The largest trace half width that fits the pad: padMinSize / 2 - 1,
    // at least 1.
    int exitAllowance(int layer) const;

    // The pins of the same component and swap group that this pin may be
    // exchanged with.
    ItemSet swappablePins() const;
    // Exchanges nets and swap partners with other, both saved for undo
    // first; false (warning) when either pin has more than one net.
    bool exchangeWith(ComponentPin& other);

    // The directions in which traces may leave the pad on a layer, each with
    // the distance from the centre to the pad border; empty when the pad
    // does not restrict its exits.
    std::vector<AngledValue> exitRestrictions(int layer) const;
    bool hasExitRestrictions() const;
    // The allowed exit point of the pad grown by the rule book's exit margin
    // and the half width that lies nearest to towards; none without
    // restrictions.
    std::optional<geometry::RealPoint> exitPoint(const geometry::RealPoint& towards, int halfWidth, int layer) const;
    // The exit direction that a trace along polyline should take; none
    // without restrictions or when the polyline does not leave the grown pad.
    std::optional<geometry::Direction> smoothExitFrom(const geometry::LineChain& polyline, int halfWidth,
                                                      int layer) const;
    // The directions of exit restrictions, in order.
    static std::vector<geometry::Direction> exitDirectionsOf(const std::vector<AngledValue>& exits);

    // DrilledItem
    geometry::IntegerPoint getCentre() const override;
    designfile::PadstackPtr getPadstack() const override;
    geometry::ConvexOutlinePtr shapeOnLayer(int i) const override;
    bool isOnFrontSide() const override;

    // BoardItem
    ItemType type() const override { return ItemType::PIN; }
    std::shared_ptr<BoardItem> copy(int id) const override;
    void rotate(int factor, geometry::IntegerPoint pole) override;
    void rotateByAngle(double degrees, geometry::IntegerPoint pole) override;
    void changeSide(geometry::IntegerPoint pole) override;
    ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const override;
    double drawIntensity(const DrawingContext& context) const override;
    bool writeTo(ItemOutputStream& stream) const override;
    void printInfo(InfoOutput& out, const Locale& locale) const override;

private:
    ComponentPin(const ComponentPin& other, int id);

    // The pad shapes on the board, built once.
    LayerShapesPtr layerShapes() const;
    LayerShapes buildLayerShapes() const;
    // The pad on the padstack layer of a board layer, in the padstack's own
    // frame; null with a warning where there is none.
    geometry::ConvexOutlinePtr padstackShapeOnBoardLayer(int layer) const;
    // The exit directions turned as the pad lies, before the distances.
    std::vector<geometry::Direction> exitDirections(int layer) const;
    // The pad on a board layer as a polygon shape grown by the rule book's
    // exit margin and halfWidth; null when exits cannot be computed.
    geometry::ConvexPolygonShapePtr grownPad(int layer, int halfWidth) const;
    // The exit candidates on that grown pad (which goes to grown); none
    // when the pad restricts nothing or cannot be grown.
    std::vector<ExitCandidate> grownExits(int layer, int halfWidth, geometry::ConvexPolygonShapePtr& grown) const;

    int pinIndex_;
    friend class BoardSerializer;
    PinKey swapPartner_;
};

} // namespace marrowick::board
