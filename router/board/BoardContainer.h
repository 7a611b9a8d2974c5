#pragma once

#include "router/board/BoardDiagnostics.h"
#include "router/board/BoardMutex.h"
#include "router/board/BoardItem.h"
#include "router/board/ComponentTable.h"
#include "router/board/DesignContext.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/ItemCollections.h"
#include "router/board/LockLevel.h"
#include "router/board/NetItemQueries.h"
#include "router/board/RuleBook.h"
#include "router/board/core/LayerStructure.h"
#include "router/designfile/records/Padstack.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/ShapeFwd.h"
#include "router/geometry/UndoStore.h"
#include "router/geometry/Vector.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace marrowick::board {

class BoardBoundary;
class ComponentBodyOutline;
class ComponentPin;
class CopperArea;
class DrawingContext;
class Graphics;
class ItemKindFilter;
class KeepoutArea;
class PathTrace;
class PlacementKeepoutArea;
class SearchTreeSet;
class Trace;
class Via;
class ViaKeepoutArea;

using ComponentPinPtr = std::shared_ptr<ComponentPin>;
using PathTracePtr = std::shared_ptr<PathTrace>;
using ViaPtr = std::shared_ptr<Via>;

// Everything on one printed-circuit board: its items (in an undo store), its
// components, rules, layers, library and search trees. Items are created,
// inserted, removed, found and undone only through the container, so that
// the item store, the search trees, the net index and the board observer
// stay in step. Only RouterBoard is instantiated.
//
// Threads: one thread changes the board while holding the board's mutex
// exclusively (writeLock); painting and other readers hold it shared
// (readLock). The container itself takes no lock, so callers may nest its
// operations freely.
class BoardContainer : public NetItemQueries, public PathTraceSurvey {
public:
    // A board with its outline as the only item. A missing rule book gets a
    // default one (warning).
    BoardContainer(const geometry::AxisBox& boardBox, LayerStructurePtr layers,
                   std::vector<geometry::PolygonalShapePtr> outlineShapes, int outlineClearanceClass,
                   std::shared_ptr<RuleBook> rules, DesignContext designContext, DiagnosticsLevel testLevel);
    ~BoardContainer() override;
    BoardContainer(const BoardContainer&) = delete;
    BoardContainer& operator=(const BoardContainer&) = delete;

    // ---- the board's lock
    // The thread that holds it exclusively may take it again (BoardMutex).
    BoardMutex& mutex() const { return mutex_; }
    std::shared_lock<BoardMutex> readLock() const { return std::shared_lock(mutex_); }
    std::unique_lock<BoardMutex> writeLock() const { return std::unique_lock(mutex_); }

    // ---- fields
    geometry::UndoStore<BoardItem>& itemStore() { return itemStore_; }
    ComponentTable& components() { return components_; }
    const ComponentTable& components() const { return components_; }
    RuleBook& rules() const { return *rules_; }
    const std::shared_ptr<RuleBook>& sharedRules() const { return rules_; }
    designfile::PartLibrary& library() const { return *library_; }
    const LayerStructure& layers() const { return *layers_; }
    const LayerStructurePtr& layerStructure() const { return layers_; }
    int layerCount() const { return layers_->layerCount(); }
    SearchTreeSet& searchTrees() const { return *searchTrees_; }
    DesignContext& designContext() const { return designContext_; }
    const geometry::AxisBox& getBoardBox() const { return boardBox_; }
    bool isInsideBoardBox(const geometry::IntegerPoint& point) const;
    DiagnosticsLevel getTestLevel() const { return testLevel_; }
    void setTestLevel(DiagnosticsLevel level) { testLevel_ = level; }
    // The region that the board's changes have reached so far.
    const geometry::AxisBox& getBoundingBox() const { return boundingBox_; }
    void extendBoundingBox(const geometry::AxisBox& box);
    void resetBoundingBox() { boundingBox_ = geometry::AxisBox::EMPTY; }
    // Lengths in board units that other algorithms read.
    int getValue1000() const { return value1000_; }
    int getValue10000() const { return value10000_; }

