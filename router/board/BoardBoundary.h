#pragma once

#include "router/board/BoardItem.h"

#include <vector>

namespace marrowick::board {

// The board outline: one or more polygonal shapes that items must stay
// inside. It lies on every layer and keeps everything but keepout-family
// areas away. Created once per board, system locked, without nets.
//
// In the search trees it stands either as thin shapes along its border lines
// or, when asAreaShapes is set, as the convex pieces of the region outside
// the outline (the outline area).
class BoardBoundary final : public BoardItem {
public:
    using BoardItem::treeShape;
    using BoardItem::treeShapeCount;

    // How far the outline area reaches beyond the outline's bounding box.
    static constexpr int OUTLINE_AREA_MARGIN = 1;

    BoardBoundary(std::vector<geometry::PolygonalShapePtr> outlineShapes, int clearanceClass, int id,
                  BoardContainer* board);

    const std::vector<geometry::PolygonalShapePtr>& outlineShapes() const { return outlineShapes_; }
    bool isAsAreaShapes() const { return asAreaShapes_; }
    // Changing the flag of a boundary on a board re-enters the search trees.
    void setAsAreaShapes(bool flag);
    // Border lines of all outline shapes together.
    int borderLineCount() const;
    // The region outside the outline: the outline's bounding box enlarged by
    // OUTLINE_AREA_MARGIN with the outline shapes as holes (cached).
    geometry::AreaPtr outlineArea() const;
    // Its convex pieces (cached).
    std::vector<geometry::ConvexPolygonShapePtr> outlinePieces() const;
    int layerCount() const;

    // BoardItem
    ItemType type() const override { return ItemType::BOARD_OUTLINE; }
    std::shared_ptr<BoardItem> copy(int id) const override;
    geometry::AxisBox boundingBox() const override;
    TreeShapes computeTreeShapes(const ItemSearchTree& tree) const override;
    void changeSide(geometry::IntegerPoint pole) override;
    void clearCaches() override;
    int firstLayer() const override { return 0; }
    int lastLayer() const override { return layerCount() - 1; }
    bool isOnLayer(int layer) const override { return true; }
    void rotateByAngle(double degrees, geometry::IntegerPoint pole) override;
    // Border lines (or outline pieces) times layers.
    int shapeLayer(int index) const override;
    int treeShapeCount() const override;
    void moveBy(geometry::IntegerVector vector) override;
    void rotate(int factor, geometry::IntegerPoint pole) override;
    bool writeTo(ItemOutputStream& stream) const override;
    void drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                         const DrawingContext& context) const override;
    ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const override;
    double drawIntensity(const DrawingContext& context) const override { return 1.0; }
    int drawPriority() const override { return 3; }
    void printInfo(InfoOutput& out, const Locale& locale) const override;

private:
    BoardBoundary(const BoardBoundary& other, int id);

    struct Derived {
        geometry::AreaPtr area;
        std::vector<geometry::ConvexPolygonShapePtr> pieces;
    };
    std::shared_ptr<const Derived> derived() const;
    // Applies f to every outline shape and clears the caches.
    template <class F>
    void transformShapes(F&& f);

    bool asAreaShapes_ = false;
    std::vector<geometry::PolygonalShapePtr> outlineShapes_;
    mutable std::shared_ptr<const Derived> derived_;
};

} // namespace marrowick::board
