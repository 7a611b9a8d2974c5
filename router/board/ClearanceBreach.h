#pragma once

#include "router/board/ItemCollections.h"
#include "router/board/output/InfoPrintable.h"
#include "router/geometry/GeometryFwd.h"
#include "router/geometry/ShapeFwd.h"

#include <span>

namespace marrowick::board {

// Two items of a board closer on a layer than their clearance classes allow.
// Computed on demand by BoardItem::clearanceViolations and not updated when
// either item changes.
class ClearanceBreach final : public InfoPrintable {
public:
    ClearanceBreach(BoardItemPtr item, BoardItemPtr otherItem, geometry::ConvexPolygonShapePtr shape, int layer);

    // The item whose query found the breach.
    const BoardItemPtr& item() const { return item_; }
    // The item that comes too close to it.
    const BoardItemPtr& otherItem() const { return otherItem_; }
    // The breach region: a convex shape with area.
    const geometry::ConvexPolygonShapePtr& shape() const { return shape_; }
    int layer() const { return layer_; }

    // Title, centre and size of the region, the layer, then both items.
    void printInfo(InfoOutput& out, const Locale& locale) const override;

private:
    BoardItemPtr item_;
    geometry::ConvexPolygonShapePtr shape_;
    BoardItemPtr otherItem_;
    int layer_;
};

// The design may put a pad of another net nearer a pin than their clearance
// (a solder jumper's pads drawn touching, or a pad exported without the notch
// that takes the other's point). A trace ending in that pin may come as near
// the other pad as its end in the pin does, but no nearer: what it brings
// nearer is a breach of its own. Whether the centre line, given as its
// segments (zero-width shapes), comes nearer the pad than the end does.
bool nearerThanOwnEnd(std::span<const geometry::ConvexPolygonShapePtr> segments, const geometry::Point& end,
                      const geometry::ConvexPolygonShape& pad);

} // namespace marrowick::board
