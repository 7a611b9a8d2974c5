#pragma once

#include "router/board/PushMemos.h"
#include "router/board/BorderPosition.h"
#include "router/board/ItemCollections.h"
#include "router/board/PathTrace.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Direction.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/TimeBudget.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace marrowick::board {

class ComponentPin;
class PathTrace;
class PushRegion;
class RouterBoard;
class ViaMoveMemo;

// Lays a trace segment by pushing the traces and vias of other nets out of
// its way: each pushed trace is rerouted round the region that the segment
// claims (its detour is pushed in turn, within the depth budgets), and vias
// in the region are moved out of it. The check changes nothing; the push
// changes the board and leaves it partly pushed when it fails, so callers
// take an undo snapshot first. Every failure stores the blocking item as
// the board's last obstacle.
//
// Budgets: tracePushDepth bounds the nesting of trace pushes, viaPushDepth
// that of via moves, bendBudget how many pushed traces may be bent round
// obstacles that cannot be pushed.
// The centre line of the trace whose segment is pushed: its polyline and the
// segment's index; no polyline for a shape that is no trace's (a via pad).
struct PushedLine {
    const geometry::LineChain* polyline = nullptr;
    int segment = -1;
};

class TracePushHelper {
public:
    // Pins that a trace may run over although they carry its nets (none:
    // every pin of its nets).
    using PinFilter = std::function<bool(const ComponentPin&)>;

    // The segment checks and pushes run on this thread so far, nested ones
    // included: what one push costs, for measurements.
    struct Counts {
        std::uint64_t checks = 0;
        std::uint64_t pushes = 0;
    };
    static Counts& counts();

    explicit TracePushHelper(RouterBoard& board) : board_(&board) {}

    // Whether the segment shape (grown by the new trace's half width) can be
    // laid on the layer. fromPosition: where the new trace enters the shape.
    // Lines of detours running in excludedDirection are not checked again.
    // An exceeded time budget fails at once. line: the trace the segment
    // belongs to, for pads the design put too near its own pins.
    bool canPushSegment(const geometry::ConvexPolygonShapePtr& segmentShape, const BorderPosition& fromPosition,
                        const std::optional<geometry::Direction>& excludedDirection, int layer,
                        std::span<const int> nets, int clearanceClass, int tracePushDepth, int viaPushDepth,
                        int bendBudget, const geometry::TimeBudget* timeBudget, PushedLine line = {});
    // The items connected on the layer to the pins of the nets that overlap
    // the shape: the new trace's own connection, never pushed.
    ItemSet connectedToOwnPins(const geometry::ConvexPolygonShape& shape, int layer, std::span<const int> nets) const {
        return connectedToOwnPins(*board_, shape, layer, nets);
    }
    static ItemSet connectedToOwnPins(const RouterBoard& board, const geometry::ConvexPolygonShape& shape, int layer,
                                      std::span<const int> nets);
    // Takes out of items what connectedToOwnPins gives, with the same walks
    // ended once no item left in items can be reached (a plane's net would
    // be walked whole for a few items under the shape).
    static void takeOutConnectedToOwnPins(const RouterBoard& board, const geometry::ConvexPolygonShape& shape,
                                          int layer, std::span<const int> nets, ItemSet& items);
    // Performs the push. movedList (may be null): drilled items the caller is
    // moving already, left where they are by every nested push.
    bool pushSegment(const geometry::ConvexPolygonShapePtr& segmentShape, const BorderPosition& fromPosition,
                     int layer, std::span<const int> nets, int clearanceClass, const ItemSet* movedList,
                     int tracePushDepth, int viaPushDepth, int bendBudget, PushedLine line = {});
    // Pushes every segment of a detour (not yet on the board) out of the way;
    // false when one push fails.
    bool pushDetourSegments(const PathTrace& detour, const ItemSet* movedList, int tracePushDepth, int viaPushDepth,
                            int bendBudget);
    // Puts a pushed detour on the board: its corners marked as changed, the
    // trace inserted and normalised within the changed area; with cleanUp,
    // dangling traces of its nets at its two ends go with what hangs on them.
    void insertDetour(const PathTracePtr& detour, bool cleanUp);
    // The polyline bent round obstacles that cannot be pushed, tried from
    // both ends: the shorter result (on a tie the one bent from the far end),
    // the polyline itself when nothing was in the way, null when neither
    // direction works.
    geometry::LineChainPtr detourPolyline(const geometry::LineChainPtr& polyline, int halfWidth, int layer,
                                          std::span<const int> nets, int clearanceClass,
                                          const PinFilter* pinFilter);
    // Read-only estimate for the route search: 0.0 when a trace along the
    // piece (entering from the side that sideFlag selects) cannot push its
    // way through, otherwise the least room found among the vias and traces
    // it would push (RouterBoard::NO_LIMIT when there is nothing to push).
    // memos, where given, keep the answers of the via moves and the detour
    // rooms asked on the board as it stands.
    static double pushCost(RouterBoard& board, const geometry::LinePiece& piece, bool sideFlag, int layer,
                           std::span<const int> nets, int halfWidth, int clearanceClass, int tracePushDepth,
                           int viaPushDepth, PushMemos memos = {});
    // The polyline bent round obstacles that cannot be pushed, at most
    // maxRounds times, walking each obstacle's grown border in increasing
    // order (so the reversed polyline goes round the other side). Null when
    // the bending fails; the polyline itself when nothing is in the way.
    geometry::LineChainPtr bendAroundObstacles(const geometry::LineChainPtr& polyline, int halfWidth, int layer,
                                               std::span<const int> nets, int clearanceClass,
                                               bool allowConnectedObstacles, int maxRounds,
                                               const PinFilter* pinFilter);

