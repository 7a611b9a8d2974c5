/*
 * Stores the shapes of board items as leaves of a shape tree and answers which of them overlap a
 * query shape. The builders turn an item into a list with one shape per index, grown by the part
 * of the clearance this tree carries, and updateTraceEntries replaces only the changed part of a
 * trace. Queries end in collectHits, which finds leaves by their bounds and then tests the shapes
 * where bounds alone can't decide. overlappingObjectsBoth puts the clearance of the asking class
 * on top. Queries share the group and leaf buffers, so these are used under the query mutex.
 */
#include "router/board/ItemSearchTree.h"

#include "router/board/BoardBoundary.h"
#include "router/board/BoardContainer.h"
#include "router/board/DrilledItem.h"
#include "router/board/KeepoutArea.h"
#include "router/board/PathTrace.h"
#include "router/board/SearchTreeObject.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/BoundingScheme.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/PolygonalShape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace marrowick::board {

namespace {

using geometry::ConvexPolygonShape;
using geometry::ConvexPolygonShapePtr;

// Everything in the item trees is a SearchTreeObject: board items and the
// router's rooms.
int objectShapeLayer(const geometry::TreeStorable& object, int index) {
    return static_cast<const SearchTreeObject&>(object).shapeLayer(index);
}

bool objectBlocksNet(const geometry::TreeStorable& object, int net) {
    return static_cast<const SearchTreeObject&>(object).isViaObstacleForNet(net);
}

using geometry::TreeShapeKind;

// The corners of a box or an octagon with area, all integer points (none
// for other shapes, and for an octagon whose bounds are not tight: the
// corners worked out from its bounds would not be its own).
int integerCorners(const geometry::Shape& shape, std::array<geometry::IntegerPoint, 8>& corners) {
    if (const geometry::OctagonBox* octagon = shape.asOctagonBox()) {
        if (octagon->dimension() != 2) return 0;
        // The bounds are lowest x, lowest y, highest x, highest y, then the ranges of x - y and x
        // + y. With x and y in 0..10 and x + y up to 25, the lines x = 10 and x + y = 25 would
        // meet at y = 15, above the bound 10, so such an octagon gives no corners.
        const geometry::OctagonBox::Bounds b = octagon->bounds();
        for (int i = 0; i < 8; ++i) {
            const geometry::IntegerPoint c = octagon->integerCorner(i);
            const std::int64_t x = c.x, y = c.y;
            if (x < b[0] || y < b[1] || x > b[2] || y > b[3] || x - y < b[4] || x - y > b[5] || x + y < b[6] ||
                x + y > b[7])
                return 0;
            corners[static_cast<std::size_t>(i)] = c;
        }
        return 8;
    }
    if (const geometry::AxisBox* box = shape.asAxisBox()) {
        if (box->dimension() != 2) return 0;
        const geometry::IntegerPoint ll = box->lowerLeft(), ur = box->upperRight();
        corners[0] = ll;
        corners[1] = geometry::IntegerPoint(ur.x, ll.y);
        corners[2] = ur;
        corners[3] = geometry::IntegerPoint(ll.x, ur.y);
        return 4;
    }
    return 0;
}

// Whether a border line of the convex shape has every corner strictly
// outside.
bool lineSeparates(const ConvexPolygonShape& convex, std::span<const geometry::IntegerPoint> corners) {
    const int n = convex.borderLineCount();
    for (int i = 0; i < n; ++i) {
        const geometry::Line line = convex.borderLine(i);
        // A corner that lies on the line is not beyond it, so shapes that touch are not called
        // separate here and go on to the exact test.
        if (std::all_of(corners.begin(), corners.end(),
                        [&line](geometry::IntegerPoint c) { return line.sideOf(c) == geometry::LineSide::LEFT; }))
            return true;
    }
    return false;
}

// Shape::overlaps of a stored shape and a query whose bounds overlap. Where
// one is a box or an octagon with area and the other a convex polygon, a
// corner of the first strictly inside the second decides first (a common
// region with area: nine in ten of such pairs in a routing pass), and a
// border line of the second with every corner of the first beyond it
// decides the other way (nothing in common); only the rest build the
// intersection, which the exact test does and which costs far more.
bool storedOverlaps(const geometry::Shape& stored, TreeShapeKind storedKind, const geometry::Shape& query,
                    TreeShapeKind queryKind) {
    const geometry::Shape* boxLike = nullptr;
    const geometry::Shape* other = nullptr;
    // The shortcuts need exactly one box or octagon. Two general shapes, or two simple ones, leave
    // boxLike null and go straight to the exact test.
    if (storedKind != TreeShapeKind::GENERAL && queryKind == TreeShapeKind::GENERAL) {
        boxLike = &stored;
        other = &query;
    } else if (storedKind == TreeShapeKind::GENERAL && queryKind != TreeShapeKind::GENERAL) {
        boxLike = &query;
        other = &stored;
    }
    const ConvexPolygonShape* convex = boxLike ? other->asConvexPolygonShape() : nullptr;
    if (convex) {
        std::array<geometry::IntegerPoint, 8> corners;
        const auto count = static_cast<std::size_t>(integerCorners(*boxLike, corners));
        if (count > 0) {
            for (std::size_t i = 0; i < count; ++i)
                if (convex->containsInside(geometry::Point(corners[i]))) return true;
            // Finding no such line proves nothing: an edge of the box or octagon may still
            // separate the two, or a corner of the polygon may reach into it. Those pairs need the
            // exact test below.
            if (lineSeparates(*convex, std::span(corners.data(), count))) return false;
        }
    }
    return stored.overlaps(query);
}

} // namespace

