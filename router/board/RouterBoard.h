#pragma once

#include "router/board/BoardContainer.h"
#include "router/board/ConnectionRouterHandle.h"
#include "router/board/ConnectionScope.h"
#include "router/board/DirtyRegion.h"
#include "router/board/LayerTraceCosts.h"
#include "router/board/PushLimits.h"
#include "router/board/TidyOptions.h"
#include "router/board/TightenOptions.h"
#include "router/geometry/Clock.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/TimeBudget.h"

#include <memory>
#include <span>

namespace marrowick::board {

class DrilledItem;
class StopHandle;
class ViaType;

// The board that the program builds: a board container with what routing,
// pushing and tightening need of it. It keeps the routing engine's
// connection router between connections (through an opaque handle), the
// changed-area record of the running operation, and why the last push
// failed.
class RouterBoard : public BoardContainer {
public:
    // The length that stands for no limit.
    static constexpr double NO_LIMIT = 2147483647.0;
    // The time limit of the tidy-up after an interactive deletion.
    static constexpr int DELETION_TIDY_TIME_LIMIT_MS = 2000;

    RouterBoard(const geometry::AxisBox& boardBox, LayerStructurePtr layers,
                std::vector<geometry::PolygonalShapePtr> outlineShapes, int outlineClearanceClass,
                std::shared_ptr<RuleBook> rules, DesignContext designContext, DiagnosticsLevel testLevel);
    ~RouterBoard() override;

    // Tells the connection router, when it keeps rooms, to forget those the
    // item's shapes overlap; the item then drops its routing data.
    void onItemChanged(BoardItem& item) override;

    // ---- copper areas
    // Makes every copper area on a signal layer an obstacle for other nets
    // (or not), when the rule book's setting changes; the trees are rebuilt
    // when an area changed.
    void setCopperAreasObstacle(bool obstacle);

    // ---- checks
    // The item's shapes with the net meet only the item itself, items that
    // carry no nets, and items that carry the net.
    bool isClearOfOtherNets(const BoardItem& item, int net) const;
    // The item could move by the vector without meeting an obstacle. The item
    // is added to ignoredItems when that is given.
    bool canMoveItem(const BoardItem& item, geometry::IntegerVector vector, ItemSet* ignoredItems) const;
    // How far from its start a trace of halfWidth can run along the piece
    // before it meets something that stays in its way; NO_LIMIT when nothing
    // does. With shoveAllowed, items that could be pushed aside do not count.
    double shoveTraceLine(const geometry::LinePiece& piece, int layer, std::span<const int> nets, int halfWidth,
                          int clearanceClass, bool shoveAllowed) const;
    double shoveTraceLineTo(geometry::IntegerPoint from, geometry::IntegerPoint to, int layer,
                            std::span<const int> nets, int halfWidth, int clearanceClass, bool shoveAllowed) const;
    // The collection holds a dangling trace of other nets.
    static bool hasDanglingForeignTrace(const ItemSet& items, std::span<const int> nets);

    // ---- editing
    // Connects the point to the trace by a stub and removes the trace's ends
    // left dangling; false when that is not possible. The stub meets the
    // trace at right angles, else runs to a corner of the trace at most
    // STUB_CORNER_REACH of the wider half width away.
    static constexpr double STUB_CORNER_REACH = 6.0;
    bool removeTraceTails(const geometry::IntegerPoint& point, Trace& trace, int halfWidth, int clearanceClass);
    // The item that an interactive operation starting at the point takes:
    // drilled items before traces before copper areas; never an item
    // connected to fromItem (may be null).
    BoardItemPtr pickItemAt(const geometry::IntegerPoint& point, int layer, const BoardItem* fromItem) const;
    // Drops the nets of multi-net vias and traces that their contacts do not
    // carry; run once after a design was read.
    void removeUnsupportedNets();
    // Removes the dangling items of the net (every net for net <= 0); false
    // when there were none.
    bool removeDanglingItems(int net, ConnectionScope scope);

    // ---- the connection router
    bool hasRouter() const { return router_ != nullptr; }
    ConnectionRouterHandle* router() const { return router_.get(); }
    // Replaces the kept router (the old one is dropped without being told).
    void setRouter(std::unique_ptr<ConnectionRouterHandle> router) { router_ = std::move(router); }
    // Tells the router to release its state and drops it.
    void releaseRouter();
    // keep false drops the router without telling it.
    void keepRouter(bool keep);

    // ---- the changed area of the running operation
    // Opens the record when none is open.
    void openChangedArea();
    // BoardContainer: records a point (nothing when no record is open).
    void markChanged(int layer, const geometry::RealPoint& point) override;
    // Opens the record and marks the board box's corners on every layer.
    void markWholeBoardChanged();
    // Null when none is open.
    DirtyRegion* changedArea() const { return changedArea_.get(); }
    // BoardContainer: the changed area's octagon of the layer.
    std::optional<geometry::OctagonBox> changedRegionOf(int layer) const override;

