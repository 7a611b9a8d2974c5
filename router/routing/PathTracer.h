#pragma once

#include "router/board/AngleRule.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/ItemCollections.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/ShapeFwd.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace marrowick::board {
class BoardItem;
class ComponentPin;
class DrawingContext;
class Graphics;
class ItemSearchTree;
} // namespace marrowick::board

namespace marrowick::routing {

class ItemPortal;
class Portal;
class RouteCell;
class RouteParameters;
struct SearchHit;

// One portal section of the found path, with the cell the path crosses
// before it reaches the portal (on the start side).
struct BacktrackStep {
    Portal* portal = nullptr;
    int section = 0;
    RouteCell* cell = nullptr;
};

// The corners of the new trace on one layer; consecutive corners differ.
struct PathSegment {
    std::vector<geometry::IntegerPoint> corners;
    int layer = 0;
    friend bool operator==(const PathSegment&, const PathSegment&) = default;
};

// Turns the chain of portal sections that a successful search leaves behind
// into the shape of the new connection: walks the chain back from the hit to
// the start door, collects the items the path rips up, splits the chain at
// via sites into one part per layer and computes the corners of a trace that
// stays inside the cells it crosses.
//
// The segments run from the destination end to the start end. A chain that
// does not end at a start door gives a tracer without segments.
class PathTracer {
public:
    virtual ~PathTracer();
    PathTracer(const PathTracer&) = delete;
    PathTracer& operator=(const PathTracer&) = delete;

    // Null for a missing hit; otherwise the tracer of the angle rule with its
    // segments computed. The items the path rips up are added to ripped.
    // The tree may be null (the door shapes then stand for the item shapes).
    // The tracer keeps no pointer into cells or portals once trace returns:
    // the router resets its cells right after.
    static std::unique_ptr<PathTracer> trace(const SearchHit* hit, const RouteParameters& parameters,
                                             const board::ItemSearchTree* tree, board::AngleRule angleRule,
                                             board::ItemSet& rippedItems, board::DiagnosticsLevel diagnosticsLevel);

    // The chain from the hit back to the start door; items of obstacle cells
    // passed with the rip-up mark go into ripped.
    static std::vector<BacktrackStep> backtrack(const SearchHit& hit, board::ItemSet& rippedItems);
    // The corner that joins a and b with two legs allowed by the rule: flag
    // chooses which leg comes first. b itself under ANY_ANGLE.
    static geometry::RealPoint angleCorner(board::AngleRule rule, bool flag, const geometry::RealPoint& a,
                                           const geometry::RealPoint& b);
    // Of the two angle corners from a to b (flag true first), the first that
    // `inside` holds, if either does.
    template <class Inside>
    static std::optional<geometry::RealPoint> angleCornerWithin(board::AngleRule rule, const geometry::RealPoint& a,
                                                                const geometry::RealPoint& b, Inside&& inside) {
        for (const bool flag : {true, false}) {
            const geometry::RealPoint corner = angleCorner(rule, flag, a, b);
            if (inside(corner)) return corner;
        }
        return std::nullopt;
    }
    // Which leg of the angle corner from `from` to p comes first when the
    // path crosses the portal (true: the one of angleCorner's flag true).
    static bool legOrder(const geometry::RealPoint& p, const geometry::RealPoint& from, const Portal& portal,
                         bool mirrored);

    const std::vector<PathSegment>& segments() const { return segments_; }
    // Null when the chain had no start door.
    const board::BoardItemPtr& startItem() const { return startItem_; }
    // Null for a fanout hit (a via site) or a chain without destination door.
    const board::BoardItemPtr& destinationItem() const { return destinationItem_; }
    int startLayer() const { return startLayer_; }
    int destinationLayer() const { return destinationLayer_; }
    board::AngleRule angleRule() const { return angleRule_; }

    // Takes the hops out of the path: a piece on another layer between two
    // vias less than `reach` apart, under something the path could not
    // cross. The board takes no via beside one of its own net that close,
    // so such a path never goes in; the path stays on its layer from the
    // first via's place to the second's instead (with an angle corner by
    // the rule), pushing aside what it meets there. A hop on to a third
    // layer keeps the first via, which then leads to that layer, and the
    // path goes on there from it. Whether any went.
    bool dropCloseHops(double reach) {
        return dropCloseHops(segments_, destinationLayer_, startLayer_, angleRule_, reach);
    }
    // The same on any segments, running from the destination layer's end to
    // the start layer's.
    static bool dropCloseHops(std::vector<PathSegment>& segments, int destinationLayer, int startLayer,
                              board::AngleRule angleRule, double reach);

    // Every step's portal and every via site of the chain, faintly (copies of
    // their shapes taken while tracing, so drawing never reaches the cells).
    virtual void draw(board::Graphics* graphics, const board::DrawingContext& context) const;