// A tree made this way has the form CONVEX; a subclass passes another one to the protected
// constructor. The board is kept as a plain pointer and must outlive the tree.
ItemSearchTree::ItemSearchTree(const geometry::BoundingScheme& scheme, BoardContainer& board, int compensatedClass)
    : ItemSearchTree(scheme, board, compensatedClass, Form::CONVEX) {}

ItemSearchTree::ItemSearchTree(const geometry::BoundingScheme& scheme, BoardContainer& board, int compensatedClass,
                               Form form)
    : AreaGrowthShapeTree(scheme), board_(&board), compensatedClass_(compensatedClass), form_(form) {}

ItemSearchTree::~ItemSearchTree() = default;

int ItemSearchTree::clearanceCompensation(int itemClass, int layer) const {
    if (itemClass <= 0 || compensatedClass_ <= 0) return 0;
    const ClearanceTable& table = board_->rules().clearanceTable();
    // With a clearance of 200 and a compensation of 80 for the tree's class, the stored shape
    // grows by 120 and a query of that class adds the other 80. A clearance of 50 would give -30,
    // which is cut to 0 so that no shape shrinks.
    const int value =
        table.getValue(itemClass, compensatedClass_, layer) - table.compensationValue(compensatedClass_, layer);
    return std::max(value, 0);
}

// ---- shape builders

bool ItemSearchTree::isTurnedOffTheAxes(const geometry::Shape& pad) {
    // A square turned by 10 degrees fills 75% of its box, by 45 degrees
    // half; an oval along an axis fills over 90%, a circle 79%.
    constexpr double TURNED_FILL = 0.7;
    const geometry::AxisBox box = pad.boundingBox();
    // In a box of 100 by 100 a pad counts as turned below an area of 7000. A pad without area in a
    // flat box compares 0 with 0 and counts as not turned.
    return pad.area() < TURNED_FILL * static_cast<double>(box.width()) * static_cast<double>(box.height());
}

ConvexPolygonShapePtr ItemSearchTree::reduceByAngleRule(const geometry::Shape& shape) const {
    switch (board_->rules().angleRule()) {
    case AngleRule::ORTHOGONAL_90:
        if (isTurnedOffTheAxes(shape))
            return std::make_shared<const geometry::OctagonBox>(shape.boundingOctagon().normalize());
        return std::make_shared<const geometry::AxisBox>(shape.boundingBox());
    case AngleRule::DIAGONAL_45:
        return std::make_shared<const geometry::OctagonBox>(shape.boundingOctagon().normalize());
    default:
        return shape.convexHull();
    }
}

