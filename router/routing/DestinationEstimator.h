#pragma once

#include "router/board/LayerTraceCosts.h"
#include "router/geometry/RealPoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace marrowick::geometry {
class AxisBox;
} // namespace marrowick::geometry

namespace marrowick::routing {

// The estimate of the remaining cost from a place on a layer to the
// destinations of a search: the weighted distance to the destinations on the
// same layer, or the cheapest way over one or more vias to the destinations
// on the outer or inner layers. Built once per search.
class DestinationEstimator {
public:
    static constexpr double NO_DESTINATION = 2147483647.0;

    DestinationEstimator(std::span<const board::LayerTraceCosts> layerTraceCosts, std::span<const char> activeLayers,
                         double viaCost);

    // Unites the box into the destinations of layer 0, the last layer, or
    // the inner layers.
    void addDestination(const geometry::AxisBox& box, int layer);
    double estimate(const geometry::AxisBox& box, int layer) const;
    // The estimate of the box from the floor to the ceiling of the point.
    double estimateAtPoint(const geometry::RealPoint& point, int layer) const;

    double firstMinCost() const { return firstMinCost_; }
    double firstMaxCost() const { return firstMaxCost_; }
    double lastMinCost() const { return lastMinCost_; }
    double lastMaxCost() const { return lastMaxCost_; }
    double cheapestMaxCost() const { return cheapestMaxCost_; }
    double firstViaFactor() const { return firstViaFactor_; }
    double lastViaFactor() const { return lastViaFactor_; }
    double outerViaFactor() const { return outerViaFactor_; }
    int layerCount() const { return layerCount_; }
    int activeLayerCount() const { return activeLayerCount_; }
    bool hasDestination() const { return !noDestination_; }

private:
    // Integer bounds of a box; empty groups keep the reversed limits.
    struct Bounds {
        std::int64_t minX, minY, maxX, maxY;
    };
    static constexpr std::int64_t LIMIT = 33554432;
    static constexpr Bounds EMPTY_BOUNDS{LIMIT, LIMIT, -LIMIT, -LIMIT};

    double estimateBounds(const Bounds& query, int layer) const;
    const board::LayerTraceCosts& costsOf(int layer) const;

    std::vector<board::LayerTraceCosts> layerTraceCosts_;
    double viaCost_;
    double firstMinCost_ = 0.0;
    double firstMaxCost_ = 0.0;
    double lastMinCost_ = 0.0;
    double lastMaxCost_ = 0.0;
    double cheapestMaxCost_ = 0.0;
    double firstViaFactor_ = 0.0;
    double lastViaFactor_ = 0.0;
    double outerViaFactor_ = 0.0;
    int layerCount_;
    int activeLayerCount_ = 0;
    Bounds firstLayerBox_ = EMPTY_BOUNDS;
    Bounds lastLayerBox_ = EMPTY_BOUNDS;
    Bounds innerLayerBox_ = EMPTY_BOUNDS;
    bool noDestination_ = true;
    bool firstLayerEmpty_ = true;
    bool lastLayerEmpty_ = true;
    bool innerLayersEmpty_ = true;
};

} // namespace marrowick::routing
