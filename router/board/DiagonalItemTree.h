#pragma once

#include "router/board/ItemSearchTree.h"

namespace marrowick::board {

// The search tree of boards routed at 45 degrees: octagon bounds, and every
// stored shape an octagon, so that overlap tests are comparisons of bounds.
class DiagonalItemTree final : public ItemSearchTree {
public:
    DiagonalItemTree(BoardContainer& board, int compensatedClass);

    geometry::ConvexPolygonShapePtr segmentTreeShape(int index, int halfWidth,
                                                     const geometry::LineChain& polyline) const override;
    // Outline edges at multiples of 45 degrees become octagons; other edges
    // keep their thin shapes, whose octagons would cover the board inside.
    TreeShapes outlineTreeShapes(const BoardBoundary& boundary) const override;

protected:
    geometry::ConvexPolygonShapePtr reducedShape(const geometry::Shape& shape, int growth, bool pad) const override;
};

} // namespace marrowick::board
