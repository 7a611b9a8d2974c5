#pragma once

#include "router/board/AreaPlacement.h"
#include "router/board/BoardItem.h"
#include "router/geometry/Vector.h"

#include <vector>

namespace marrowick::board {

// An item whose region is kept in its own frame (a component's, or the
// board's) with a side flag, a rotation and a translation: the keepout kinds,
// copper areas and component body outlines. The region on the board is
// derived on demand and cached until the next change.
class PlacedArea : public BoardItem {
public:
    using BoardItem::treeShape;
    using BoardItem::treeShapeCount;

    // The area on the board (cached); null with a warning without area.
    geometry::AreaPtr getArea() const;
    // The area split into convex pieces; none without area.
    std::vector<geometry::ConvexPolygonShapePtr> convexPieces() const;
    const geometry::AreaPtr& getRelativeArea() const { return relativeArea_; }
    // Degrees in [0, 360).
    double getRotation() const { return placement_.rotation(); }
    bool isSideChanged() const { return placement_.isSideChanged(); }
    const geometry::Vector& getTranslation() const { return placement_.translation(); }

    // BoardItem
    geometry::AxisBox boundingBox() const override;
    // Toggles the side and mirrors the translation at the vertical line
    // through the pole.
    void changeSide(geometry::IntegerPoint pole) override;
    void rotate(int factor, geometry::IntegerPoint pole) override;
    void rotateByAngle(double degrees, geometry::IntegerPoint pole) override;
    void moveBy(geometry::IntegerVector vector) override;
    void clearCaches() override;

protected:
    PlacedArea(geometry::AreaPtr relativeArea, AreaPlacement placement, std::span<const int> nets,
               int clearanceClass, int id, int componentNo, LockLevel lockLevel, BoardContainer* board);
    PlacedArea(const PlacedArea& other, int id);

    // Rotation, side, translation and relative area, for snapshots.
    void writePlacement(ItemOutputStream& stream) const;

private:
    AreaPlacement placement_;
    geometry::AreaPtr relativeArea_;
    // Null until computed; an absent area is cached as a null inside.
    mutable std::shared_ptr<const geometry::AreaPtr> absoluteArea_;
};

} // namespace marrowick::board
