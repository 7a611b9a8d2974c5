/*
 * Turns the general search tree's shapes into octagons. The segment and outline overrides let the
 * base class compute first and convert just what came back in another form, while reducedShape
 * builds its octagon straight from the given shape.
 */
#include "router/board/DiagonalItemTree.h"

#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/OctilinearBoundingScheme.h"

namespace marrowick::board {

namespace {

// An empty octagon becomes a null pointer, so callers of the overrides have to expect null.
geometry::ConvexPolygonShapePtr octagonShape(const geometry::OctagonBox& octagon) {
    if (octagon.isEmpty()) return nullptr;
    return std::make_shared<const geometry::OctagonBox>(octagon);
}

} // namespace

DiagonalItemTree::DiagonalItemTree(BoardContainer& board, int compensatedClass)
    : ItemSearchTree(geometry::OctilinearBoundingScheme::instance(), board, compensatedClass, Form::OCTAGONS) {}

geometry::ConvexPolygonShapePtr DiagonalItemTree::segmentTreeShape(int index, int halfWidth,
                                                                   const geometry::LineChain& polyline) const {
    geometry::ConvexPolygonShapePtr shape = ItemSearchTree::segmentTreeShape(index, halfWidth, polyline);
    if (!shape || dynamic_cast<const geometry::OctagonBox*>(shape.get())) return shape;
    // A segment off the 45-degree grid is stored by its octagon, so that the
    // tree holds octagons only.
    return octagonShape(shape->boundingOctagon().normalize());
}

TreeShapes DiagonalItemTree::outlineTreeShapes(const BoardBoundary& boundary) const {
    TreeShapes shapes = ItemSearchTree::outlineTreeShapes(boundary);
    // Shapes are replaced in place, possibly by null, so the list keeps its length and order.
    for (geometry::ConvexPolygonShapePtr& shape : shapes)
        if (shape && shape->isOctilinear() && !dynamic_cast<const geometry::OctagonBox*>(shape.get()))
            shape = octagonShape(shape->boundingOctagon().normalize());
    return shapes;
}

// The unnamed flag has no influence: the octagon grows by growth whether it is set or not.
geometry::ConvexPolygonShapePtr DiagonalItemTree::reducedShape(const geometry::Shape& shape, int growth, bool) const {
    return octagonShape(shape.boundingOctagon().normalize().enlarged(growth));
}

} // namespace marrowick::board
