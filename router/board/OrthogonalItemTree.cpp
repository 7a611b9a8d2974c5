/*
 * Reduces board items to axis boxes for the search tree. Outlines, trace segments and other shapes
 * become the bounding boxes of their parts, while a single-layer pad turned off the axes is cut
 * into strips by padBoxes. Boxes pass through boxShape, which turns an empty one into null. Cases
 * the overrides do not cover, such as a segment index out of range or a pad of several layers, go
 * back to ItemSearchTree.
 */
#include "router/board/OrthogonalItemTree.h"

#include "router/board/BoardBoundary.h"
#include "router/board/DrilledItem.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/OrthogonalBoundingScheme.h"
#include "router/geometry/PolygonalShape.h"

#include <algorithm>
#include <cmath>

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
    // The half width is the only growth added here, and segmentBox takes it before the index.
    return boxShape(polyline.segmentBox(halfWidth, index));
}

geometry::ConvexPolygonShapePtr OrthogonalItemTree::reducedShape(const geometry::Shape& shape, int growth, bool) const {
    return boxShape(shape.boundingBox().enlarged(growth));
}

TreeShapes OrthogonalItemTree::padBoxes(const geometry::ConvexPolygonShape& pad, int growth) {
    TreeShapes result;
    const geometry::AxisBox box = pad.boundingBox();
    if (box.isEmpty()) return result;
    const bool alongX = box.width() >= box.height();
    const double length = static_cast<double>(alongX ? box.width() : box.height());
    // A strip's box reaches past the turned copper by about the strip's
    // width: no farther than the clearance grows it anyway, and no more
    // than a quarter of the gap-sized narrow side of a fine-pitch pad.
    const double quarter = pad.minExtent() / 4.0;
    // With minExtent 40, a box 60 long and growth 20, the strip is min(20, 10) = 10 and 6 boxes
    // result. With growth 6 the 10 strips wanted are clamped to 8. The floor of 1.0 keeps the
    // division below away from zero.
    const double strip = std::max(growth > 0 ? std::min(static_cast<double>(growth), quarter) : quarter, 1.0);
    const int count = isTurnedOffTheAxes(pad)
                          ? std::clamp(static_cast<int>(std::ceil(length / strip)), 1, MAX_TURNED_PAD_BOXES)
                          : 1;
    if (count == 1) {
        result.push_back(boxShape(box.enlarged(growth)));
        return result;
    }
    // 64 bits, because the span of two 32-bit coordinates times k can overflow 32 bits.
    const std::int64_t low = alongX ? box.lowerLeft().x : box.lowerLeft().y;
    const std::int64_t high = alongX ? box.upperRight().x : box.upperRight().y;
    std::int64_t from = low;
    // Multiplying before dividing spreads the rounding: 0 to 10 in 4 strips has its borders at 2,
    // 5, 7 and 10.
    for (int k = 1; k <= count; ++k) {
        // Neighbouring strips share their border: every point of the pad
        // lies in one of them.
        const std::int64_t to = k == count ? high : low + (high - low) * k / count;
        const geometry::AxisBox cut =
            alongX ? geometry::AxisBox(static_cast<std::int32_t>(from), box.lowerLeft().y, static_cast<std::int32_t>(to),
                                       box.upperRight().y)
                   : geometry::AxisBox(box.lowerLeft().x, static_cast<std::int32_t>(from), box.upperRight().x,
                                       static_cast<std::int32_t>(to));
        // Moved on before the skip below, so that an empty piece leaves no gap or overlap for the
        // next strip.
        from = to;
        const geometry::ConvexPolygonShapePtr piece = pad.intersectionWithBox(cut);
        // A strip that misses the pad gives no entry, so the result can hold fewer than count
        // boxes, or none.
        if (!piece || piece->isEmpty()) continue;
        // The piece's corners are rounded to the grid: its box may fall a
        // unit short of the strip's copper.
        result.push_back(boxShape(piece->boundingBox().enlarged(growth + 1).intersection(box.enlarged(growth))));
    }
    return result;
}

TreeShapes OrthogonalItemTree::drilledItemTreeShapes(const DrilledItem& item) const {
    // A pad of several layers keeps one shape per layer: the item numbers
    // its shapes by layer.
    if (item.firstLayer() != item.lastLayer() || item.treeShapeCount() != 1)
        return ItemSearchTree::drilledItemTreeShapes(item);
    const geometry::ConvexPolygonShapePtr pad = geometry::asConvexPolygon(item.shapeOnLayer(0));
    if (!pad || pad->isEmpty() || !isTurnedOffTheAxes(*pad)) return ItemSearchTree::drilledItemTreeShapes(item);
    // The entries are now numbered by strip and not by layer, which is why the first test insists
    // on a single layer.
    TreeShapes boxes = padBoxes(*pad, clearanceCompensation(item.getClearanceClass(), item.shapeLayer(0)));
    // Without this fallback a pad whose strips all came out empty would get no entry in the tree.
    if (boxes.empty()) return ItemSearchTree::drilledItemTreeShapes(item);
    return boxes;
}

TreeShapes OrthogonalItemTree::outlineTreeShapes(const BoardBoundary& boundary) const {
    std::vector<geometry::AxisBox> boxes;
    if (boundary.isAsAreaShapes()) {
        // A missing piece still takes a place as an empty box, which keeps the numbering the same
        // on each layer.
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
    // Layers run outside and pieces inside: with 3 pieces, shape 4 is piece 1 of layer 1. A layer
    // may have its own clearance, so the boxes are grown anew for each.
    for (int layer = 0; layer < boundary.layerCount(); ++layer)
        for (const geometry::AxisBox& box : boxes)
            result.push_back(boxShape(box.enlarged(clearanceCompensation(cls, layer))));
    return result;
}

} // namespace marrowick::board
