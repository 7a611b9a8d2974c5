#pragma once

#include "router/board/BorderPosition.h"
#include "router/board/ItemCollections.h"
#include "router/board/PathTrace.h"
#include "router/board/Via.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/RealPoint.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace marrowick::board {

class BoardContainer;
class RouterBoard;

// One push: the convex region that a new trace segment (or a moved via's
// pad) claims on one layer, what lies in it, where other traces cross its
// border and the detours that take those traces round it.
//
// The crossings are kept sorted along the border; after the walk from the
// start position they pair up like brackets (an entry and an exit of one
// net), and each pair, innermost first, gives one detour: the pushed trace's
// entry line, the border lines of the region (grown for that trace) from the
// entry to the exit, and its exit line. The detour joins the two pieces that
// cutting the trace out of the region leaves on the board.
class PushRegion {
public:
    // Where a trace crosses the region's border (grown for that trace).
    struct BorderCrossing {
        PathTracePtr trace;
        // The line of the trace's polyline that crosses; 0 (the last line)
        // for a trace ending inside the region at its first (last) corner.
        int lineIndex = 0;
        // Border line crossed; past the line count once the list was turned
        // to begin at the start position.
        int borderIndex = 0;
        geometry::RealPoint point;
        // Nesting depth, -1 until levels are assigned.
        int level = -1;
        // Opens a pair (or is a pair of its own) in the level walk.
        bool opensPair = false;
    };
    using CrossingPair = std::pair<BorderCrossing, BorderCrossing>;

    // region: the claimed shape, already grown by the pusher's half width;
    // start: where the pusher enters it (NONE: found from the crossings).
    PushRegion(geometry::ConvexPolygonShapePtr region, int layer, std::span<const int> nets, int clearanceClass,
               BorderPosition start, RouterBoard& board);

    // Sorts the items that overlap the region: vias to push, traces to
    // detour, and blocking items (false; blockingItem() tells which). After a
    // clean pass the crossings are turned to the start and paired; the result
    // is then whether they pair up.
    bool collectObstacles(const ItemSet& items, bool pushingVia, bool sameNetAllowed);
    // The crossings of one trace with the region grown for it, and the
    // checks at its ends inside the region; false when an end blocks.
    bool addCrossings(const PathTracePtr& trace);
    // Inserts in border order: by border index, then along the border line.
    void addCrossing(const PathTracePtr& trace, int lineIndex, int borderIndex, const geometry::RealPoint& point);
    // Without a start position: the first crossing of a trace of a common
    // net, else border line 0.
    void findStart();
    // Turns the list to begin at the start position and drops crossings that
    // pair with nothing new: those of the pusher's own nets, then the inner
    // ones of runs of one net round the ring.
    void rotateToStart();
    // Nesting levels of the crossings; false when pairs interleave or stay
    // open (warning for the latter unless a branch point of a net lies in
    // the region).
    bool assignLevels();
    // The innermost run of crossings of one net, taken out of the list;
    // none when no pair is left (warning when the list is inconsistent).
    std::optional<CrossingPair> takeInnermostPair();
    // The detour of the next pair as a path trace not yet on the board;
    // null when no pair is left.
    PathTracePtr nextDetour();
    // Cuts every path trace among the items that shares no net with the
    // pusher out of the region.
    void cutTraces(const ItemSet& items);

    // Cuts the part of the trace inside the region (grown for the trace's
    // width and its clearance from clearanceClass) out of it: the trace
    // leaves the board and the pieces outside come back as new unlocked
    // traces. Also the cut of traces with a region drawn by the user.
    static void cutTrace(const PathTracePtr& trace, const geometry::ConvexPolygonShape& region, int clearanceClass);
    // Replaces the trace by two traces along the two pieces.
    static void addPiece(const PathTracePtr& trace, const geometry::LineChainPtr& firstPiece,
                         const geometry::LineChainPtr& secondPiece);
    // Equal length and every net of a carried by b.
    static bool sameNets(std::span<const int> a, std::span<const int> b);
    // The traces of the two crossings carry the same nets.
    static bool ofSameNets(const BorderCrossing& a, const BorderCrossing& b);
    // The region grown for a trace: its half width and the clearance between
    // its class and clearanceClass (its compensated half width in a
    // compensated tree), plus 1. Null when the region cannot grow into a
    // bordered shape.
    static geometry::ConvexPolygonShapePtr regionForTrace(const geometry::ConvexPolygonShape& region,
                                                          const Trace& trace, int clearanceClass,
                                                          const BoardContainer& board);
    // The pieces of the chain outside the shape, each ending (starting) on
    // the border line it crosses; the chain itself when it does not cross
    // and starts outside, none when it starts inside.
    static std::vector<geometry::LineChainPtr> piecesOutside(const geometry::ConvexPolygonShape& shape,
                                                             const geometry::LineChainPtr& chain);

    const geometry::ConvexPolygonShapePtr& region() const { return region_; }
    const BorderPosition& startPosition() const { return startPosition_; }
    const std::vector<ViaPtr>& viasToPush() const { return viasToPush_; }
    std::vector<ViaPtr>& viasToPush() { return viasToPush_; }
    const std::vector<BorderCrossing>& crossings() const { return crossings_; }
    const BoardItemPtr& getBlockingItem() const { return blockingItem_; }
    int getMaxLevel() const { return maxLevel_; }
    int getPairCount() const { return pairCount_; }
    bool hasDanglingEnd() const { return danglingEnd_; }

private:
    // The detour from a trace end inside the region starts on the end's own
    // line where it meets the border line: false when the two meet outside
    // the bounds (the board's box), as nearly parallel lines do.
    static bool meetsBorderWithin(const geometry::Line& line, const geometry::ConvexPolygonShape& grown,
                                  int borderIndex, const geometry::AxisBox& bounds);
    // Crossing a lies before crossing b along the border (the sort order).
    bool before(int borderIndexA, const geometry::RealPoint& a, int borderIndexB,
                const geometry::RealPoint& b) const;
    // Position along border line i (mod the line count), growing in the
    // line's direction.
    double alongBorder(int borderIndex, const geometry::RealPoint& point) const;
    // The checks of one end inside the grown region; false when it blocks.
    bool checkEnd(const PathTracePtr& trace, bool atStart, const geometry::ConvexPolygonShape& grown);
    bool sharesPusherNet(const BoardItem& item) const { return item.sharesNet(nets_); }
    bool hasPusherNets(const BoardItem& item) const { return sameNets(item.nets(), nets_); }
    // No other crossing has the same nets: a trace that ends in the region
    // without a pair, cut back there.
    bool isLone(std::size_t index) const;
    // Keeps two crossings of every run of one net round the ring.
    void mergeRuns();
    // Where a crossing lies along its trace: its line, then the distance
    // along that line.
    static std::pair<int, double> alongTrace(const BorderCrossing& c);
    void recomputeMaxLevel();

    geometry::ConvexPolygonShapePtr region_;
    std::vector<ViaPtr> viasToPush_;
    int layer_;
    std::vector<int> nets_;
    int clearanceClass_;
    BorderPosition startPosition_;
    RouterBoard* board_;
    std::vector<BorderCrossing> crossings_;
    int pairCount_ = 0;
    int maxLevel_ = 0;
    BoardItemPtr blockingItem_;
    bool danglingEnd_ = false;
    // A detoured trace ends in the region where other traces of its net meet.
    bool branchPoint_ = false;
};

} // namespace marrowick::board