    // Takes back the corners that `next` would turn into a spike: a corner
    // from which the path runs back along the line it came, `next` lying
    // within `tolerance` of that line. With no tolerance the leg straight to
    // `next` lies inside the copper of the spike, so no clearance is lost,
    // and the board would otherwise merge the spike's pieces away. Free-angle
    // corners are rounded and their funnel may turn back and forth at a
    // narrow passage; there a tolerance of the trace's half width takes such
    // zigzags back, which the board refuses to insert.
    static void dropSpikesBefore(std::vector<geometry::IntegerPoint>& corners, const geometry::IntegerPoint& next,
                                 double tolerance = 0.0);
    // Takes back the loop that `next` would close: when the path already
    // passed through `next`, at a corner or on a leg, the corners from there
    // on go, so that `next` follows the last corner before it. The loop
    // leads nowhere, and the board merges the pieces of a trace that meets
    // itself into a closed trace and drops them all, leaving the connection
    // inserted with no trace. The path left is part of the one before, so
    // it keeps the clearance that one had.
    static void dropLoopBefore(std::vector<geometry::IntegerPoint>& corners, const geometry::IntegerPoint& next);

protected:
    PathTracer(const SearchHit& hit, const RouteParameters& parameters, const board::ItemSearchTree* tree,
               board::AngleRule angleRule, board::ItemSet& rippedItems, board::DiagnosticsLevel diagnosticsLevel);

    // The next run of corners of the current part; empty when it is done.
    virtual std::vector<geometry::RealPoint> computeCorners() = 0;

    // Runs the part splitting and corner computation, keeps the shapes to
    // draw and lets go of the steps; called by trace once the object is
    // complete.
    void computeSegments();
    // The centre of gravity of the first portal of the part, shrunk by the
    // trace, rounded; the current point when nothing is left.
    geometry::RealPoint partStartPoint() const;
    // Where the last part ends: the start item's shape in the door cell,
    // shrunk by the trace where that leaves something.
    geometry::ConvexPolygonShapePtr startTarget() const;
    // Appends the corners of the current part as one segment.
    void toSegments(bool atPathEnd);
    // An end that stopped inside the pad of a pin or via beside its centre
    // goes on to the centre, where the board joins traces to it.
    void reachDrilledCentres();
    void legToCentre(std::vector<geometry::IntegerPoint>& corners, const board::BoardItem& item, int layer) const;
    // A path end whose copper already touches the pad of the pin or via,
    // where every stub to the centre by the angle rule would leave the pad
    // (or the pad is turned off the axes under the 90-degree rule): the end
    // stays where it is (the board joins it to the pad so).
    bool endStaysOffCentre(const board::BoardItem& item, geometry::IntegerPoint end, int layer) const;
    // Appends a corner when it differs from the last, moving the current
    // point on.
    void appendCorner(std::vector<geometry::IntegerPoint>& corners, const geometry::RealPoint& p);
    // Appends the angle corner and the end of a stub from `from` to `to`
    // inside the pad of a pin or via.
    void appendStub(std::vector<geometry::IntegerPoint>& corners, const geometry::RealPoint& from,
                    const geometry::RealPoint& to, const board::BoardItem& item);
    // Where the path leaves the destination door when the item's centre
    // lies outside the door's piece of it: the piece's centre of gravity;
    // under the 45- and 90-degree rules, for a pin whose door cell is
    // narrower than the trace, the piece's point nearest the centre. Only
    // the stub from the centre is narrowed on the way in, so it must run
    // straight down the pad's middle (on a fine-pitch row the gaps beside
    // the pad are narrower than the trace).
    geometry::RealPoint doorPoint(const ItemPortal& door, const geometry::ConvexPolygonShape& piece) const;
    // Under the 90-degree rule, for a pin whose pad is turned off the axes:
    // where in `piece` (a door's piece of the pin's tree shape) the path
    // ends. No leg by the rule leaves such a pad's centre without running
    // over the pads beside it, so the end stays where its trace touches the
    // copper (narrowed, if the insertion may narrow it there) and the board
    // joins it so. Preferably where the trace also keeps clear of all
    // beyond the door cell, then at the pad's tip (clearTipEnd); with
    // clearOnly nothing else. Every end touches as the board counts a
    // contact. None where this does not apply or nothing touches.
    std::optional<geometry::IntegerPoint> touchingEnd(const board::BoardItem& item,
                                                      const geometry::ConvexPolygonShapePtr& piece,
                                                      const RouteCell* cell, int layer, bool clearOnly) const;
    // For touchingEnd: a point just off a border line of the turned pad
    // (its tip, say) where the trace end touches the copper and keeps clear
    // of every item of another net, with one straight leg by the rule from
    // there to the door's piece clear as well; the one nearest the piece.
    // Such an end may lie off the door cell, inside the pin's grown shape.
    std::optional<geometry::IntegerPoint> clearTipEnd(const board::ComponentPin& pin,
                                                      const geometry::ConvexPolygonShape& pad,
                                                      const geometry::ConvexPolygonShape& piece, int layer,
                                                      int halfWidth) const;
    bool verbose() const;
    double compensatedHalfWidth() const;

