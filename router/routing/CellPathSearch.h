#pragma once

#include "router/routing/AreaLanding.h"
#include "router/routing/DestinationEstimator.h"
#include "router/routing/FrontierEntry.h"
#include "router/routing/SearchCounters.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/Random.h"
#include "router/geometry/RealLine.h"
#include "router/geometry/TreeStorable.h"

#include <memory>
#include <optional>
#include <vector>

namespace marrowick::board {
class BoardItem;
class ItemSearchTree;
class RouterBoard;
class Trace;
} // namespace marrowick::board

namespace marrowick::routing {

class ItemPortal;
class MaximalCell;
class ObstacleCell;
class Portal;
class RouteCell;
class RouteParameters;
class SearchHost;
struct PendingStart;
struct SearchScratch;
class ViaSite;
class ViaSiteTile;

// Where a successful search ended: the destination door (or, in fanout
// mode, the via site) and its section.
struct SearchHit {
    Portal* portal = nullptr;
    int section = 0;
    // At a copper area's door: where the path ends on the area's copper.
    std::optional<geometry::IntegerPoint> areaEnd;
};

// The best-first search for the cheapest way of one new connection from a
// set of start items to a set of destination items of the same net, over the
// sections of the portals between free-space cells on every layer. The
// frontier is ordered by the cost so far plus the estimate of the rest.
// Cells are completed only when the search reaches them. The search may pass
// obstacles of other connections at a rip-up cost, plan to shove traces of
// other nets aside, and change layers through vias.
//
// The search leaves its backtrack data in the portals' section states for
// the path tracer. It uses the host's frontier and buffers, so a host runs
// one search at a time; the search lives for one connection.
//
// Deterministic: the random generator behind the rip-up costs of late passes
// is seeded with the rip-up cost; no ordering depends on addresses.
class CellPathSearch {
public:
    // A rip-up cost never exceeds this (2^31 / 100).
    static constexpr int MAX_RIPUP_COST = 21474836;
    // From this many start shapes on, a start shape's room grows only when
    // the search takes the shape from the frontier.
    static constexpr std::size_t LAZY_START_SHAPES = 64;

    // The initialised search, or null when it has no place to start (no
    // start item with a door, no destination outside fanout mode, or a stop
    // during the start).
    static std::unique_ptr<CellPathSearch> create(const board::ItemSet& startItems,
                                                  const board::ItemSet& destinationItems, SearchHost& host,
                                                  const RouteParameters& parameters);

    // The host and the parameters must outlive the search.
    CellPathSearch(SearchHost& host, const RouteParameters& parameters);
    CellPathSearch(const CellPathSearch&) = delete;
    CellPathSearch& operator=(const CellPathSearch&) = delete;
    ~CellPathSearch();

    // Marks the items, registers the destinations with the estimator, grows
    // the cells of the start items and queues their doors (or, from many
    // start shapes, queues the shapes to grow later). False when nothing
    // was queued or a stop came.
    bool init(const board::ItemSet& startItems, const board::ItemSet& destinationItems);
    // One step; false when the search has ended (hit, empty frontier or
    // stop).
    bool step();
    // Steps until the end; the hit, or none.
    std::optional<SearchHit> run();
    std::optional<SearchHit> hit() const;

    const DestinationEstimator& estimator() const { return estimator_; }
    const SearchCounters& counters() const;
    const RouteParameters& parameters() const { return *parameters_; }
    SearchHost& host() const { return *host_; }

    // ---- costs (also used by the shove check and by tests)
    // Queues the entry into the portal section from previous; false for an
    // occupied section or a missing entry line.
    bool addFrontierEntry(Portal& portal, int section, const std::optional<geometry::RealLine>& entryLine,
                          const FrontierEntry& previous, double extraCost, ShoveSide side);
    // Queues a via-site tile overlapping previous's cell, charged one via.
    void addViaSiteTileEntry(ViaSiteTile& tile, const FrontierEntry& previous);
    // Queues the via sites of a tile taken from the frontier.
    void expandViaSiteTile(const FrontierEntry& tileEntry);
    // Queues the via site reached from previous.
    void addViaSiteEntry(ViaSite& site, const FrontierEntry& previous, double extraCost);
    // Queues the layers on which the path may leave a via site.
    void expandVia(const FrontierEntry& viaSiteEntry);
    // The cost of ripping up the item when the entry passes it; -1 when it
    // may not be ripped up. Draws one random number in qualifying passes.
    int ripupCost(const FrontierEntry& entry, board::BoardItem& item, bool portalTooNarrow);
    // The penalty for ripping up a trace that ends alone on a surface pin or
    // on a push-locked one-segment trace; 1.0 otherwise.
    static double traceEndPenalty(const board::Trace& trace);
    // Plans to shove the obstacle trace of c aside instead of ripping it up:
    // queues the passages the shove check finds. False when the rip-up is to
    // be deferred.
    bool tryShove(const FrontierEntry& entry, ObstacleCell& c);