ConvexPolygonShapePtr ItemSearchTree::grown(const ConvexPolygonShapePtr& shape, int growth) {
    // A null shape passes through, so callers can hand on a missing shape unchecked. Without
    // growth the same shared shape is returned, not a copy.
    if (!shape || growth <= 0) return shape;
    return shape->enlargeConvex(growth);
}

ConvexPolygonShapePtr ItemSearchTree::reducedShape(const geometry::Shape& shape, int growth, bool pad) const {
    // The outline is simplified first and grown afterwards. Area pieces skip the angle rule and
    // keep their hull, whatever rule the board has.
    return grown(pad ? reduceByAngleRule(shape) : shape.convexHull(), growth);
}

ConvexPolygonShapePtr ItemSearchTree::segmentTreeShape(int index, int halfWidth,
                                                       const geometry::LineChain& polyline) const {
    return polyline.offsetShape(halfWidth, index);
}

TreeShapes ItemSearchTree::segmentTreeShapes(int from, int to, int halfWidth,
                                             const geometry::LineChain& polyline) const {
    TreeShapes result;
    // An empty or reversed range has to end here: a negative difference would become a huge size
    // in the reserve below.
    if (to <= from) return result;
    result.reserve(static_cast<std::size_t>(to - from));
    for (int i = from; i < to; ++i) result.push_back(segmentTreeShape(i, halfWidth, polyline));
    return result;
}

TreeShapes ItemSearchTree::traceTreeShapes(const PathTrace& trace) const {
    // A half width of 125 with a compensation of 120 gives shapes of half width 245.
    // updateTraceEntries works out the same sum for the segments it rebuilds, so both must change
    // together.
    const int width = trace.getHalfWidth() + clearanceCompensation(trace.getClearanceClass(), trace.getLayer());
    const geometry::LineChain& polyline = *trace.getPolyline();
    return segmentTreeShapes(0, polyline.segmentCount(), width, polyline);
}

TreeShapes ItemSearchTree::drilledItemTreeShapes(const DrilledItem& item) const {
    const int count = item.treeShapeCount();
    TreeShapes result(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const geometry::ConvexOutlinePtr pad = item.shapeOnLayer(i);
        // A layer without a pad keeps its null slot, so that position i of the result is still
        // shape i of the item. The growth is worked out per shape, since the clearance may differ
        // between layers.
        if (!pad) continue;
        const int layer = item.shapeLayer(i);
        ConvexPolygonShapePtr shape = reducedShape(*pad, clearanceCompensation(item.getClearanceClass(), layer), true);
        if (!shape)
            geometry::Diagnostics::line("search tree: pad " + std::to_string(i) + " of item " +
                                        std::to_string(item.getId()) + " has no shape to store");
        result[static_cast<std::size_t>(i)] = std::move(shape);
    }
    return result;
}

TreeShapes ItemSearchTree::areaTreeShapes(const KeepoutArea& area) const {
    const int layer = area.getLayer();
    const int growth = clearanceCompensation(area.getClearanceClass(), layer);
    TreeShapes result;
    // A null piece is stored as null and not dropped, which keeps the shape indices in step with
    // the area's pieces.
    for (const ConvexPolygonShapePtr& piece : area.convexPieces())
        result.push_back(piece ? reducedShape(*piece, growth, false) : nullptr);
    return result;
}

TreeShapes ItemSearchTree::outlineTreeShapes(const BoardBoundary& boundary) const {
    TreeShapes result;
    const int layers = boundary.layerCount();
    const int cls = boundary.getClearanceClass();
    if (boundary.isAsAreaShapes()) {
        const std::vector<ConvexPolygonShapePtr> pieces = boundary.outlinePieces();
        // The layer is the outer loop, so the index is layer * pieces + piece: with 3 pieces,
        // index 4 is piece 1 on layer 1. Code that turns an index back into a layer has to count
        // the same way.
        for (int layer = 0; layer < layers; ++layer)
            for (const ConvexPolygonShapePtr& piece : pieces)
                result.push_back(grown(piece, clearanceCompensation(cls, layer)));
        return result;
    }
    // The border lines are the same on every layer, so they are built once and only their growth
    // is worked out for each layer.
    std::vector<ConvexPolygonShapePtr> lines;
    for (const geometry::PolygonalShapePtr& shape : boundary.outlineShapes()) {
        const int n = shape->borderLineCount();
        for (int i = 0; i < n; ++i) {
            // A border line that gives no piece still takes a slot, so that every layer has the
            // same number of entries.
            std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromShapeBorder(*shape, i);
            lines.push_back(piece ? ConvexPolygonShapePtr(piece->toConvexShape()) : nullptr);
        }
    }
    for (int layer = 0; layer < layers; ++layer)
        for (const ConvexPolygonShapePtr& line : lines)
            result.push_back(grown(line, clearanceCompensation(cls, layer)));
    return result;
}