    // ---- hooks
    // Called after every insertion and before every removal; here only
    // the item's nets are stamped.
    virtual void onItemChanged(BoardItem& item);
    // The open changed area of the running operation on the layer; none
    // when no record of changes is open (never here).
    virtual std::optional<geometry::OctagonBox> changedRegionOf(int layer) const { return std::nullopt; }
    // Records a point on the layer in the open changed area; nothing when
    // none is open (always here).
    virtual void markChanged(int layer, const geometry::RealPoint& point) {}
    // An item on the board changed its nets (the net index follows).
    void onNetsChanged(BoardItem& item, std::span<const int> oldNets);
    // The nets of a changed item get a new stamp: what was derived from
    // their items before may be stale. Returns the stamp (0 for no nets).
    std::uint64_t stampNets(std::span<const int> nets);
    // The latest stamp among the nets (0: none stamped). Stamps are unique
    // over all boards, so an equal stamp means no change since.
    std::uint64_t netsStamp(std::span<const int> nets) const;
    // The same for copper of the nets that changed within the box (EMPTY:
    // anywhere): an item entered, left or changed its place in the search
    // trees, or its nets changed. Contacts only join items of a common net
    // whose copper meets, so they stand while no such change reaches them.
    void noteCopperChange(std::span<const int> nets, const geometry::AxisBox& box);
    // No copper of the nets changed within the region since the stamp.
    bool copperUnchangedSince(std::span<const int> nets, std::uint64_t stamp, const geometry::AxisBox& region) const;
    // The stamp to keep with what is read now: every later change has a
    // higher one.
    static std::uint64_t currentStamp();
    // The nets that items of the board carry, in ascending order.
    std::vector<int> netsWithItems() const;
    // A list a caller derived from the net's items alone, kept with the
    // net's stamp of then; none when the net was stamped since.
    std::optional<ItemList> recallNetMemo(int net) const;
    void keepNetMemo(int net, ItemList items) const;
    // The clearance table's value; 0 outside the table.
    int clearanceValue(int class1, int class2, int layer) const;

    // ---- clearance classes of the rules and of every item
    // Every item, net class and via type of class from gets class to; the
    // items' shapes in the compensated search trees follow.
    void replaceClearanceClass(int from, int to);
    // RuleBook::removeClearanceClass over every item of the board; the
    // compensated search trees, kept per class number, are dropped and built
    // again on demand. False (nothing changed) for a class in use.
    bool removeClearanceClass(int classNo);

    // ---- routing data
    // Every item on the board drops its routing data. Only the items that
    // made routing data since the last call are visited.
    void clearConnectionCaches();
    // The item made routing data while on this board (BoardItem calls this).
    void noteConnectionCacheHolder(std::weak_ptr<BoardItem> item);

    // ---- queries over all items (id order, highest first)
    ItemList allItems() const;
    // Calls visit for every item in id order, without building a list; visit
    // must not insert or remove items.
    void forEachItem(const std::function<void(const BoardItemPtr&)>& visit) const;
    int itemCount() const { return static_cast<int>(items_.size()); }
    // Null when no item on the board has the id.
    BoardItemPtr getItemById(int id) const;
    std::vector<std::shared_ptr<Trace>> allTraces() const;
    std::vector<ViaPtr> allVias() const;
    std::vector<ComponentPinPtr> allPins() const;
    // Pins whose first and last layer are the same.
    std::vector<ComponentPinPtr> surfacePins() const;
    std::vector<std::shared_ptr<CopperArea>> copperAreas() const;
    ItemList itemsOfComponent(int componentNo) const;
    std::vector<ComponentPinPtr> pinsOfComponent(int componentNo) const;
    // Null when the board has no such pin.
    ComponentPinPtr findPin(int componentNo, int pinIndex) const;
    // Null without outline.
    std::shared_ptr<BoardBoundary> getBoundary() const { return boundary_; }
    double totalTraceLength() const;
    // The union of the items' boxes; EMPTY for none.
    static geometry::AxisBox boundingBoxOf(const ItemSet& items);
    static geometry::AxisBox boundingBoxOf(std::span<const BoardItemPtr> items);