    // The piece of section through which a path coming through previous
    // passes; none when nothing of the section lies in reach.
    static std::optional<geometry::RealLine> entryLineOnSection(const geometry::RealLine& previous,
                                                                const geometry::RealLine& section);

private:
    // Traces of other nets that end on a pin of several nets among the
    // items stop at the pin's border in the search tree.
    void adjustForeignTracesAtPins(const board::ItemSet& items);

    // Grows the room of a start shape taken from the frontier and queues the
    // start doors of the cells it gives.
    void growStartRoom(const PendingStart& start);
    // Grows the rooms of all start shapes at once and queues their start
    // doors; whether there was one.
    bool growStartRoomsNow(const board::ItemSet& startItems);
    // Queues the cell's doors into start items; whether there was one.
    bool queueStartDoors(MaximalCell& cell);
    void queueStartDoor(MaximalCell& cell, ItemPortal& door);
    // Expands the cell beyond the entry's portal; whether the section may be
    // marked occupied.
    bool expandCell(const FrontierEntry& e);
    bool expandItemPortals(const FrontierEntry& e, bool portalTooNarrow, bool cellWideEnough,
                           const geometry::RealPoint& q);
    bool expandToPortal(Portal& portal, const FrontierEntry& e, double extraCost, bool cellWideEnough,
                        ShoveSide side);
    // Nothing that stays where it is (pins, keepouts, fixed items) lies
    // within the clearance of a trace of the net going straight from `from`
    // to `to` on the layer; what may be pushed or ripped up, and the item
    // ripped, do not count.
    bool wayClearOfFixedItems(const geometry::RealPoint& from, const geometry::RealPoint& to, int layer,
                              const board::BoardItem& ripped);
    // A door that is a single point (a room meeting the item's shape at a
    // corner) leads the trace through that point: of use only when nothing
    // that stays where it is lies within the trace's clearance of it, and
    // under the 90-degree rule, of a trace from there to a pin's or via's
    // pad round one side or the other of the corner.
    bool pointDoorUsable(const ItemPortal& door, int layer);
    // Nothing fixed of another net lies within the clearance of the trace shape.
    bool clearOfFixedItems(const geometry::Shape& trace, int layer);
    // The straight leg a to b at the trace width keeps clear of fixed items of other nets.
    bool legClearOfFixedItems(geometry::IntegerPoint a, geometry::IntegerPoint b, int layer);
    // The board's items within the trace's clearance of the shape on the
    // layer (the search scratch's hit list, valid until the next query).
    const std::vector<geometry::TreeSearchHit>& itemsWithinClearance(const geometry::Shape& shape, int layer);
    bool isPortalTooNarrow(Portal& portal, double needed) const;
    double pinHalfWidthLimit(const RouteCell& cell) const;
    bool mayLeaveObstacleThroughNarrowPortal(const FrontierEntry& e);
    bool crossingTouchesOnlyConnected(const board::BoardItem& item, const FrontierEntry& e);
    bool obstacleAtLeastAsWide(const ObstacleCell& cell) const;
    // The stop test, counted.
    bool stopped() const;
    void push(const FrontierEntry& entry);
    board::RouterBoard& board() const;
    SearchScratch& scratch() const;

    SearchHost* host_;
    const RouteParameters* parameters_;
    board::ItemSearchTree* itemTree_;
    DestinationEstimator estimator_;
    geometry::Random random_;
    // The most frontier entries to take, and to add; 0 for no bound.
    std::int64_t stepLimit_ = 0;
    std::int64_t pushLimit_ = 0;
    Portal* hitPortal_ = nullptr;
    int hitSection_ = 0;
    std::optional<AreaLanding> areaLanding_;
    std::optional<geometry::IntegerPoint> hitAreaEnd_;
};

} // namespace marrowick::routing
