#pragma once

#include "router/board/BoardItem.h"
#include "router/designfile/records/Padstack.h"
#include "router/geometry/RealPoint.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace marrowick::board {

class CopperArea;

// The pad shapes of a drilled item on the board, one per layer of its
// padstack from its first to its last layer with a shape; null where the
// padstack has no pad.
using LayerShapes = std::vector<geometry::ConvexOutlinePtr>;
using LayerShapesPtr = std::shared_ptr<const LayerShapes>;

// An item that sits on a point and reaches through a range of layers with
// one pad shape per layer: component pins and vias. Moving one leaves traces
// behind from its old position to the new one, so that its connections stay.
//
// The layer range, the centre of a pin and the pad shapes are derived on
// first use; concurrent readers may fill these caches, the one thread that
// changes the board clears them.
class DrilledItem : public BoardItem {
public:
    // The drill point. Pins derive it from their component.
    virtual geometry::IntegerPoint getCentre() const;
    geometry::RealPoint getCentreApprox() const { return geometry::RealPoint(getCentre()); }
    // Stores, nothing else.
    void setCentre(geometry::IntegerPoint centre);
    virtual designfile::PadstackPtr getPadstack() const = 0;
    // The pad shape on layer firstLayer() + i on the board, or null.
    virtual geometry::ConvexOutlinePtr shapeOnLayer(int i) const = 0;
    // The pad shape on a board layer; warning and null outside the range.
    geometry::ConvexOutlinePtr shapeOnBoardLayer(int layer) const;
    // The shape stored in the default tree (in a given tree) for a board
    // layer; warning and null outside the range.
    geometry::ConvexPolygonShapePtr treeShapeOnBoardLayer(int layer) const;
    geometry::ConvexPolygonShapePtr treeShapeOnBoardLayer(const ItemSearchTree& tree, int layer) const;
    // The centre as a degenerate shape.
    geometry::ConvexPolygonShapePtr centreShape() const;
    // True; pins: their component's side.
    virtual bool isOnFrontSide() const { return true; }
    // The smaller extent of the pads on the item's signal layers, the least
    // over those layers; 2147483647 when there is none. Computed once.
    double minPadExtent() const;
    // The least distance of the pad borders from the centre; the largest
    // double without shapes.
    double minShapeDistanceToCentre() const;
    // Copper of one net that overlaps on a common layer is joined: two pads
    // that overlap or touch there.
    bool padsOverlap(const DrilledItem& other) const;
    // The area holds the centre, or the pad on the area's layer overlaps it.
    bool touchesArea(const CopperArea& area) const;
    // A trace end of this half width on the layer lies on the centre, or its
    // copper overlaps the pad there (by traceEndReach).
    bool touchesTraceEnd(const geometry::Point& end, int layer, int halfWidth) const;
    // How far from the pad an end of this half width still joins it: the
    // half width less HOST_ARC_SLACK_UM. The host draws a pad's rounded
    // corners by its own polygon, up to that much inside the design file's,
    // and an end at the very edge of its copper's reach is open there.
    double traceEndReach(int halfWidth) const;
    static constexpr double HOST_ARC_SLACK_UM = 5.0;
    // The end corner of the trace in contact with this item (Trace::endContacts):
    // the centre, else an end of a common net that takes the pad off it.
    std::optional<geometry::Point> touchingEndOf(const Trace& trace) const;

    // BoardItem
    int firstLayer() const override { return layerRange().first; }
    int lastLayer() const override { return layerRange().second; }
    bool isOnLayer(int layer) const override;
    int shapeLayer(int index) const override;
    int treeShapeCount() const override;
    geometry::AxisBox boundingBox() const override;
    TreeShapes computeTreeShapes(const ItemSearchTree& tree) const override;
    ItemSet normalContacts() const override;
    std::vector<geometry::IntegerPoint> attachPoints() const override { return {getCentre()}; }
    std::optional<geometry::Point> contactPoint(const BoardItem& other) const override;
    std::optional<geometry::Point> contactPointWithTrace(const Trace& trace) const override;
    std::optional<geometry::Point> contactPointWithDrilledItem(const DrilledItem& item) const override;
    void moveBy(geometry::IntegerVector vector) override;
    void rotate(int factor, geometry::IntegerPoint pole) override;
    void rotateByAngle(double degrees, geometry::IntegerPoint pole) override;
    void changeSide(geometry::IntegerPoint pole) override;
    void clearCaches() override;
    // Moves on the board and lays a trace per connected layer from the old
    // centre to the new one.
    void translateBy(geometry::IntegerVector vector) override;
    geometry::IntegerPoint ratsNestPoint() const override { return getCentre(); }
    int drawPriority() const override { return 3; }
    void drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                         const DrawingContext& context) const override;

protected:
    // A via passes its centre; a pin none (derived on demand).
    DrilledItem(std::optional<geometry::IntegerPoint> centre, std::span<const int> nets, int clearanceClass, int id,
                int componentNo, LockLevel lockLevel, BoardContainer* board);
    DrilledItem(const DrilledItem& other, int id);

    // The stored centre, none while it is not yet derived.
    std::optional<geometry::IntegerPoint> storedCentre() const;
    // Keeps a derived centre (pins).
    void publishCentre(geometry::IntegerPoint centre) const;
    // Forgets the centre (pins derive it again).
    void forgetCentre() { centreSet_.store(false, std::memory_order_release); }
    // The first and last layer of the padstack as seen on the board; pins
    // of back-side components mirror it unless the padstack keeps its layers.
    std::pair<int, int> computeLayerRange() const;
    // The cached pad shapes, built by build() on first use.
    template <class Build>
    LayerShapesPtr cachedLayerShapes(Build&& build) const;
    void dropLayerShapes();
    // The padstack as a link and the centre, for the information entries.
    void printPadstackAndCentre(InfoOutput& out, const Locale& locale) const;

private:
    std::pair<int, int> layerRange() const;

    static constexpr std::uint64_t NO_RANGE = ~std::uint64_t{0};
    mutable std::atomic<double> minPadExtentCache_{-1.0};
    mutable std::atomic<std::uint64_t> centre_{0};
    mutable std::atomic<bool> centreSet_{false};
    mutable std::atomic<std::uint64_t> layerRange_{NO_RANGE};
    mutable LayerShapesPtr layerShapes_;
};

template <class Build>
LayerShapesPtr DrilledItem::cachedLayerShapes(Build&& build) const {
    {
        std::lock_guard lock(cacheMutex());
        if (layerShapes_) return layerShapes_;
    }
    auto built = std::make_shared<const LayerShapes>(build());
    std::lock_guard lock(cacheMutex());
    if (!layerShapes_) layerShapes_ = std::move(built);
    return layerShapes_;
}

} // namespace marrowick::board
