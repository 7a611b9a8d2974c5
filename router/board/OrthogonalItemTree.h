#pragma once

#include "router/board/ItemSearchTree.h"

namespace marrowick::board {

// The search tree of boards routed at right angles: box bounds, and every
// stored shape an axis box (pads, areas and trace segments by their boxes).
class OrthogonalItemTree final : public ItemSearchTree {
public:
    OrthogonalItemTree(BoardContainer& board, int compensatedClass);

    geometry::ConvexPolygonShapePtr segmentTreeShape(int index, int halfWidth,
                                                     const geometry::LineChain& polyline) const override;
    TreeShapes outlineTreeShapes(const BoardBoundary& boundary) const override;

protected:
    geometry::ConvexPolygonShapePtr reducedShape(const geometry::Shape& shape, int growth, bool pad) const override;
};

} // namespace marrowick::board