// ---- partial trace update

void ItemSearchTree::updateTraceEntries(PathTrace& trace, int keepFront, int keepBack) {
    // A trace without entries in this tree has nothing to reuse and is stored as a whole.
    const std::optional<std::vector<geometry::ShapeTreeLeaf*>> entries = trace.treeEntries(*this);
    if (!entries) {
        insertObject(trace);
        return;
    }
    const std::vector<geometry::ShapeTreeLeaf*>& oldLeaves = *entries;
    const int oldCount = static_cast<int>(oldLeaves.size());
    const int newCount = trace.treeShapeCount();
    // Taken before putTreeShapes stores the new list, since the kept shapes are copied from the
    // old one.
    const TreeShapesPtr oldShapes = trace.treeShapesIn(*this);
    if (!oldShapes || static_cast<int>(oldShapes->size()) != oldCount) {
        // The old shapes are gone: store everything again.
        removeLeaves(oldLeaves);
        trace.putTreeShapes(*this, traceTreeShapes(trace));
        insertObject(trace);
        return;
    }
    // The clamping keeps the front and back ranges from overlapping in either list. With 5 old and
    // 3 new shapes and both keeps at 2, common is 3, keepFront stays 2 and keepBack drops to 1.
    const int common = std::min(oldCount, newCount);
    keepFront = std::clamp(keepFront, 0, common);
    keepBack = std::clamp(keepBack, 0, common - keepFront);
    // Leaves carry their shape index: behind a change of the shape count the
    // kept back entries must be linked again under their new indices.
    const bool shifted = oldCount != newCount;
    // With 6 old and 6 new shapes, keepFront 2 and keepBack 3, only index 2 is inserted and the
    // leaves from 3 on are reused. With 7 new shapes relinkFrom is 2, so the first insert loop
    // below does nothing and the second inserts 2 to 6.
    const int relinkFrom = shifted ? keepFront : newCount - keepBack;

    // The kept shapes were built with the old width, so the half width, clearance class and layer
    // of the trace must be unchanged when something is kept.
    const int width = trace.getHalfWidth() + clearanceCompensation(trace.getClearanceClass(), trace.getLayer());
    const geometry::LineChain& polyline = *trace.getPolyline();
    TreeShapes shapes(static_cast<std::size_t>(newCount));
    for (int i = 0; i < keepFront; ++i) shapes[static_cast<std::size_t>(i)] = (*oldShapes)[static_cast<std::size_t>(i)];
    for (int i = keepFront; i < newCount - keepBack; ++i)
        shapes[static_cast<std::size_t>(i)] = segmentTreeShape(i, width, polyline);
    // The back shapes are matched from the ends of both lists: with 6 old and 7 new shapes and
    // keepBack 3, new shapes 4 to 6 come from old shapes 3 to 5.
    for (int j = 0; j < keepBack; ++j)
        shapes[static_cast<std::size_t>(newCount - keepBack + j)] =
            (*oldShapes)[static_cast<std::size_t>(oldCount - keepBack + j)];

    // In the same example of 6 old leaves, keepFront 2 and keepBack 3, four leaves go when the
    // count changes, but only one when it doesn't.
    removeLeaves(
        std::span(oldLeaves).subspan(static_cast<std::size_t>(keepFront),
                                     static_cast<std::size_t>(oldCount - keepFront - (shifted ? 0 : keepBack))));
    // The new shapes must be in place before insertShape, which is given just the trace and an
    // index.
    trace.putTreeShapes(*this, std::move(shapes));
    std::vector<geometry::ShapeTreeLeaf*> leaves(static_cast<std::size_t>(newCount), nullptr);
    for (int i = 0; i < keepFront; ++i) leaves[static_cast<std::size_t>(i)] = oldLeaves[static_cast<std::size_t>(i)];
    for (int i = keepFront; i < relinkFrom; ++i) leaves[static_cast<std::size_t>(i)] = insertShape(trace, i);
    for (int i = relinkFrom; i < newCount; ++i) {
        if (shifted)
            leaves[static_cast<std::size_t>(i)] = insertShape(trace, i);
        else
            leaves[static_cast<std::size_t>(i)] = oldLeaves[static_cast<std::size_t>(i)];
    }
    // The new list replaces the old one, which still names the removed leaves.
    trace.storeTreeEntries(*this, std::move(leaves));
}

