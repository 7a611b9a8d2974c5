#pragma once

#include "router/board/Component.h"
#include "router/board/ConnectionScope.h"
#include "router/board/ItemCollections.h"
#include "router/board/ItemKind.h"
#include "router/board/ItemRouteData.h"
#include "router/board/LockLevel.h"
#include "router/board/SearchTreeObject.h"
#include "router/board/output/Colour.h"
#include "router/board/output/InfoPrintable.h"
#include "router/board/output/ItemColourTable.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/IntegerVector.h"
#include "router/geometry/Point.h"
#include "router/geometry/ShapeFwd.h"
#include "router/geometry/TreeStorable.h"

#include <boost/container/small_vector.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace marrowick::geometry {
class ShapeLookupTree;
class ShapeTreeLeaf;
} // namespace marrowick::geometry

namespace marrowick::board {

class BoardContainer;
class ClearanceBreach;
class DrawingContext;
class DrilledItem;
class Graphics;
class InfoOutput;
class ItemKindFilter;
class ItemOutputStream;
class ItemSearchTree;
class Trace;

// What class an item is, for the obstacle table, the selection filter and
// the walks that treat kinds differently (no type tests by casting).
enum class ItemType : std::uint8_t {
    TRACE,
    VIA,
    PIN,
    COPPER_AREA,
    KEEPOUT,
    VIA_KEEPOUT,
    PLACEMENT_KEEPOUT,
    BOARD_OUTLINE,
    COMPONENT_OUTLINE,
};

// The shapes of one item in one search tree, by shape index; null where the
// item has no shape (a pad missing on a layer).
using TreeShapes = std::vector<geometry::ConvexPolygonShapePtr>;
using TreeShapesPtr = std::shared_ptr<const TreeShapes>;
using ClearanceBreachPtr = std::shared_ptr<const ClearanceBreach>;
using ClearanceBreachList = std::vector<ClearanceBreachPtr>;
using NetNumbers = std::vector<int>;

// The base of everything that lies on a board: traces, vias and pins, and the
// area items. It holds what all items share (nets, clearance class, lock
// level, component, id) and two caches: the item's shapes per search tree
// and the routing engine's data. On top of these it answers what the board,
// the push code and the router ask of every item: contacts and connections,
// obstacles, selection, clearance breaches, information printing.
//
// Items are shared (std::shared_ptr) by the item store, the search trees and
// clones. They are changed only by the one thread that holds the board's
// lock exclusively; the caches may be filled by concurrent readers and are
// guarded by the item's own mutex.
class BoardItem : public SearchTreeObject,
                  public InfoPrintable,
                  public std::enable_shared_from_this<BoardItem> {
public:
    // A trace counts as a fanout stub below this many half widths of length.
    static constexpr double fanoutTraceLengthFactor = 400.0;
    // Valid net numbers are 1..MAX_NET.
    static constexpr int MAX_NET = 9999999;

    ~BoardItem() override;
    BoardItem& operator=(const BoardItem&) = delete;

    virtual ItemType type() const = 0;
    bool isTrace() const { return type() == ItemType::TRACE; }
    bool isVia() const { return type() == ItemType::VIA; }
    bool isPin() const { return type() == ItemType::PIN; }
    bool isDrilledItem() const { return isVia() || isPin(); }
    bool isCopperArea() const { return type() == ItemType::COPPER_AREA; }
    // Keepouts of the three kinds and copper areas.
    bool isKeepoutFamily() const;
    // Traces, drilled items and copper areas: the items that carry nets and
    // take part in connections.
    bool isNetMember() const { return isTrace() || isDrilledItem() || isCopperArea(); }

    // Copies and the undo store.
    std::shared_ptr<BoardItem> clone() const { return copy(id_); }
    // A new item of the same class and state with that id (0: a fresh id).
    virtual std::shared_ptr<BoardItem> copy(int id) const = 0;
    // other.id - this.id for items (highest id first), 1 for other objects.
    int compareTo(const geometry::TreeStorable& other) const override;
    int compareTo(const BoardItem& other) const { return other.id_ > id_ ? 1 : other.id_ < id_ ? -1 : 0; }
    // Higher ids first, after every object that is not a board item.
    bool treeOrderKey(std::int64_t& key) const override {
        key = (std::int64_t{1} << 33) - id_;
        return true;
    }

    // Identity and plain fields.
    int getId() const { return id_; }
    BoardContainer* getBoard() const { return board_; }
    // Set by the board when it takes the item.
    void setBoard(BoardContainer* board) { board_ = board; }
    int getComponentNo() const { return componentNo_; }
    virtual void setComponentNo(int componentNo) { componentNo_ = componentNo; }
    // The component from the board's table; null for none or without board.
    ComponentPtr getComponent() const;
    LockLevel getLockLevel() const { return lockLevel_; }
    // On the board its nets are stamped: which items start a group of a
    // net depends on the lock (see BoardContainer::stampNets).
    void setLockLevel(LockLevel level);
    // NOT_LOCKED, unless SYSTEM_LOCKED.
    void releaseLock();
    bool isUserLocked() const { return atLeast(lockLevel_, LockLevel::USER_LOCKED); }
    virtual bool isPushLocked() const { return atLeast(lockLevel_, LockLevel::PUSH_LOCKED); }
    bool isOnBoard() const { return onBoard_; }
    // Set by the search tree set when the item enters or leaves all trees.
    void setOnBoard(bool onBoard) { onBoard_ = onBoard; }

    // Nets.
    std::span<const int> nets() const { return {nets_.data(), nets_.size()}; }
    int netCount() const { return static_cast<int>(nets_.size()); }
    // std::out_of_range outside the array.
    int getNet(int i) const;
    // net > 0 and the item carries it.
    bool containsNet(int net) const;
    bool sharesNetWith(const BoardItem& item) const { return sharesNet(item.nets()); }
    bool sharesNet(std::span<const int> nets) const;
    bool hasSameNets(const BoardItem& item) const { return hasSameNets(item.nets()); }
    // Same length and every entry carried; two empty arrays are the same.
    bool hasSameNets(std::span<const int> nets) const;
    // Every entry in 1..MAX_NET.
    bool hasValidNets() const;
    // Makes net the item's (first) net, saved for undo first; see the body
    // for the cases that are ignored.
    virtual void assignNet(int net);
    // Removes the last occurrence; false when absent. No tree or undo update.
    bool removeNet(int net);
    // A net member with at least one net.
    bool isConnectable() const { return isNetMember() && netCount() > 0; }

    // Clearance class.
    int getClearanceClass() const { return clearanceClass_; }
    // Range checked; re-enters the search trees when any of them is
    // compensated for clearance.
    virtual void setClearanceClass(int cls);
    // Range checked (warning), stored, nothing else.
    void setClearanceClassRaw(int cls);

    // Layers.
    virtual int firstLayer() const = 0;
    virtual int lastLayer() const = 0;
    virtual bool isOnLayer(int layer) const = 0;
    // -1 when the layer ranges do not meet.
    int firstCommonLayer(const BoardItem& other) const;
    int lastCommonLayer(const BoardItem& other) const;
    bool sharesLayer(const BoardItem& other) const;

    // Geometry.
    virtual geometry::AxisBox boundingBox() const = 0;
    // Translate, clearing the caches; the caller keeps trees and store in step.
    virtual void moveBy(geometry::IntegerVector vector) = 0;
    // factor quarter turns about the pole.
    virtual void rotate(int factor, geometry::IntegerPoint pole) = 0;
    virtual void rotateByAngle(double degrees, geometry::IntegerPoint pole) = 0;
    // Mirrors to the other side of the board about the vertical line through
    // the pole.
    virtual void changeSide(geometry::IntegerPoint pole) = 0;
    // moveBy on the board: saved for undo, out of the trees and back in,
    // observer told.
    virtual void translateBy(geometry::IntegerVector vector);

    // Search-tree shapes.
    // The number of shapes the item stores in a tree.
    virtual int treeShapeCount() const = 0;
    // The layer of tree shape i.
    int shapeLayer(int index) const override = 0;
    // The item's shapes as the tree stores them; implemented by handing the
    // item to the tree's builder for its kind.
    virtual TreeShapes computeTreeShapes(const ItemSearchTree& tree) const = 0;
    // Shape i in the board's default tree; null (warning) without board.
    geometry::ConvexPolygonShapePtr treeShape(int index) const;
    // Shape i in that tree, computed once and cached; null outside the range.
    geometry::ConvexPolygonShapePtr treeShapeIn(const geometry::ShapeLookupTree& tree, int index) const;
    int treeShapeCountIn(const geometry::ShapeLookupTree& tree) const;
    // All shapes of the item in the tree (cached); null without board.
    TreeShapesPtr treeShapesIn(const geometry::ShapeLookupTree& tree) const;
    // The leaves stored for the tree; none when there is no cache entry.
    std::optional<std::vector<geometry::ShapeTreeLeaf*>> treeEntries(const geometry::ShapeLookupTree& tree) const;
    // Replaces the cached shapes of the tree (partial trace updates); a
    // warning when there is no cache.
    void putTreeShapes(const geometry::ShapeLookupTree& tree, TreeShapes shapes);
    // Drops the whole cache (the item left the trees).
    void dropTreeShapeCache();
    // Drops the cache entry of one tree (the tree is going away).
    void forgetTree(const geometry::ShapeLookupTree& tree);
    // TreeStorable.
    geometry::ShapePtr treeShape(const geometry::ShapeLookupTree& tree, int index) override;
    void storeTreeEntries(const geometry::ShapeLookupTree& tree, std::vector<geometry::ShapeTreeLeaf*> leaves) override;
    int treeShapeCount(const geometry::ShapeLookupTree& tree) override { return treeShapeCountIn(tree); }

    // Caches.
    // Forgets the tree shapes (the leaves stay) and the routing data.
    virtual void clearCaches();
    virtual void clearConnectionCache();
    // The routing data of the item, made on first use (Data is constructed
    // from the item); data of another class is replaced.
    template <class Data>
    Data& getConnectionInfo();
    // The routing data without creating it; may be null.
    ItemRouteData* peekConnectionInfo() const;
    // Puts the item among the board's routing-data holders when it has
    // routing data not yet noted there.
    void noteConnectionCacheWith(BoardContainer& board);
    // The board's bulk clear: the item is no longer among its holders, and
    // drops its routing data when dropData.
    void forgetConnectionCacheNote(const BoardContainer& board, bool dropData);

    // Contacts and connections.
    // The items that touch this one at its connection points; base: none.
    virtual ItemSet normalContacts() const;
    // Points where a new connection can attach; base: none.
    virtual std::vector<geometry::IntegerPoint> attachPoints() const;
    // The point where the two items are connected, dispatched on both.
    virtual std::optional<geometry::Point> contactPoint(const BoardItem& other) const;
    virtual std::optional<geometry::Point> contactPointWithTrace(const Trace& trace) const;
    virtual std::optional<geometry::Point> contactPointWithDrilledItem(const DrilledItem& item) const;
    // The items of net (every net for net <= 0) reached through contacts.
    ItemSet connectedItems(int net) const { return connectedItems(net, false); }
    ItemSet connectedItems(int net, bool skipFreeCopperAreas) const;
    // The same walk, each item told to joined as it joins the result (an
    // area again for every piece entered); the walk ends once joined returns
    // true, for callers that look for a few items of a large net.
    ItemSet connectedItems(int net, bool skipFreeCopperAreas, const std::function<bool(const BoardItemPtr&)>& joined) const;
    // The chain of movable items that forms the connection through this one.
    ItemSet connectedSet() const { return connectedSet(ConnectionScope::THROUGH_VIAS); }
    ItemSet connectedSet(ConnectionScope scope) const;
    // Connectable items of the net(s) that are not yet connected to this one.
    ItemSet unconnectedNetItems(int net) const;
    // The same from connectedItems(net) of the unchanged board, for callers
    // that need both: the walk is the dear part.
    ItemSet unconnectedNetItems(int net, const ItemSet& connected) const;
    // Whether target is reached from here through contacts without passing
    // from; visited collects the items walked.
    // With centredOnly the walk leaves out trace ends that touch a pad off
    // its centre (see isOffCentreContact).
    bool reaches(ItemSet& visited, const BoardItem& target, const BoardItem* from, bool skipFreeCopperAreas,
                 bool centredOnly = false) const;
    // A trace and a pad of its net in contact where the trace's end copper
    // overlaps the pad away from its centre (hand-routed ends). Such a contact
    // joins, but closes no loop: a trace that ends in a pad and goes on out
    // of it again is no loop to remove.
    static bool isOffCentreContact(const BoardItem& a, const BoardItem& b);
    // Foreign items of a common net that overlap this one.
    ItemSet overlappingNetItems() const;
    ItemSet overlappingNetItemsOnLayer(int layer) const;
    bool hasOverlappingNetItems() const { return !overlappingNetItems().empty(); }
    bool hasOverlappingNetItemsOnLayer(int layer) const { return !overlappingNetItemsOnLayer(layer).empty(); }
    // The names the interaction and file layers use for the walks above.
    ItemSet connectedItemsOfNet(int net) const { return connectedItems(net); }
    ItemSet unconnectedItemsOfNet(int net) const { return unconnectedNetItems(net); }
    bool hasContacts() const { return !normalContacts().empty(); }
    // The contacts that carry net (every contact for net <= 0), without copper
    // areas when skipCopperAreas is set.
    ItemSet contacts(int net, bool skipCopperAreas) const;
    // Where the rats nest attaches its air lines to the item; base: the
    // centre of the bounding box.
    virtual geometry::IntegerPoint ratsNestPoint() const;
    // A via that fans out a single-layer pin; excluded may be null.
    bool isFanoutVia(const ItemSet* excluded) const;
    virtual bool touchesSameItemAtBothEnds() const { return false; }
    // A leftover that connects nothing.
    virtual bool isDangling() const { return false; }

    // Obstacles and rules.
    // Whether this item must keep its clearance from other (null: only the
    // board outline answers true). Every kind answers from one table.
    virtual bool isObstacleFor(const BoardItem* other) const;
    virtual bool isTraceObstacleForNet(int net) const { return !containsNet(net); }
    bool isViaObstacleForNet(int net) const override { return !containsNet(net); }
    BoardItem* asBoardItem() override { return this; }
    const BoardItem* asBoardItem() const override { return this; }
    virtual bool isPassableForNet(int net) const { return false; }
    virtual bool isPushable() const { return false; }
    // Components, user-locked items and planes cannot simply be deleted.
    bool isUndeletable() const;
    // Vias: traces of the via's net may end on a single-layer pin under it.
    virtual bool isAttachAllowed() const { return false; }

    // Selection.
    // The filter has the item's lock state and its kind set; component body
    // outlines are never selected.
    virtual bool isSelectedBy(const ItemKindFilter& filter) const;
    bool isSelectedByLock(const ItemKindFilter& filter) const;
    // The selectable kind of the item; none for component body outlines.
    std::optional<ItemKind> itemKind() const;

    // Clearance breaches with other items, in the order found.
    ClearanceBreachList clearanceViolations() const;
    int violationCount() const { return static_cast<int>(clearanceViolations().size()); }

    // Drawing.
    void draw(Graphics* graphics, const DrawingContext& context) const;
    void drawInColour(Graphics* graphics, Colour colour, double intensity, const DrawingContext& context) const;
    virtual void drawWithColours(Graphics* graphics, const ItemColourTable::Colours& colours, double intensity,
                                 const DrawingContext& context) const = 0;
    virtual ItemColourTable::ColoursPtr drawColours(const DrawingContext& context) const = 0;
    virtual double drawIntensity(const DrawingContext& context) const = 0;
    // 1 for areas (drawn first), 3 for conductors and outlines.
    virtual int drawPriority() const = 0;

    // Snapshot output; false when the stream reports a failure.
    virtual bool writeTo(ItemOutputStream& stream) const = 0;
    // The item's entries in all trees are in order and no default-tree shape
    // is empty (each empty one prints a warning).
    virtual bool validate() const;

    // Information printing.
    void printClearanceClass(InfoOutput& out, const Locale& locale) const;
    void printViolations(InfoOutput& out, const Locale& locale) const;
    void printContacts(InfoOutput& out, const Locale& locale) const;
    void printLockLevel(InfoOutput& out, const Locale& locale) const;
    void printNets(InfoOutput& out, const Locale& locale) const;
    // Clearance class, lock level, nets, contacts and violations.
    void printCommonInfo(InfoOutput& out, const Locale& locale) const;
    // Clearance class, lock level and violations.
    void printAreaInfo(InfoOutput& out, const Locale& locale) const;

    // The name of a board layer, or its number without board.
    std::string layerName(int layer) const;
    // This item as a shared pointer (items always live in one).
    BoardItemPtr sharedItem() const;

protected:
    // id > 0 is kept; otherwise the board's id source gives the next id.
    BoardItem(std::span<const int> nets, int clearanceClass, int id, int componentNo, LockLevel lockLevel,
              BoardContainer* board);
    // A copy of other's state (no caches, not on board) with that id (0: a
    // fresh id).
    BoardItem(const BoardItem& other, int id);

    // The contacts kept by keepContacts, while no copper of this item's
    // nets changed within the region since (see
    // BoardContainer::noteCopperChange); false when there are none to
    // trust. The region holds all the contacts can reach.
    bool recallContacts(ItemSet& contacts, const geometry::AxisBox& region) const;
    void keepContacts(const ItemSet& contacts) const;

    // The item's mutex, for subclasses that cache derived geometry. Never
    // held while computing.
    std::mutex& cacheMutex() const { return cacheMutex_; }

private:
    struct TreeCacheEntry {
        const geometry::ShapeLookupTree* tree = nullptr;
        std::vector<geometry::ShapeTreeLeaf*> leaves;
        TreeShapesPtr shapes;
    };
    using TreeShapeCache = boost::container::small_vector<TreeCacheEntry, 2>;

    static int takeId(int id, BoardContainer* board);
    TreeCacheEntry* findEntry(const geometry::ShapeLookupTree& tree) const;
    // With cacheMutex_ held.
    void noteConnectionCacheLocked(BoardContainer& board);
    // Re-enters every search tree (the shapes depend on the class).
    void reinsertIntoTrees();
    // One entry of connectedSet: the walk from e onwards.
    void walkConnection(const BoardItem& start, geometry::Point entryPoint, int entryLayer, ConnectionScope scope,
                        ItemSet& result) const;
    // Adds to result every item overlapping this one on the layer (-1: all)
    // that shares a net.
    void collectOverlappingNetItems(int layer, ItemSet& result) const;

    int clearanceClass_;
    BoardContainer* board_;
    NetNumbers nets_;
    mutable std::unique_ptr<TreeShapeCache> treeShapeCache_;
    LockLevel lockLevel_;
    int componentNo_;
    int id_;
    mutable std::unique_ptr<ItemRouteData> connectionCache_;
    // See recallContacts. Plain pointers: while they are trusted, every
    // contact is still on the board (its leaving was a change of a common
    // net where it met this item).
    mutable std::vector<const BoardItem*> keptContacts_;
    mutable std::uint64_t keptContactsStamp_ = 0;
    mutable const BoardContainer* keptContactsBoard_ = nullptr;
    // The board that holds this item among its routing-data holders.
    BoardContainer* cacheNotedWith_ = nullptr;
    bool onBoard_ = false;
    mutable std::mutex cacheMutex_;
};

template <class Data>
Data& BoardItem::getConnectionInfo() {
    std::lock_guard lock(cacheMutex_);
    if (auto* data = dynamic_cast<Data*>(connectionCache_.get())) return *data;
    auto fresh = std::make_unique<Data>(*this);
    Data& result = *fresh;
    connectionCache_ = std::move(fresh);
    if (board_) noteConnectionCacheLocked(*board_);
    return result;
}

} // namespace marrowick::board