    // The blocking item of a failed region, else the trace of its first
    // crossing: a failure always names an item.
    static BoardItemPtr obstacleOf(const PushRegion& region);

    // A pin of another net that the input already places in breach of a pin
    // of the nets (two pads drawn touching, a solder jumper's): a trace ending
    // in that pin may come as near to the item as its end there does, so it
    // still reaches the pin. True when the part of the shape (a segment of
    // the line) within the item's clearance lies inside such a pin's, and
    // the segment comes no nearer the item than the line's end in the pin.
    static bool excusedByInputBreach(const RouterBoard& board, const BoardItem& item,
                                     const geometry::ConvexPolygonShape& shape, int layer, std::span<const int> nets,
                                     int clearanceClass, PushedLine line);

private:
    // The board's items overlapping a shape on a layer, asked of the board
    // once, when first needed: the checks of one shape ask it again and
    // again, and a plane under the shape makes every asking dear.
    class ItemsOnLayer {
    public:
        ItemsOnLayer(const RouterBoard& board, const geometry::ConvexPolygonShape& shape, int layer)
            : board_(board), shape_(shape), layer_(layer) {}
        const ItemSet& operator()() const;

    private:
        const RouterBoard& board_;
        const geometry::ConvexPolygonShape& shape_;
        int layer_;
        mutable std::optional<ItemSet> items_;
    };

    // The items overlapping the shape (with the clearance of the class),
    // less the new trace's own connection at its pins.
    static ItemSet candidateItems(const RouterBoard& board, const geometry::ConvexPolygonShape& shape, int layer,
                                  std::span<const int> nets, int clearanceClass, PushedLine line);
    // Drops from items the traces of other nets that end on a pin carrying
    // their net and one of the new trace's, where the shape meets them only
    // inside that pin's pad: both connections end there by design.
    // itemsOnLayer: the board's items overlapping the shape on the layer.
    static void excuseTracesAtSharedPins(const RouterBoard& board, const ItemSet& itemsOnLayer,
                                         const geometry::ConvexPolygonShape& shape, int layer,
                                         std::span<const int> nets, ItemSet& items);
    // The check above; itemsOnLayer is of the same shape and layer, asked
    // only when a pin of another net is found.
    static bool excusedByInputBreach(const RouterBoard& board, const BoardItem& item,
                                     const geometry::ConvexPolygonShape& shape, int layer, std::span<const int> nets,
                                     int clearanceClass, PushedLine line, const ItemsOnLayer& itemsOnLayer);
    // Check of the vias in the region: each must move to one of its
    // candidate positions.
    bool canMoveVias(const PushRegion& region, const geometry::ConvexPolygonShape& shape, int layer,
                     std::span<const int> nets, int clearanceClass, int tracePushDepth, int viaPushDepth,
                     const geometry::TimeBudget* timeBudget);
    // Bends a pushed detour round what cannot be pushed while the budget
    // lasts (one bend per changed detour); false when bending fails.
    bool bendDetour(PathTracePtr& detour, int& bendBudget);
    // Removes the dangling traces of the detour's nets ending at the corner,
    // with what hangs on them; true when one was removed.
    bool removeDanglingAt(const geometry::Point& corner, int layer, std::span<const int> nets);
    // The room left for a trace claiming the shape: 0.0 when it cannot push
    // its way, else the least room of the vias and detours it pushes.
    static double shapeRoom(RouterBoard& board, const geometry::ConvexPolygonShapePtr& shape,
                            const BorderPosition& start, int layer, std::span<const int> nets, int clearanceClass,
                            int tracePushDepth, int viaPushDepth, PushedLine line, PushMemos memos);
    // The least room of the segments of a detour that a push lays, each
    // pushing in turn with the depths given; 0.0 when one cannot push its way.
    static double detourRoom(RouterBoard& board, const PathTrace& detour, int layer, int tracePushDepth,
                             int viaPushDepth, PushMemos memos);
    // Whether the detour comes nearer than the clearance to a shape claimed
    // further up the chain of pushes under check (claimed_).
    bool entersClaimedShape(const PathTrace& detour, int layer) const;
    RouterBoard* board_;
    // The segment shapes whose pushes the check is in, outermost first.
    struct Claim {
        geometry::ConvexPolygonShapePtr shape;
        std::span<const int> nets;
        int clearanceClass = 0;
    };
    // Whether the detour comes nearer than the clearance to the claim's shape.
    bool entersClaim(const PathTrace& detour, const Claim& claim, int layer) const;
    std::vector<Claim> claimed_;
    // Holds a segment's claim while its detours are checked or laid.
    class ClaimScope {
    public:
        ClaimScope(std::vector<Claim>& claims, const Claim& claim) : claims_(claims) { claims_.push_back(claim); }
        ~ClaimScope() { claims_.pop_back(); }
        ClaimScope(const ClaimScope&) = delete;
        ClaimScope& operator=(const ClaimScope&) = delete;

    private:
        std::vector<Claim>& claims_;
    };
};

} // namespace marrowick::board
