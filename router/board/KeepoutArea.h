#pragma once

#include "router/board/AreaPlacement.h"
#include "router/board/BoardItem.h"
#include "router/geometry/Vector.h"

#include <string>
#include <vector>

namespace marrowick::board {

// A region on one layer in which traces and vias of other nets may not lie.
// The area is kept in its own frame (a component's, or the board's) together
// with a rotation, a side flag and a translation; the board area is derived
// from them on demand. Base of the via keepout, the placement keepout and the
// copper area.
class KeepoutArea : public BoardItem {
public:
    using BoardItem::treeShape;
    using BoardItem::treeShapeCount;

    KeepoutArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                bool sideChanged, std::span<const int> nets, int clearanceClass, int id, int componentNo,
                std::string name, LockLevel lockLevel, BoardContainer* board);
    // Without nets.
    KeepoutArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                bool sideChanged, int clearanceClass, int id, int componentNo, std::string name,
                LockLevel lockLevel, BoardContainer* board);

    // The area on the board (cached); null with a warning without area.
    geometry::AreaPtr getArea() const;
    // The area split into convex pieces (cached); none (warning) without area.
    std::vector<geometry::ConvexPolygonShapePtr> convexPieces() const;
    int getLayer() const { return layer_; }
    const geometry::AreaPtr& getRelativeArea() const { return relativeArea_; }
    // Degrees in [0, 360).
    double getRotation() const { return placement_.rotation(); }
    bool isSideChanged() const { return placement_.isSideChanged(); }
    const geometry::Vector& getTranslation() const { return placement_.translation(); }
    // Empty when the area has no name.
    const std::string& getName() const { return name_; }

    // BoardItem
    ItemType type() const override { return ItemType::KEEPOUT; }
    std::shared_ptr<BoardItem> copy(int id) const override;
    geometry::AxisBox boundingBox() const override;
    TreeShapes computeTreeShapes(const ItemSearchTree& tree) const override;
    void changeSide(geometry::IntegerPoint pole) override;
    void clearCaches() override;
    int firstLayer() const override { return layer_; }
    int lastLayer() const override { return layer_; }
    bool isOnLayer(int layer) const override { return layer == layer_; }
    void rotateByAngle(double degrees, geometry::IntegerPoint pole) override;
    int shapeLayer(int index) const override { return layer_; }
    // The number of convex pieces; 0 without area.
    int treeShapeCount() const override;
    void moveBy(geometry::IntegerVector vector) override;
    void rotate(int factor, geometry::IntegerPoint pole) override;
    bool writeTo(ItemOutputStream& stream) const override;
    void drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                         const DrawingContext& context) const override;
    ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const override;
    double drawIntensity(const DrawingContext& context) const override;
    int drawPriority() const override { return 1; }
    // The first corner of the area's border (a point of the area).
    geometry::IntegerPoint ratsNestPoint() const override;
    void printInfo(InfoOutput& out, const Locale& locale) const override;

protected:
    KeepoutArea(const KeepoutArea& other, int id);

    // The class name written to snapshots.
    virtual std::string_view className() const { return "KeepoutArea"; }
    // The title of the information entry (a key of the item texts).
    virtual std::string_view titleKey() const { return "keepout"; }
    // Bold title, name and layer.
    void printHeading(InfoOutput& out, const Locale& locale) const;
    // Writes the fields shared by all keepout kinds.
    void writeKeepoutFields(ItemOutputStream& stream) const;

private:
    struct Derived {
        geometry::AreaPtr area;
        std::vector<geometry::ConvexPolygonShapePtr> pieces;
    };
    // The derived area and pieces, computed once after every change.
    std::shared_ptr<const Derived> derived() const;
    Derived computeDerived() const;
    bool mirrorAfterRotation() const;

    AreaPlacement placement_;
    geometry::AreaPtr relativeArea_;
    mutable std::shared_ptr<const Derived> derived_;
    std::string name_;
    int layer_;
};

} // namespace marrowick::board