// ---- queries

bool ItemSearchTree::queryBounds(const geometry::Shape& shape, geometry::TreeBounds& bounds) const {
    // Normalising draws the eight bounds tight against each other. boundsDecide relies on that
    // when it lets overlapping bounds stand for overlapping shapes.
    if (usesOctagons()) {
        // Most queries ask about an octagon: its bounds are normalised as
        // plain numbers, without the two shape objects of the general way.
        if (const geometry::OctagonBox* query = shape.asOctagonBox()) {
            const geometry::OctagonBox::Bounds normal = geometry::OctagonBox::normalizedBounds(query->bounds());
            if (geometry::OctagonBox::isEmptyBounds(normal)) return false;
            bounds = geometry::TreeBounds{normal};
            return true;
        }
        const geometry::OctagonBox octagon = shape.boundingOctagon().normalize();
        if (octagon.isEmpty()) return false;
        bounds = geometry::TreeBounds::of(octagon);
    } else {
        const geometry::AxisBox box = shape.boundingBox();
        if (box.isEmpty()) return false;
        bounds = geometry::TreeBounds::of(box);
    }
    return true;
}

// The boxes of two octagons can overlap at a cut corner where the octagons don't meet, so under
// box bounds an octagon goes on to the exact test.
bool ItemSearchTree::boundsDecide(TreeShapeKind stored, TreeShapeKind query) const {
    // Tight bounds of two boxes or octagons overlap exactly when the shapes
    // do; under box bounds only two boxes are that simple.
    return stored != TreeShapeKind::GENERAL && query != TreeShapeKind::GENERAL &&
           (usesOctagons() || (stored == TreeShapeKind::BOX && query == TreeShapeKind::BOX));
}

std::span<const int> ItemSearchTree::queryGroups(int layer, StoredObjects objects) {
    // The returned span looks into this buffer and lasts only until the next call, so the caller
    // must hold the query mutex while using it.
    groupBuffer_.clear();
    if (layer >= 0) {
        const int items = SearchTreeObject::groupOfLayer(layer);
        const int rooms = SearchTreeObject::roomGroupOfLayer(layer);
        // A layer beyond the groups shares group 0 for both.
        if (objects != StoredObjects::ROOMS || rooms == items) groupBuffer_.push_back(items);
        if (objects != StoredObjects::ITEMS && rooms != items) groupBuffer_.push_back(rooms);
        return groupBuffer_;
    }
    for (int group = 0; group < groupCount(); ++group) {
        // Room groups are the even ones above 0.
        const bool roomGroup = group > 0 && group % 2 == 0;
        // Group 0 is walked in both cases, as it can hold items and rooms alike. With 5 groups,
        // ITEMS walks 0, 1 and 3, and ROOMS walks 0, 2 and 4.
        if (objects == StoredObjects::ITEMS && roomGroup) continue;
        if (objects == StoredObjects::ROOMS && group > 0 && !roomGroup) continue;
        groupBuffer_.push_back(group);
    }
    return groupBuffer_;
}