    // ---- per-net queries (through the net index)
    // NetItemQueries: every item of the net, in board order.
    ItemList itemsOfNet(int net) const override;
    PinList pinsOfNet(int net) const override;
    ItemList fixedMembersOfNet(int net) const override;
    double traceLengthOfNet(int net) const override;
    int viaCountOfNet(int net) const override;
    int countItemsOfNet(int net) const;
    // The items of the net that can take part in connections.
    ItemList connectableItemsOfNet(int net) const;
    // The net's members split into their connected groups, in the order of
    // their first items; empty for net <= 0.
    std::vector<ItemSet> connectedGroupsOfNet(int net) const;

    // PathTraceSurvey
    void forEachPathTrace(const std::function<void(bool octilinear)>& visit) const override;

    // ---- shape queries of the default tree
    // Items overlapping the shape on the layer (-1: every layer).
    ItemSet overlappingItems(const geometry::Shape& shape, int layer) const;
    // The clearance query of an object of clearanceClass; items of
    // ignoredNets are left out.
    ItemSet overlappingItems(const geometry::Shape& shape, int layer, std::span<const int> ignoredNets,
                             int clearanceClass) const;
    // Items overlapping any convex piece of the area.
    ItemSet overlappingItemsOfArea(const geometry::Area& area, int layer) const;
    // The items at the point on the layer, through the filter when given.
    ItemSet pickItems(const geometry::IntegerPoint& point, int layer, const ItemKindFilter* filter) const;
    // A trace of exactly these nets on the layer with a free end at the point.
    std::shared_ptr<Trace> traceEndingAt(const geometry::Point& point, int layer, std::span<const int> nets) const;

    // ---- placement checks (nothing is pushed)
    bool canPlaceTrace(const geometry::LineChainPtr& polyline, int layer, int halfWidth, std::span<const int> nets,
                       int clearanceClass) const;
    bool canPlaceArea(const geometry::Area& area, int layer, std::span<const int> nets, int clearanceClass) const;
    // ignoredItems may be null.
    bool canPlaceShape(const geometry::ConvexPolygonShape& shape, int layer, std::span<const int> nets,
                       int clearanceClass, const ItemSet* ignoredItems) const;

    // ---- insertion and removal
    // Puts an item (a new one or a copy) into the board: store, trees, net
    // index, observer. Null does nothing.
    void insertItem(const BoardItemPtr& item);
    void removeItem(const BoardItemPtr& item);
    void removeItem(BoardItem& item) { removeItem(item.sharedItem()); }
    // True when every item was removed; user-locked items always stay, and
    // undeletable ones unless includingFixed.
    bool removeItems(const ItemSet& items, bool includingFixed);
    bool removeItems(std::span<const BoardItemPtr> items, bool includingFixed);

