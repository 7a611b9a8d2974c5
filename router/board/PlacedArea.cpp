/*
 * Keeps a region in its own frame and derives the region on the board from it and the placement
 * when first asked. getArea fills the cache under the cache mutex, and the convex pieces and the
 * bounding box come from its result. The methods that change the placement end in clearCaches, so
 * the next query places the region anew.
 */
#include "router/board/PlacedArea.h"

#include "router/board/BoardContainer.h"
#include "router/board/ItemOutputStream.h"
#include "router/geometry/Area.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"

#include <string>

namespace marrowick::board {

PlacedArea::PlacedArea(geometry::AreaPtr relativeArea, AreaPlacement placement, std::span<const int> nets,
                       int clearanceClass, int id, int componentNo, LockLevel lockLevel, BoardContainer* board)
    : BoardItem(nets, clearanceClass, id, componentNo, lockLevel, board), placement_(std::move(placement)),
      relativeArea_(std::move(relativeArea)) {}

// The cached board region is not taken over: the copy derives its own on first use.
PlacedArea::PlacedArea(const PlacedArea& other, int id)
    : BoardItem(other, id), placement_(other.placement_), relativeArea_(other.relativeArea_) {}

geometry::AreaPtr PlacedArea::getArea() const {
    {
        std::lock_guard lock(cacheMutex());
        if (absoluteArea_) return *absoluteArea_;
    }
    geometry::AreaPtr area;
    if (relativeArea_) {
        // Without a board the flag is false.
        const bool mirrorAfterRotation = getBoard() && getBoard()->components().isMirrorAfterRotation();
        area = placement_.place(relativeArea_, mirrorAfterRotation);
    } else {
        geometry::Diagnostics::line("area item " + std::to_string(getId()) + ": no area");
    }
    // A null area is wrapped too, so later queries find it in the cache and do not repeat the
    // warning.
    auto computed = std::make_shared<const geometry::AreaPtr>(std::move(area));
    std::lock_guard lock(cacheMutex());
    // The placing ran without the lock, so another thread may have stored its result meanwhile;
    // the first one stays and both callers get it.
    if (!absoluteArea_) absoluteArea_ = std::move(computed);
    return *absoluteArea_;
}

std::vector<geometry::ConvexPolygonShapePtr> PlacedArea::convexPieces() const {
    const geometry::AreaPtr area = getArea();
    return area ? area->convexPieces() : std::vector<geometry::ConvexPolygonShapePtr>{};
}

geometry::AxisBox PlacedArea::boundingBox() const {
    const geometry::AreaPtr area = getArea();
    return area ? area->boundingBox() : geometry::AxisBox::EMPTY;
}

void PlacedArea::clearCaches() {
    BoardItem::clearCaches();
    std::lock_guard lock(cacheMutex());
    absoluteArea_.reset();
}

void PlacedArea::changeSide(geometry::IntegerPoint pole) {
    placement_.changeSide(pole);
    // Cleared after the change: the other way round, a query in between could cache the old region
    // again.
    clearCaches();
}

void PlacedArea::rotate(int factor, geometry::IntegerPoint pole) {
    placement_.rotate(factor, pole);
    clearCaches();
}

void PlacedArea::rotateByAngle(double degrees, geometry::IntegerPoint pole) {
    placement_.rotateByAngle(degrees, pole);
    clearCaches();
}

void PlacedArea::moveBy(geometry::IntegerVector vector) {
    placement_.moveBy(vector);
    clearCaches();
}

void PlacedArea::writePlacement(ItemOutputStream& stream) const {
    stream.writeDouble(placement_.rotation());
    stream.writeBool(placement_.isSideChanged());
    stream.writeVector(placement_.translation());
    stream.writeArea(relativeArea_.get());
}

} // namespace marrowick::board