void ItemSearchTree::collectHits(const geometry::Shape& shape, int layer, std::span<const int> ignoredNets,
                                 std::vector<geometry::TreeSearchHit>& result, geometry::LeafOrder order,
                                 StoredObjects objects) {
    geometry::TreeBounds bounds;
    if (!queryBounds(shape, bounds)) return;
    const TreeShapeKind queryKind = geometry::treeShapeKindOf(shape);
    // Held to the end, because the loop below still reads leafBuffer_. The bounds and kind of the
    // query need no shared state and are worked out before.
    std::lock_guard lock(queryMutex_);
    overlappingLeavesInGroups(bounds, queryGroups(layer, objects), leafBuffer_, order);
    // A layer with groups of its own holds only that layer's shapes (a leaf's
    // group follows its object's layer): no need to reach into every object,
    // which lie all over the heap, for a layer that the group already tells.
    const bool layerOfGroup = layer < 0 || SearchTreeObject::groupOfLayer(layer) != 0;
    for (geometry::ShapeTreeLeaf* leaf : leafBuffer_) {
        geometry::TreeStorable* object = leaf->object();
        if (!object) continue;
        const int index = leaf->shapeIndex();
        if (!layerOfGroup && objectShapeLayer(*object, index) != layer) continue;
        // A hit stays only if it blocks every ignored net: with nets 5 and 7, an object that
        // blocks 5 but not 7 is left out. This runs before the shape test, which may have to build
        // an intersection.
        if (!ignoredNets.empty() && !std::all_of(ignoredNets.begin(), ignoredNets.end(),
                                                 [object](int net) { return objectBlocksNet(*object, net); }))
            continue;
        // The leaf keeps the shape it was stored with: no lock and no search
        // in the object's shape cache for every hit.
        const geometry::Shape* stored = leaf->shape();
        if (!stored) continue;
        if (!boundsDecide(leaf->shapeKind(), queryKind) &&
            !storedOverlaps(*stored, leaf->shapeKind(), shape, queryKind))
            continue;
        // The hit holds plain pointers to the leaf and its shape, so it must not be used once the
        // tree has changed.
        result.push_back({object, index, stored, leaf});
    }
}

void ItemSearchTree::overlappingObjectsBoth(const geometry::Shape& shape, int layer, std::span<const int> ignoredNets,
                                            int clearanceClass, std::vector<geometry::TreeSearchHit>& result,
                                            StoredObjects objects) {
    const auto order = geometry::LeafOrder::SORTED;
    if (clearanceClass <= 0) {
        collectHits(shape, layer, ignoredNets, result, order, objects);
        return;
    }
    const ClearanceTable& table = board_->rules().clearanceTable();
    const int firstLayer = layer >= 0 ? layer : 0;
    const int lastLayer = layer >= 0 ? layer : board_->layerCount() - 1;
    if (isCompensated()) {
        // The stored shapes carry the rest of the clearance.
        int growth = 0;
        // For all layers at once the largest value counts: 80 on one layer and 60 on another grow
        // the query by 80 on both.
        for (int l = firstLayer; l <= lastLayer; ++l)
            growth = std::max(growth, table.compensationValue(clearanceClass, l));
        if (growth == 0) {
            collectHits(shape, layer, ignoredNets, result, order, objects);
        } else {
            const geometry::ShapePtr query = shape.enlargeOctilinear(growth);
            collectHits(*query, layer, ignoredNets, result, order, objects);
        }
        return;
    }
    int widest = 0;
    for (int l = firstLayer; l <= lastLayer; ++l) widest = std::max(widest, table.maxOfClassOnLayer(clearanceClass, l));
    if (widest == 0) {
        collectHits(shape, layer, ignoredNets, result, order, objects);
        return;
    }
    std::vector<geometry::TreeSearchHit> candidates;
    // One wide query finds every candidate, and each is then tested again with the clearance of
    // its own class. If the widest is 300 and an item asks for 200, the item must overlap the
    // shape grown by 200.
    const geometry::ShapePtr widestQuery = shape.enlargeOctilinear(widest);
    collectHits(*widestQuery, layer, ignoredNets, candidates, order, objects);
    // The query grown by each smaller clearance that a hit asks for.
    std::vector<std::pair<int, geometry::ShapePtr>> grownQueries;
    for (const geometry::TreeSearchHit& hit : candidates) {
        const BoardItem* item = static_cast<const SearchTreeObject*>(hit.object)->asBoardItem();
        const int hitLayer = objectShapeLayer(*hit.object, hit.shapeIndex);
        // A room has no clearance class and gets 0, so it is tested against the shape as it was
        // given.
        const int clearance = item ? table.getValue(item->getClearanceClass(), clearanceClass, hitLayer) : 0;
        // The candidate query was already grown by this much, so the hit needs no second test.
        if (clearance >= widest) {
            result.push_back(hit);
            continue;
        }
        const geometry::Shape* query = &shape;
        if (clearance > 0) {
            auto found = std::find_if(grownQueries.begin(), grownQueries.end(),
                                      [clearance](const auto& entry) { return entry.first == clearance; });
            if (found == grownQueries.end()) {
                grownQueries.emplace_back(clearance, shape.enlargeOctilinear(clearance));
                // Adding an entry may move the vector's storage, so the iterator has to be taken
                // anew.
                found = std::prev(grownQueries.end());
            }
            query = found->second.get();
        }
        const geometry::ShapePtr stored = hit.object->treeShape(*this, hit.shapeIndex);
        if (stored && stored->overlaps(*query)) result.push_back(hit);
    }
}

