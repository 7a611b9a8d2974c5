#pragma once

#include "router/board/ItemSearchTree.h"

namespace marrowick::board {

// The search tree of boards routed at right angles: box bounds, and every
// stored shape an axis box (pads, areas and trace segments by their boxes).
// A surface pad turned well off the axes is kept as a row of narrow boxes
// along it: its one box covers the copper of its turned neighbours and
// the room in front of them, so that the pins of a turned fine-pitch part
// lie walled in.
class OrthogonalItemTree final : public ItemSearchTree {
public:
    OrthogonalItemTree(BoardContainer& board, int compensatedClass);

    geometry::ConvexPolygonShapePtr segmentTreeShape(int index, int halfWidth,
                                                     const geometry::LineChain& polyline) const override;
    TreeShapes outlineTreeShapes(const BoardBoundary& boundary) const override;
    TreeShapes drilledItemTreeShapes(const DrilledItem& item) const override;

    // The most boxes a turned pad is kept as.
    static constexpr int MAX_TURNED_PAD_BOXES = 8;
    // The pad grown by growth, as boxes that cover it: one box, or for a
    // pad turned off the axes strips across its longer side, each strip
    // a quarter of the pad's smallest extent wide, at most MAX_TURNED_PAD_BOXES.
    static TreeShapes padBoxes(const geometry::ConvexPolygonShape& pad, int growth);

protected:
    geometry::ConvexPolygonShapePtr reducedShape(const geometry::Shape& shape, int growth, bool pad) const override;
};

} // namespace marrowick::board
