#pragma once

#include "router/board/LayerTraceCosts.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/RealPoint.h"

#include <optional>

namespace marrowick::board {

class RouterBoard;
class Via;

// Moves a via to a better place after traces were laid: along its trace, to
// the corner of one of its traces, or to the bend of an axis-parallel L, so
// that the traces meeting at it get shorter or run on the layer whose costs
// favour them. After each move the traces at the new place are tightened and
// the via is tried again, up to a number of attempts. Nothing is kept between
// calls; the caller brackets a call in its own undo snapshot.
class ViaOptimizer {
public:
    ViaOptimizer() = delete;

    // True when the via was moved (also when a later attempt failed).
    // layerTraceCosts: one entry per layer, or empty for equal costs.
    static bool optimizeVia(RouterBoard& board, Via& via, LayerTraceCostList layerTraceCosts, int accuracy,
                            int attempts);
    // A via with one trace (and at most one copper area): moved along the
    // trace towards its next corner.
    static bool optimizeOnOneTrace(RouterBoard& board, Via& via, int accuracy, int attempts);
    // The new place of a via that joins two traces; corner1 and corner2 are
    // the traces' next corners.
    static std::optional<geometry::IntegerPoint>
    positionBetweenTraces(RouterBoard& board, Via& via, int halfWidth1, int clearanceClass1, int layer1,
                          const LayerTraceCosts& costs1, const geometry::RealPoint& corner1, int halfWidth2,
                          int clearanceClass2, int layer2, const LayerTraceCosts& costs2,
                          const geometry::RealPoint& corner2);
    // The farthest place towards target where the via fits as it is and a
    // straight trace of the given kind runs free from its old centre.
    static std::optional<geometry::IntegerPoint> farthestFreePosition(RouterBoard& board, Via& via,
                                                                      geometry::IntegerPoint target, int halfWidth,
                                                                      int layer, int clearanceClass);
    // The via fits at bend, trace A runs free from the old centre to bend and
    // trace B from bend to corner.
    static bool canMoveToBend(RouterBoard& board, Via& via, geometry::IntegerPoint bend, int halfWidthA, int layerA,
                              int clearanceClassA, geometry::IntegerPoint corner, int halfWidthB, int layerB,
                              int clearanceClassB);
};

} // namespace marrowick::board