    // ---- factories: each builds the item, inserts it and returns it
    std::shared_ptr<PathTrace> createPathTrace(const geometry::LineChainPtr& polyline, int layer, int halfWidth,
                                               std::span<const int> nets, int clearanceClass, LockLevel lockLevel);
    // createPathTrace, then the new trace is normalised (within the open
    // changed area of its layer on a router board).
    std::shared_ptr<PathTrace> insertTrace(const geometry::LineChainPtr& polyline, int layer, int halfWidth,
                                           std::span<const int> nets, int clearanceClass, LockLevel lockLevel);
    // Corners outside the board box print a warning and are kept.
    std::shared_ptr<PathTrace> insertTraceFromCorners(std::span<const geometry::IntegerPoint> corners, int layer,
                                                      int halfWidth, std::span<const int> nets, int clearanceClass,
                                                      LockLevel lockLevel);
    std::shared_ptr<Via> createVia(designfile::PadstackPtr padstack, geometry::IntegerPoint centre,
                                   std::span<const int> nets, int clearanceClass, LockLevel lockLevel,
                                   bool attachAllowed);
    std::shared_ptr<ComponentPin> createPin(int componentNo, int pinIndex, std::span<const int> nets,
                                            int clearanceClass, LockLevel lockLevel);
    // The area factories print a warning and return null for a null area.
    std::shared_ptr<KeepoutArea> createKeepout(geometry::AreaPtr area, int layer, int clearanceClass,
                                               LockLevel lockLevel);
    std::shared_ptr<KeepoutArea> createKeepout(geometry::AreaPtr area, int layer, geometry::Vector translation,
                                               double rotation, bool sideChanged, int clearanceClass, int componentNo,
                                               std::string name, LockLevel lockLevel);
    std::shared_ptr<ViaKeepoutArea> createViaKeepout(geometry::AreaPtr area, int layer, int clearanceClass,
                                                     LockLevel lockLevel);
    std::shared_ptr<ViaKeepoutArea> createViaKeepout(geometry::AreaPtr area, int layer, geometry::Vector translation,
                                                     double rotation, bool sideChanged, int clearanceClass,
                                                     int componentNo, std::string name, LockLevel lockLevel);
    std::shared_ptr<PlacementKeepoutArea> createPlacementKeepout(geometry::AreaPtr area, int layer, int clearanceClass,
                                                                 LockLevel lockLevel);
    std::shared_ptr<PlacementKeepoutArea> createPlacementKeepout(geometry::AreaPtr area, int layer,
                                                                 geometry::Vector translation, double rotation,
                                                                 bool sideChanged, int clearanceClass, int componentNo,
                                                                 std::string name, LockLevel lockLevel);
    std::shared_ptr<CopperArea> createCopperArea(geometry::AreaPtr area, int layer, std::span<const int> nets,
                                                 int clearanceClass, LockLevel lockLevel, bool isObstacle);
    std::shared_ptr<CopperArea> createCopperArea(geometry::AreaPtr area, int layer, geometry::Vector translation,
                                                 double rotation, bool sideChanged, std::span<const int> nets,
                                                 int clearanceClass, int componentNo, std::string name,
                                                 LockLevel lockLevel, bool isObstacle);
    // A component body outline; null (warning) for a null or unbounded area.
    std::shared_ptr<ComponentBodyOutline> createComponentOutline(geometry::AreaPtr area, bool sideChanged,
                                                                 geometry::Vector translation, double rotation,
                                                                 int componentNo, LockLevel lockLevel);
    // The outline item: no nets, no component, system locked.
    std::shared_ptr<BoardBoundary> createBoardBoundary(std::vector<geometry::PolygonalShapePtr> outlineShapes,
                                                       int clearanceClass);
    // A copy of the copper area with the given net, replacing it.
    std::shared_ptr<KeepoutArea> replaceAreaNet(const KeepoutArea& area, int net);

    // ---- trace tidying
    // Joins traces of the net (every net for net < 0) with the traces that
    // continue them.
    bool combineTraces(int net);
    // Normalises the path traces of the net (every net for net < 0) until
    // nothing changes. With leadToPadCentres an end that only touches a pad
    // off its centre is led on to the centre (PathTrace::extendEndsToPadCentres);
    // a read leaves the design's own copper as it is.
    bool normalizeTraces(int net, bool leadToPadCentres = true);
    // Runs on every loose trace end of the net (every net for net < 0) that
    // lies in the copper of another trace of the net to that trace's centre
    // line (PathTrace::extendEndsOntoTraces); the normalisation then joins
    // them there. Whether something changed.
    bool joinLooseEndsToTraces(int net);
    // Removes a trace that closes a loop, with what hangs on it.
    bool removeRedundantTrace(Trace& trace);
    // Splits the traces of the net at the point where items meet them.
    bool splitTracesAt(const geometry::IntegerPoint& point, int layer, int net);

