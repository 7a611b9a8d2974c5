/*
 * Keeps the outline shapes of a board and derives from them the region outside, its convex pieces
 * and the number of search tree shapes. The derived data is built on first use, shared under the
 * cache mutex and dropped by clearCaches(), which each transformation of the shapes calls. The way
 * the outline stands in the search trees depends on one flag, so changing it on a board means
 * leaving the trees and entering them again. Null entries among the shapes are tolerated and
 * skipped by the geometry code.
 */
#include "router/board/BoardBoundary.h"

#include "router/board/BoardContainer.h"
#include "router/board/ItemOutputStream.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/ItemTexts.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/PolygonalShape.h"
#include "router/geometry/RealPoint.h"

#include <array>
#include <numbers>
#include <string>

namespace marrowick::board {

using geometry::Diagnostics;

namespace {
const std::array<int, 0> NO_NETS{};
} // namespace

BoardBoundary::BoardBoundary(std::vector<geometry::PolygonalShapePtr> outlineShapes, int clearanceClass, int id,
                             BoardContainer* board)
    : BoardItem(NO_NETS, clearanceClass, id, 0, LockLevel::SYSTEM_LOCKED, board),
      outlineShapes_(std::move(outlineShapes)) {}

// The copy shares the shape pointers but not the derived data, which it builds for itself when
// asked.
BoardBoundary::BoardBoundary(const BoardBoundary& other, int id)
    : BoardItem(other, id), asAreaShapes_(other.asAreaShapes_), outlineShapes_(other.outlineShapes_) {}

std::shared_ptr<BoardItem> BoardBoundary::copy(int id) const {
    // The copying constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<BoardItem>(new BoardBoundary(*this, id));
}

// Without a board there are no layers, which makes treeShapeCount() 0 and lastLayer() -1.
int BoardBoundary::layerCount() const { return getBoard() ? getBoard()->layerCount() : 0; }

int BoardBoundary::borderLineCount() const {
    int count = 0;
    for (const geometry::PolygonalShapePtr& shape : outlineShapes_)
        if (shape) count += shape->borderLineCount();
    return count;
}

// The area is computed outside the lock, so two threads may both do the work; the first to store
// its result wins and both return that one. A caller's shared pointer keeps the data alive even if
// clearCaches() runs meanwhile.
std::shared_ptr<const BoardBoundary::Derived> BoardBoundary::derived() const {
    {
        std::lock_guard lock(cacheMutex());
        if (derived_) return derived_;
    }
    auto fresh = std::make_shared<Derived>();
    geometry::AxisBox box = geometry::AxisBox::EMPTY;
    std::vector<geometry::ShapePtr> holes;
    for (const geometry::PolygonalShapePtr& shape : outlineShapes_) {
        if (!shape) continue;
        box = box.unionWith(shape->boundingBox());
        holes.push_back(shape);
    }
    // Without usable shapes the area stays null and the pieces empty, and that result is cached as
    // well.
    if (!holes.empty()) {
        // The margin makes the border enclose the outline with room to spare: a box from 0 to 100
        // becomes -1 to 101.
        auto border = std::make_shared<const geometry::AxisBox>(box.enlarged(OUTLINE_AREA_MARGIN));
        auto area = geometry::AreaWithHoles::create(border, std::move(holes));
        // The pieces are taken before the area pointer is moved away.
        fresh->pieces = area->pieces();
        fresh->area = std::move(area);
    }
    std::lock_guard lock(cacheMutex());
    // Another thread may have stored its result since the first check; that one is kept.
    if (!derived_) derived_ = std::move(fresh);
    return derived_;
}

geometry::AreaPtr BoardBoundary::outlineArea() const { return derived()->area; }

std::vector<geometry::ConvexPolygonShapePtr> BoardBoundary::outlinePieces() const { return derived()->pieces; }

void BoardBoundary::setAsAreaShapes(bool flag) {
    if (flag == asAreaShapes_) return;
    BoardContainer* board = getBoard();
    if (!board || !isOnBoard()) {
        asAreaShapes_ = flag;
        return;
    }
    SearchTreeSet& trees = board->searchTrees();
    // The flag decides how many tree shapes the item has and what they are, so the removal must
    // happen under the old value and the insertion under the new one.
    trees.removeItem(*this);
    asAreaShapes_ = flag;
    trees.insertItem(*this);
}

int BoardBoundary::treeShapeCount() const {
    // An outline of 4 border lines on a board with 2 layers has 8 shapes.
    const int perLayer = asAreaShapes_ ? static_cast<int>(derived()->pieces.size()) : borderLineCount();
    return perLayer * layerCount();
}

int BoardBoundary::shapeLayer(int index) const {
    const int layers = layerCount();
    const int count = treeShapeCount();
    // Shapes are numbered layer by layer. With 8 shapes on 2 layers, index 3 gives 3 * 2 / 8 = 0
    // and index 5 gives 1. The 64-bit product avoids overflow, and a count of zero yields -1
    // instead of a division by zero.
    const int layer = count > 0 ? static_cast<int>(static_cast<std::int64_t>(index) * layers / count) : -1;
    // The bad layer is reported but still returned, so callers can receive a value outside the
    // layer range.
    if (layer < 0 || layer >= layers)
        Diagnostics::line("board outline: shape " + std::to_string(index) + " lies on no layer");
    return layer;
}

geometry::AxisBox BoardBoundary::boundingBox() const {
    geometry::AxisBox box = geometry::AxisBox::EMPTY;
    for (const geometry::PolygonalShapePtr& shape : outlineShapes_)
        if (shape) box = box.unionWith(shape->boundingBox());
    return box;
}

TreeShapes BoardBoundary::computeTreeShapes(const ItemSearchTree& tree) const { return tree.outlineTreeShapes(*this); }

void BoardBoundary::clearCaches() {
    BoardItem::clearCaches();
    std::lock_guard lock(cacheMutex());
    derived_.reset();
}

template <class F>
void BoardBoundary::transformShapes(F&& f) {
    for (geometry::PolygonalShapePtr& shape : outlineShapes_) {
        if (!shape) continue;
        // The geometry call may return a more general area type. If the cast fails, the shape
        // keeps its old position while the others move.
        auto moved = std::dynamic_pointer_cast<const geometry::PolygonalShape>(f(*shape));
        if (moved)
            shape = std::move(moved);
        else
            Diagnostics::line("board outline: a transformed outline shape is no longer polygonal; kept as it was");
    }
    // The cached area and pieces were built from the old shapes.
    clearCaches();
}

void BoardBoundary::changeSide(geometry::IntegerPoint pole) {
    transformShapes([&](const geometry::PolygonalShape& shape) { return shape.mirrorAtYAxis(pole); });
}

void BoardBoundary::rotate(int factor, geometry::IntegerPoint pole) {
    transformShapes([&](const geometry::PolygonalShape& shape) { return shape.turn90Degree(factor, pole); });
}

// Multiples of 90 degrees also take the approximate path here; callers who need exact quarter
// turns use rotate().
void BoardBoundary::rotateByAngle(double degrees, geometry::IntegerPoint pole) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const geometry::RealPoint centre(pole.x, pole.y);
    transformShapes([&](const geometry::PolygonalShape& shape) { return shape.rotateApprox(radians, centre); });
}