    // ---- any angle: a start piece too narrow for the trace
    // Where in the door cell the trace keeps clear of the cell's borders,
    // all but the one `piece` (the start item's shape in the cell, a door
    // along that border) lies along with the item across it: beyond that
    // one the trace covers its own net's copper. Null where no border is
    // left out or nothing is left.
    geometry::ConvexPolygonShapePtr roomBesidePiece(const geometry::ConvexPolygonShape& piece,
                                                    const geometry::ConvexPolygonShape& itemShape,
                                                    const geometry::ConvexPolygonShape& cell) const;
    // Set by startTarget where it narrowed the start piece to that room:
    // the last leg then runs inside it.
    mutable geometry::ConvexPolygonShapePtr startRoom_;

    const RouteParameters& parameters() const { return *parameters_; }

    // Inputs.
    std::vector<BacktrackStep> steps_;
    const RouteParameters* parameters_;
    const board::ItemSearchTree* tree_;
    board::AngleRule angleRule_;
    board::DiagnosticsLevel diagnosticsLevel_;

    // Results.
    board::BoardItemPtr startItem_;
    std::vector<PathSegment> segments_;
    int startLayer_ = -1;
    board::BoardItemPtr destinationItem_;
    int destinationLayer_ = -1;
    ItemPortal* startDoor_ = nullptr;
    bool valid_ = false;
    bool fanoutHit_ = false;
    // The destination item's piece in the door cell (a copper area only).
    geometry::ConvexPolygonShapePtr destinationArea_;

    struct DrawnShape {
        geometry::ConvexPolygonShapePtr shape;
        int layer = 0;
        bool viaSite = false;
    };
    std::vector<DrawnShape> drawnShapes_;

    // The running state of the part being traced.
    geometry::RealPoint currentPoint_;
    geometry::RealPoint previousPoint_;
    int currentLayer_ = 0;
    int partFirst_ = 0;
    int partStart_ = 1;
    int partEnd_ = 0;
    geometry::ConvexPolygonShapePtr partTarget_;
};

// The corners under the 90- and 45-degree rules: through each cell's shrunk
// shape and each portal's section in two legs of allowed directions.
class OctilinearPathTracer final : public PathTracer {
public:
    OctilinearPathTracer(const SearchHit& hit, const RouteParameters& parameters, const board::ItemSearchTree* tree,
                         board::AngleRule angleRule, board::ItemSet& rippedItems,
                         board::DiagnosticsLevel diagnosticsLevel)
        : PathTracer(hit, parameters, tree, angleRule, rippedItems, diagnosticsLevel) {}

protected:
    std::vector<geometry::RealPoint> computeCorners() override;
};

// The corners under the any-angle rule: the path pulled taut through the
// portals with a funnel that keeps a clearance circle around each portal
// end; one corner per call.
class FreeAnglePathTracer final : public PathTracer {
public:
    FreeAnglePathTracer(const SearchHit& hit, const RouteParameters& parameters, const board::ItemSearchTree* tree,
                        board::AngleRule angleRule, board::ItemSet& rippedItems,
                        board::DiagnosticsLevel diagnosticsLevel)
        : PathTracer(hit, parameters, tree, angleRule, rippedItems, diagnosticsLevel) {}

protected:
    std::vector<geometry::RealPoint> computeCorners() override;

private:
    // The left and right end of step k's portal as seen from the cell before
    // it; none for a step that is not a cell portal.
    std::optional<std::array<geometry::RealPoint, 2>> portalEnds(int k) const;
    // The middle of the passage of step k, for a bend round one of its ends
    // that has no corner (the ends lie too close for the clearance circles);
    // next becomes the step after k.
    std::optional<geometry::RealPoint> passageMiddle(int k, int& next) const;

    // The ends of each step's portal, computed once: every call looks at
    // the portals ahead again, and a portal's shape is an intersection.
    struct CachedEnds {
        bool known = false;
        std::optional<std::array<geometry::RealPoint, 2>> ends;
    };
    mutable std::vector<CachedEnds> endsCache_;

    // ---- rooms of ripped traces
    // The ripped trace whose room step k's cell is, when that room is too
    // narrow for the funnel to bend in; else null.
    const board::BoardItem* narrowRoom(int k) const;
    // Steps k and next cross into neighbouring shapes of one such room.
    bool sameRoomAlong(int k, int next) const;
    // For a bend at portal k (the call's first portal being i), which
    // enters, crosses or leaves such a room: the corners through it, in on
    // the centre line, its corners, out on it; the part goes on beyond the
    // room. Empty when portal k has no such room on either side.
    std::vector<geometry::RealPoint> centreLineRun(int i, int k);
    // The point of the stretch of the segment from a to b beside the
    // passage of step k (its section, or its middle) nearest to near.
    geometry::RealPoint passageAlong(int k, const geometry::RealPoint& a, const geometry::RealPoint& b,
                                     const geometry::RealPoint& near) const;
    mutable std::vector<const board::BoardItem*> rooms_;
    // The look back for passed portal ends starts here (after a room).
    int roomExit_ = 0;
};

} // namespace marrowick::routing
