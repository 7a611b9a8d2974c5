#pragma once

#include "router/board/BoardItem.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/AreaGrowthShapeTree.h"
#include "router/geometry/ShapeFwd.h"
#include "router/geometry/ShapeTreeNode.h"
#include "router/geometry/TreeStorable.h"

#include <mutex>
#include <span>
#include <vector>

namespace marrowick::geometry {
class LineChain;
} // namespace marrowick::geometry

namespace marrowick::board {

class BoardBoundary;
class BoardContainer;
class ComponentPin;
class DrilledItem;
class KeepoutArea;
class PathTrace;

// The search tree of a board: every item's shapes by layer, in a shape tree
// with octagon or box bounds. The default tree of a board stores the items'
// plain shapes; a tree compensated for clearance class T stores every shape
// grown by the part of the clearance that an object of class T must keep
// from it, so that a clearance test for class T becomes a plain overlap.
// The routing engine stores its free-space rooms here too: everything stored
// must be a SearchTreeObject.
//
// Changes happen under the board's exclusive lock. Queries may run from
// several readers at once (the board's shared lock); they take the tree's own
// query mutex, since the shape tree walks with one shared queue.
class ItemSearchTree : public geometry::AreaGrowthShapeTree {
public:
    // compensatedClass 0: the plain shapes.
    ItemSearchTree(const geometry::BoundingScheme& scheme, BoardContainer& board, int compensatedClass);
    ~ItemSearchTree() override;

    // The shapes the tree stores, and the router's rooms in it: octagons in
    // a diagonal tree, boxes in an orthogonal one, any convex shape in the
    // plain tree. Hot loops ask this instead of casting the tree.
    enum class Form { CONVEX, OCTAGONS, BOXES };
    Form form() const { return form_; }

    int compensatedClass() const { return compensatedClass_; }
    bool isCompensated() const { return compensatedClass_ > 0; }
    BoardContainer& board() const { return *board_; }

    // How much a shape of an item of itemClass grows on the layer in this
    // tree: the clearance between itemClass and the tree's class minus the
    // tree class's own compensation, never negative; 0 for class 0 and in an
    // uncompensated tree.
    int clearanceCompensation(int itemClass, int layer) const;

    // The per-kind shape builders behind BoardItem::computeTreeShapes.
    virtual TreeShapes traceTreeShapes(const PathTrace& trace) const;
    virtual TreeShapes drilledItemTreeShapes(const DrilledItem& item) const;
    virtual TreeShapes areaTreeShapes(const KeepoutArea& area) const;
    virtual TreeShapes outlineTreeShapes(const BoardBoundary& boundary) const;
    // The shape of segment i (0-based) of a centre line widened by
    // halfWidth as this tree stores it; null outside the segments.
    virtual geometry::ConvexPolygonShapePtr segmentTreeShape(int index, int halfWidth,
                                                             const geometry::LineChain& polyline) const;
    // Segments from .. to - 1.
    TreeShapes segmentTreeShapes(int from, int to, int halfWidth, const geometry::LineChain& polyline) const;

    // Replaces the entries of the changed middle of a trace whose centre line
    // was just replaced: the first keepFront and the last keepBack shapes of
    // the old entries stay (leaves whose shape index shifts are re-linked),
    // the ones between are built from the new centre line.
    void updateTraceEntries(PathTrace& trace, int keepFront, int keepBack);
    // A trace of another net that ends on a pin carrying several nets: its
    // entries at that end stop at the pin's border, so that a route of the
    // pin's other net still finds the pin free to reach. Whether an entry
    // changed. Until the trace changes again.
    bool adjustForeignTracesAtPins(const ComponentPin& pin, PathTrace& trace);