ItemSet ItemSearchTree::overlappingItems(const geometry::Shape& shape, int layer, std::span<const int> ignoredNets,
                                         int clearanceClass) {
    std::vector<geometry::TreeSearchHit> hits;
    overlappingObjectsBoth(shape, layer, ignoredNets, clearanceClass, hits, StoredObjects::ITEMS);
    ItemSet result;
    // An item with several overlapping shapes gives several hits but enters the set once. The null
    // test drops rooms, which can still turn up from the shared group 0.
    for (const geometry::TreeSearchHit& hit : hits)
        if (BoardItem* item = static_cast<SearchTreeObject*>(hit.object)->asBoardItem())
            result.insert(item->sharedItem());
    return result;
}

std::vector<geometry::TreeStorable*> ItemSearchTree::overlappingObjects(const geometry::Shape& shape, int layer,
                                                                        std::span<const int> ignoredNets) {
    std::vector<geometry::TreeSearchHit> hits;
    collectHits(shape, layer, ignoredNets, hits);
    std::vector<geometry::TreeStorable*> result;
    // The linear search keeps the objects in hit order, at a cost that grows with the number of
    // distinct objects for every hit.
    for (const geometry::TreeSearchHit& hit : hits)
        if (std::find(result.begin(), result.end(), hit.object) == result.end()) result.push_back(hit.object);
    return result;
}

bool ItemSearchTree::validateEntries(const BoardItem& item) const {
    const int count = item.treeShapeCountIn(*this);
    const std::optional<std::vector<geometry::ShapeTreeLeaf*>> entries = item.treeEntries(*this);
    // Having no entries is right only for an item that has no shapes in this tree.
    if (!entries) return count == 0;
    if (static_cast<int>(entries->size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        const geometry::ShapeTreeLeaf* leaf = (*entries)[static_cast<std::size_t>(i)];
        const ConvexPolygonShapePtr shape = item.treeShapeIn(*this, i);
        if (!shape) {
            // A missing shape must have a null leaf at its index; a leaf there would be left over
            // from an earlier shape.
            if (leaf) return false;
            continue;
        }
        // The leaf must point back to this item and this index, which is why updateTraceEntries
        // links shifted leaves again.
        if (!leaf || leaf->object() != &item || leaf->shapeIndex() != i) return false;
        const geometry::FixedSlopeShapePtr bounds = boundingScheme().boundsOf(*shape);
        if (!bounds) return false;
        // The expected bounds take the tree's own form, normalised for octagons as in a query,
        // because the comparison with the leaf is exact.
        const geometry::TreeBounds expected = usesOctagons()
                                                  ? geometry::TreeBounds::of(bounds->boundingOctagon().normalize())
                                                  : geometry::TreeBounds::of(bounds->boundingBox());
        if (!(leaf->bounds() == expected)) return false;
    }
    return true;
}

} // namespace marrowick::board
