#include "router/board/OrthogonalItemTree.h"

#include "router/board/BoardBoundary.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/OrthogonalBoundingScheme.h"
#include "router/geometry/PolygonalShape.h"

namespace marrowick::board {

namespace {

geometry::ConvexPolygonShapePtr boxShape(const geometry::AxisBox& box) {
    if (box.isEmpty()) return nullptr;
    return std::make_shared<const geometry::AxisBox>(box);
}

} // namespace

OrthogonalItemTree::OrthogonalItemTree(BoardContainer& board, int compensatedClass)
    : ItemSearchTree(geometry::OrthogonalBoundingScheme::instance(), board, compensatedClass, Form::BOXES) {}

geometry::ConvexPolygonShapePtr OrthogonalItemTree::segmentTreeShape(int index, int halfWidth,
                                                                     const geometry::LineChain& polyline) const {
    if (index < 0 || index >= polyline.segmentCount())
        return ItemSearchTree::segmentTreeShape(index, halfWidth, polyline);
    return boxShape(polyline.segmentBox(halfWidth, index));
}

geometry::ConvexPolygonShapePtr OrthogonalItemTree::reducedShape(const geometry::Shape& shape, int growth, bool) const {
    return boxShape(shape.boundingBox().enlarged(growth));
}

TreeShapes OrthogonalItemTree::outlineTreeShapes(const BoardBoundary& boundary) const {
    std::vector<geometry::AxisBox> boxes;
    if (boundary.isAsAreaShapes()) {
        for (const geometry::ConvexPolygonShapePtr& piece : boundary.outlinePieces())
            boxes.push_back(piece ? piece->boundingBox() : geometry::AxisBox::EMPTY);
    } else {
        for (const geometry::PolygonalShapePtr& shape : boundary.outlineShapes()) {
            const int n = shape->borderLineCount();
            for (int i = 0; i < n; ++i) {
                std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromShapeBorder(*shape, i);
                boxes.push_back(piece ? piece->boundingBox() : geometry::AxisBox::EMPTY);
            }
        }
    }
    TreeShapes result;
    const int cls = boundary.getClearanceClass();
    for (int layer = 0; layer < boundary.layerCount(); ++layer)
        for (const geometry::AxisBox& box : boxes)
            result.push_back(boxShape(box.enlarged(clearanceCompensation(cls, layer))));
    return result;
}

} // namespace marrowick::board