    // Every leaf on the layer (any layer for -1) whose shape overlaps the
    // query shape, as hits of object and shape index, appended to result in
    // leaf order (in no particular order with LeafOrder::ANY). With
    // ignoredNets given, board items of one of those nets are left out. A
    // shape without bounds prints a warning and finds nothing.
    // With StoredObjects::ITEMS the router's rooms are not walked at all,
    // with ROOMS the items are not (but where a layer shares its group with
    // them).
    enum class StoredObjects { ALL, ITEMS, ROOMS };
    void collectHits(const geometry::Shape& shape, int layer, std::span<const int> ignoredNets,
                     std::vector<geometry::TreeSearchHit>& result,
                     geometry::LeafOrder order = geometry::LeafOrder::SORTED,
                     StoredObjects objects = StoredObjects::ALL);
    // The board item of a hit of an item tree, null for a room: the tree
    // stores search-tree objects only, and a cast would compare type names.
    static BoardItem* itemOf(const geometry::TreeSearchHit& hit) {
        return hit.object ? static_cast<SearchTreeObject*>(hit.object)->asBoardItem() : nullptr;
    }
    // No net filter.
    void hitsAt(const geometry::Shape& shape, int layer, std::vector<geometry::TreeSearchHit>& result) {
        collectHits(shape, layer, {}, result);
    }
    // The board items' hits only, without walking the router's rooms: a
    // search keeps thousands of them in the tree while the board asks about
    // contacts, and a plane's query would walk every room on its layer.
    void itemHitsAt(const geometry::Shape& shape, int layer, std::vector<geometry::TreeSearchHit>& result) {
        collectHits(shape, layer, {}, result, geometry::LeafOrder::SORTED, StoredObjects::ITEMS);
    }
    // The hits of an object of clearanceClass with the shape: the query shape
    // grows by the class's compensation in a compensated tree, and by the
    // clearance to each stored item's class in an uncompensated one.
    void overlappingObjectsBoth(const geometry::Shape& shape, int layer, std::span<const int> ignoredNets,
                                int clearanceClass, std::vector<geometry::TreeSearchHit>& result,
                                StoredObjects objects = StoredObjects::ALL);
    // The board items among those hits, highest id first.
    ItemSet overlappingItems(const geometry::Shape& shape, int layer, std::span<const int> ignoredNets,
                             int clearanceClass);
    // The distinct objects of the plain hits, in hit order.
    std::vector<geometry::TreeStorable*> overlappingObjects(const geometry::Shape& shape, int layer,
                                                            std::span<const int> ignoredNets);

    // The item's leaves in this tree are the item's shapes in order, with the
    // bounds of its current shapes.
    bool validateEntries(const BoardItem& item) const;

    // A pad that fills clearly less of its bounding box than a pad along the
    // axes does: one turned well off them.
    static bool isTurnedOffTheAxes(const geometry::Shape& pad);

protected:
    ItemSearchTree(const geometry::BoundingScheme& scheme, BoardContainer& board, int compensatedClass, Form form);

    // What this tree stores for a pad (or an area piece) grown by growth:
    // the plain tree keeps convex shapes (pads reduced by the board's angle
    // rule), the diagonal tree octagons, the orthogonal tree boxes.
    virtual geometry::ConvexPolygonShapePtr reducedShape(const geometry::Shape& shape, int growth, bool pad) const;
    // A pad reduced by the board's angle rule. Under the 90-degree rule a
    // pad turned off the axes keeps its octagon: the boxes of turned pads
    // in a row cover most of each other's copper.
    geometry::ConvexPolygonShapePtr reduceByAngleRule(const geometry::Shape& shape) const;
    static geometry::ConvexPolygonShapePtr grown(const geometry::ConvexPolygonShapePtr& shape, int growth);

private:
    // The query bounds of a shape under this tree's scheme; false when it
    // has none.
    bool queryBounds(const geometry::Shape& shape, geometry::TreeBounds& bounds) const;
    // Whether overlapping bounds already mean overlapping shapes, for the
    // kinds of the stored and the query shape.
    bool boundsDecide(geometry::TreeShapeKind stored, geometry::TreeShapeKind query) const;

    // The groups a query walks: of the layer (every layer for -1), with or
    // without the rooms; into groupBuffer_.
    std::span<const int> queryGroups(int layer, StoredObjects objects);

    BoardContainer* board_;
    int compensatedClass_;
    Form form_;
    // Guards the shape tree's walk queue and the leaf buffer.
    std::mutex queryMutex_;
    std::vector<geometry::ShapeTreeLeaf*> leafBuffer_;
    std::vector<int> groupBuffer_;
};

} // namespace marrowick::board