void BoardBoundary::moveBy(geometry::IntegerVector vector) {
    const geometry::Vector v(vector);
    transformShapes([&](const geometry::PolygonalShape& shape) { return shape.translateBy(v); });
}

bool BoardBoundary::writeTo(ItemOutputStream& stream) const {
    stream.beginItem("BoardBoundary");
    stream.writeInt(getId());
    stream.writeInt(getClearanceClass());
    stream.writeBool(asAreaShapes_);
    // The count includes null entries, and the loop writes one area for each of them too, so the
    // count matches what follows.
    stream.writeInt(static_cast<std::int64_t>(outlineShapes_.size()));
    for (const geometry::PolygonalShapePtr& shape : outlineShapes_) stream.writeArea(shape.get());
    stream.endItem();
    // Errors are not checked between the writes; the stream's failure state is read once at the
    // end.
    return !stream.failed();
}

void BoardBoundary::drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                                    const DrawingContext& context) const {
    // Only the first colour is used below, so an empty list has to be turned away here.
    if (!graphics || intensity <= 0.0 || colours.empty()) return;
    for (const geometry::PolygonalShapePtr& shape : outlineShapes_)
        context.drawShapeBorder(shape.get(), 1.0, colours.front(), graphics, intensity);
}

ItemColourTable::ColoursPtr BoardBoundary::drawColours(const DrawingContext& context) const {
    // At least one entry is made even without a board, since drawWithColours() draws nothing when
    // the list is empty.
    const int layers = std::max(layerCount(), 1);
    return std::make_shared<const ItemColourTable::Colours>(static_cast<std::size_t>(layers),
                                                            context.getBoardOutlineColour());
}

void BoardBoundary::printInfo(InfoOutput& out, const Locale& locale) const {
    out.appendBold(itemTexts().text(locale, "board_outline"));
    printAreaInfo(out, locale);
    out.newLine();
}

} // namespace marrowick::board
