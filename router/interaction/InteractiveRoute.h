#pragma once

#include "router/board/ItemCollections.h"
#include "router/board/PushLimits.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <memory>
#include <optional>
#include <vector>

namespace marrowick::board {
class ComponentPin;
class DrawingContext;
class Graphics;
class RouterBoard;
class ViaPolicy;
} // namespace marrowick::board

namespace marrowick::interaction {

// What a manual route (or the probe of a trace drag) is laid with.
struct RouteSetup {
    geometry::IntegerPoint start;
    int layer = 0;
    // Per board layer.
    std::vector<int> halfWidths;
    std::vector<bool> layerAllowed;
    std::vector<int> nets;
    int clearanceClass = 0;
    // Null: no via may be placed.
    std::shared_ptr<const board::ViaPolicy> viaRule;
    bool pushEnabled = true;
    int tightenRadius = 2147483647;
    int insertTuning = 500;
    board::BoardItemPtr startItem;
    board::ItemSet candidateTargets;
    // Corner by corner (no time budget on the trace insert).
    bool pointMode = false;
    bool neckDown = true;
    bool moveToPinCentreFirst = false;
    bool highlightObstacle = false;
};

// The trace the user lays by hand. Every request goes straight into the
// board through its push-and-shove insert operations, so that the board
// always holds the route as far as it has been laid. It belongs to one
// manual route state or trace drag and runs on the thread that owns the
// board (the event thread, or the replay worker holding the write lock).
class InteractiveRoute {
public:
    static constexpr int NO_TIGHTEN_LIMIT = 2147483647;
    // The budget of one trace insert and of vias and tightening.
    static constexpr int INSERT_TIME_LIMIT_MS = 3000;
    static constexpr int TIGHTEN_TIME_LIMIT_MS = 2000;

    // A drilled item centre the route may end on.
    struct CornerTarget {
        geometry::RealPoint point;
        board::BoardItemPtr item;
    };
    // A pin shown as a possible target, with the air line to the nearest
    // drilled item of its net when it has no connection yet.
    struct TargetMarker {
        board::BoardItemPtr item;
        std::optional<std::pair<geometry::RealPoint, geometry::RealPoint>> airLine;
    };

    InteractiveRoute(board::RouterBoard& board, RouteSetup setup);

    // The target nearest to a mouse point becomes the snapped target.
    void snapToTarget(const geometry::RealPoint& mouse);
    // Places a via at the end to go to the layer; false when no via type
    // spans both layers or none fits.
    bool changeLayer(int newLayer);
    void draw(board::Graphics* graphics, const board::DrawingContext& context) const;
    geometry::IntegerPoint getEnd() const { return end_; }
    int getLayer() const { return layer_; }
    bool isLayerAllowed(int layer) const;
    int displayLayer() const;
    // Extends the route towards the point; true when it reached a target
    // and is complete.
    bool extendTo(const geometry::RealPoint& mouse);
    board::RouterBoard& getBoard() const { return board_; }
    const std::vector<int>& nets() const { return setup_.nets; }
    const board::ItemSet& candidateTargets() const { return setup_.candidateTargets; }
    const board::BoardItemPtr& lastObstacle() const { return lastObstacle_; }
    const board::BoardItemPtr& targetItem() const { return targetItem_; }
    const std::vector<TargetMarker>& targetMarkers() const { return targetMarkers_; }

private:
    std::vector<geometry::IntegerPoint> cornerPoints(geometry::IntegerPoint a, geometry::IntegerPoint b) const;
    bool insertPath(geometry::IntegerPoint a, geometry::IntegerPoint b);
    bool connectToTarget(geometry::IntegerPoint point);
    void setLastObstacle(board::BoardItemPtr item);
    bool moveToPinCentre(int layer);
    geometry::IntegerPoint neckDownAtTarget(geometry::IntegerPoint from, geometry::IntegerPoint to);
    geometry::IntegerPoint neckDownAtStart(geometry::IntegerPoint to);
    // The trace insert with push from..to at the half width; the point
    // reached, none when the board must be undone.
    std::optional<geometry::IntegerPoint> insertTrace(geometry::IntegerPoint from, geometry::IntegerPoint to,
                                                      int halfWidth, bool withBudget);
    // The narrower retry at a pin close to from; from when it does not apply.
    geometry::IntegerPoint neckDownAtPin(const board::BoardItemPtr& pinItem, geometry::IntegerPoint from,
                                         geometry::IntegerPoint to);
    void collectTargets();
    board::PushLimits limits() const { return {pushLimitA_, pushLimitB_, pushLimitC_}; }

    board::RouterBoard& board_;
    RouteSetup setup_;
    std::vector<CornerTarget> targetCentres_;
    board::ItemList targetShapes_;
    std::vector<TargetMarker> targetMarkers_;
    geometry::IntegerPoint end_;
    int layer_;
    std::optional<geometry::RealPoint> nearestTargetPoint_;
    board::BoardItemPtr targetItem_;
    board::BoardItemPtr lastObstacle_;
    int pushLimitA_;
    int pushLimitB_;
    int pushLimitC_;
    int timeLimitMs_;
};

} // namespace marrowick::interaction
