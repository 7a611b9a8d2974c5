#pragma once

#include "router/board/PlacedArea.h"

#include <string>

namespace marrowick::board {

// A region on one layer in which traces and vias of other nets may not lie.
// Base of the via keepout, the placement keepout and the copper area.
class KeepoutArea : public PlacedArea {
public:
    using PlacedArea::treeShape;
    using PlacedArea::treeShapeCount;

    KeepoutArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                bool sideChanged, std::span<const int> nets, int clearanceClass, int id, int componentNo,
                std::string name, LockLevel lockLevel, BoardContainer* board);
    // Without nets.
    KeepoutArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                bool sideChanged, int clearanceClass, int id, int componentNo, std::string name,
                LockLevel lockLevel, BoardContainer* board);

    int getLayer() const { return layer_; }
    // Empty when the area has no name.
    const std::string& getName() const { return name_; }

    // BoardItem
    ItemType type() const override { return ItemType::KEEPOUT; }
    std::shared_ptr<BoardItem> copy(int id) const override;
    TreeShapes computeTreeShapes(const ItemSearchTree& tree) const override;
    // Also moves the area to the mirrored layer.
    void changeSide(geometry::IntegerPoint pole) override;
    int firstLayer() const override { return layer_; }
    int lastLayer() const override { return layer_; }
    bool isOnLayer(int layer) const override { return layer == layer_; }
    int shapeLayer(int index) const override { return layer_; }
    // The number of convex pieces; 0 without area.
    int treeShapeCount() const override;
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
    std::string name_;
    int layer_;
};

} // namespace marrowick::board