    // ---- undo
    void newSnapshot();
    bool popSnapshot();
    // Back one snapshot: removed items leave the trees, restored ones enter
    // them; the nets of every changed item are added to changedNets (may be
    // null). False when there is nothing to undo.
    bool undo(std::set<int>* changedNets);
    bool redo(std::set<int>* changedNets);

    // ---- observer
    bool observerActive() const;
    void activateObserver();
    void deactivateObserver();

    // ---- drawing
    // Three passes, draw priority 1 to 3; nothing without graphics.
    void drawItems(Graphics* graphics, const DrawingContext& context) const;

    // After the fields were read back from a saved board: the search trees
    // and indexes are built again from the item store.
    void restoreAfterLoad();
    // The net and id indexes and the search trees agree with the item store
    // (tests and checks).
    bool indexesAgreeWithStore() const;

private:
    // The item enters (leaves) the id and net indexes.
    void indexItem(const BoardItemPtr& item);
    void unindexItem(const BoardItem& item, std::span<const int> nets);
    // The steps of undo and redo after the item store answered.
    void applyStoreChange(const ItemList& cancelled, const ItemList& restored, std::set<int>* changedNets);
    static bool areaGiven(const geometry::AreaPtr& area, const char* kind);
    // A keepout of one of the three kinds, inserted; null for a null area.
    template <class Item>
    std::shared_ptr<Item> createKeepoutKind(const char* kind, geometry::AreaPtr area, int layer,
                                            geometry::Vector translation, double rotation, bool sideChanged,
                                            int clearanceClass, int componentNo, std::string name, LockLevel lockLevel);
    void rebuildIndexes();
    // The items of the net (an empty set for none).
    const ItemSet& netMembers(int net) const;
    // One step of undo (or redo) of the item store and the component table.
    bool stepBack(bool undo, std::set<int>* changedNets);

    mutable BoardMutex mutex_;
    geometry::UndoStore<BoardItem> itemStore_;
    ComponentTable components_;
    std::shared_ptr<RuleBook> rules_;
    std::unique_ptr<designfile::PartLibrary> library_;
    LayerStructurePtr layers_;
    std::unique_ptr<SearchTreeSet> searchTrees_;
    mutable DesignContext designContext_;
    geometry::AxisBox boardBox_;
    DiagnosticsLevel testLevel_;
    geometry::AxisBox boundingBox_;
    int value1000_ = 1000;
    int value10000_ = 10000;
    std::shared_ptr<BoardBoundary> boundary_;
    // The items visible in the store, by id (highest first), and per net.
    std::map<int, BoardItemPtr, std::greater<>> items_;
    std::unordered_map<int, ItemSet> netIndex_;
    // By net number; see stampNets and noteCopperChange. Maps, not vectors
    // indexed by net: net numbers need not be dense (an editing test's
    // large number grew such a vector to gigabytes).
    std::unordered_map<int, std::uint64_t> netStamps_;
    struct CopperChange {
        std::uint64_t stamp;
        geometry::AxisBox box;
    };
    struct CopperLog {
        std::deque<CopperChange> changes;
        std::uint64_t dropped = 0; // the latest stamp no longer in changes
    };
    std::unordered_map<int, CopperLog> copperLogs_;
    struct NetMemo {
        std::uint64_t stamp = 0;
        ItemList items;
    };
    mutable std::mutex netMemoMutex_;
    mutable std::unordered_map<int, NetMemo> netMemos_; // looked up only
    // Items that may hold routing data, each at most once. Readers filling
    // their routing data add to it concurrently, hence its own mutex, never
    // held while an item's mutex is taken.
    std::mutex cacheHoldersMutex_;
    std::vector<std::weak_ptr<BoardItem>> cacheHolders_;
    // How many component-table levels each item-store level stands for (the
    // component table cannot merge levels), and the same for redo.
    std::vector<int> componentLevels_;
    std::vector<int> componentRedoLevels_;
};

} // namespace marrowick::board
