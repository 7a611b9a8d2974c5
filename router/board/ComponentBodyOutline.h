#pragma once

#include "router/board/PlacedArea.h"

namespace marrowick::board {

// The body outline of a component, drawn on the outer layer of its side. It
// is never an obstacle, never selected and stores no search-tree shapes.
class ComponentBodyOutline final : public PlacedArea {
public:
    using PlacedArea::treeShape;
    using PlacedArea::treeShapeCount;

    ComponentBodyOutline(geometry::AreaPtr relativeArea, geometry::Vector translation, double rotation,
                         bool sideChanged, int componentNo, int id, LockLevel lockLevel, BoardContainer* board);

    // The last board layer on the front, layer 0 on the back.
    int getLayer() const;

    // BoardItem
    ItemType type() const override { return ItemType::COMPONENT_OUTLINE; }
    std::shared_ptr<BoardItem> copy(int id) const override;
    TreeShapes computeTreeShapes(const ItemSearchTree& tree) const override { return {}; }
    int firstLayer() const override { return getLayer(); }
    int lastLayer() const override { return getLayer(); }
    bool isOnLayer(int layer) const override { return layer == getLayer(); }
    bool isObstacleFor(const BoardItem* other) const override { return false; }
    bool isSelectedBy(const ItemKindFilter& filter) const override { return false; }
    int shapeLayer(int index) const override { return getLayer(); }
    int treeShapeCount() const override { return 0; }
    bool writeTo(ItemOutputStream& stream) const override;
    void drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                         const DrawingContext& context) const override;
    ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const override;
    double drawIntensity(const DrawingContext& context) const override;
    int drawPriority() const override { return 3; }
    void printInfo(InfoOutput& out, const Locale& locale) const override;

private:
    ComponentBodyOutline(const ComponentBodyOutline& other, int id) : PlacedArea(other, id) {}
};

} // namespace marrowick::board