    // ---- why the last push failed
    int getLastFailedLayer() const { return lastFailedLayer_; }
    const BoardItemPtr& getLastObstacle() const { return lastObstacle_; }
    void setLastFailedLayer(int layer) { lastFailedLayer_ = layer; }
    void setLastObstacle(BoardItemPtr item) { lastObstacle_ = std::move(item); }
    static void resetPushRecord(RouterBoard& board);

    // ---- inserting and moving with pushing (RouterBoard_push.cpp)
    // The check half of insertTraceWithPush: whether every segment of the
    // polyline can be laid, pushing what is in its way. Changes nothing but
    // the push record; timeBudget (may be null) bounds the checks.
    bool canInsertTrace(const geometry::LineChainPtr& polyline, int halfWidth, int layer, std::span<const int> nets,
                        int clearanceClass, const PushLimits& limits, const geometry::TimeBudget* timeBudget);
    // Lays the polyline segment by segment, bending it round what cannot be
    // pushed and pushing the rest aside, and tidies the new end (within the
    // tidy width of it, or the whole changed area). Returns the corner up to
    // which a trace now exists: the first corner when nothing went in, none
    // when a push failed after the board was changed (the caller undoes to
    // its snapshot).
    std::optional<geometry::Point> insertTraceWithPush(const geometry::LineChainPtr& polyline, int halfWidth,
                                                       int layer, std::span<const int> nets, int clearanceClass,
                                                       const PushLimits& limits, const TidyOptions& tidy,
                                                       const geometry::TimeBudget* timeBudget);
    // insertTraceWithPush of the one segment from..to; to when they are equal.
    std::optional<geometry::Point> insertTraceFromTo(geometry::IntegerPoint from, geometry::IntegerPoint to,
                                                     int halfWidth, int layer, std::span<const int> nets,
                                                     int clearanceClass, const PushLimits& limits,
                                                     const TidyOptions& tidy, const geometry::TimeBudget* timeBudget);
    // Places a via of the type at the centre, pushing obstacles aside (and
    // making room for the traces of traceHalfWidths, by layer), and tidies
    // round the centre; false with the last obstacle and failed layer
    // recorded.
    bool insertViaWithPush(const ViaType& viaType, geometry::IntegerPoint centre, std::span<const int> nets,
                           int traceClearanceClass, std::span<const int> traceHalfWidths, const PushLimits& limits,
                           const TidyOptions& tidy);
    // Moves the drilled item by the vector, pushing what is in the way, and
    // tidies round every shifted pad.
    bool moveDrilledItemWithPush(DrilledItem& item, geometry::IntegerVector vector, const PushLimits& limits,
                                 const TidyOptions& tidy);

    // ---- tightening after changes (RouterBoard_tighten.cpp)
    // The clock of the time limits of the board's operations: the monotonic
    // clock unless a test or benchmark sets another (which must outlive the
    // board's use of it).
    const geometry::Clock& clock() const { return *clock_; }
    void setClock(const geometry::Clock& clock) { clock_ = &clock; }
    // When a changed area is open: pulls the traces in it tight as the
    // options say (within their clip), then grows the bounding box by the
    // changed area and closes it. layerTraceCosts (one per layer, may be
    // empty): vias in the area are moved to better places too.
    void tightenChangedArea(const TightenOptions& options, LayerTraceCostList layerTraceCosts = {});
    // Interactive deletion: removes the items (user-locked ones always stay,
    // undeletable ones unless includingFixed) and tightens the traces around
    // them (within the tidy width of them, or the whole changed area). True
    // when every item was removed.
    bool removeItemsAndTidy(const ItemSet& items, bool includingFixed, const TidyOptions& tidy);

private:
    // ---- the tidy-up after a push (RouterBoard_push.cpp)
    // Tightens the open changed area within clip (none: all of it) as the
    // tidy options say, then closes it.
    void tidyChangedArea(const std::optional<geometry::OctagonBox>& clip, const TidyOptions& tidy);
    // Tightens a new trace's end within the tidy width of the point, and the
    // one other trace it ends on.
    void tidyTraceEnd(const geometry::IntegerPoint& end, int layer, std::span<const int> nets,
                      const TidyOptions& tidy);

    // The first net of a multi-net item that its contacts do not carry; 0
    // when they carry all.
    static int unsupportedNetOf(const BoardItem& item);

    std::unique_ptr<ConnectionRouterHandle> router_;
    std::unique_ptr<DirtyRegion> changedArea_;
    BoardItemPtr lastObstacle_;
    int lastFailedLayer_ = -1;
    const geometry::Clock* clock_ = &geometry::Clock::monotonic();
};

} // namespace marrowick::board
