/*
 * Estimates the remaining cost of a search from the gaps between a query box and three united
 * destination boxes: first layer, last layer and the layers between. The constructor condenses the
 * layer costs into a few minimums and via factors, addDestination grows the boxes, and both public
 * estimates end in estimateBounds. That takes the smallest of the direct way on the layer and
 * several ways over vias. Destinations must be added before estimating, since each one can lower
 * the result.
 */
#include "router/routing/DestinationEstimator.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerMath.h"

#include <algorithm>
#include <cmath>

namespace marrowick::routing {

namespace {

const board::LayerTraceCosts UNIT_COSTS{1.0, 1.0};

// The gap between two ranges; 0 when they overlap.
std::int64_t gap(std::int64_t lo1, std::int64_t hi1, std::int64_t lo2, std::int64_t hi2) {
    // At most one difference is positive: 0..10 against 15..20 gives max(0, 5, -20) = 5.
    return std::max<std::int64_t>({0, lo2 - hi1, lo1 - hi2});
}

} // namespace

DestinationEstimator::DestinationEstimator(std::span<const board::LayerTraceCosts> layerTraceCosts,
                                           std::span<const char> activeLayers, double viaCost)
    : layerTraceCosts_(layerTraceCosts.begin(), layerTraceCosts.end()), viaCost_(viaCost),
      layerCount_(static_cast<int>(activeLayers.size())) {
    for (char active : activeLayers)
        if (active != 0) ++activeLayerCount_;
    auto isActive = [&](int layer) {
        return layer >= 0 && layer < layerCount_ && activeLayers[static_cast<std::size_t>(layer)] != 0;
    };
    // Returns before last becomes -1; the costs and factors then stay 0.
    if (layerCount_ <= 0) return;
    const int last = layerCount_ - 1;
    if (isActive(0)) {
        const board::LayerTraceCosts& c = costsOf(0);
        firstMinCost_ = std::min(c.horizontalCost, c.verticalCost);
        firstMaxCost_ = std::max(c.horizontalCost, c.verticalCost);
    }
    if (isActive(last)) {
        const board::LayerTraceCosts& c = costsOf(last);
        lastMinCost_ = std::min(c.horizontalCost, c.verticalCost);
        lastMaxCost_ = std::max(c.horizontalCost, c.verticalCost);
    }
    // The lowest of the layers' dearer directions. With costs 2/3 on the first layer, 1/4 on the
    // last and 1.5/1.5 between, it starts at min(3, 4) = 3 and the loop lowers it to 1.5.
    cheapestMaxCost_ = std::min(firstMaxCost_, lastMaxCost_);
    for (int i = 1; i < last; ++i) {
        if (!isActive(i)) continue;
        const board::LayerTraceCosts& c = costsOf(i);
        cheapestMaxCost_ = std::min(cheapestMaxCost_, std::max(c.horizontalCost, c.verticalCost));
    }
    // The weight of the smaller gap on ways that change layers. In the example above the first
    // layer gets min(2, 1.5) = 1.5, the last min(1, 1.5) = 1, and the outer factor is 1.
    firstViaFactor_ = std::min(firstMinCost_, cheapestMaxCost_);
    lastViaFactor_ = std::min(lastMinCost_, cheapestMaxCost_);
    outerViaFactor_ = std::min(firstViaFactor_, lastViaFactor_);
}

const board::LayerTraceCosts& DestinationEstimator::costsOf(int layer) const {
    // A layer without an entry in the cost table counts as 1 in both directions.
    if (layer < 0 || static_cast<std::size_t>(layer) >= layerTraceCosts_.size()) return UNIT_COSTS;
    return layerTraceCosts_[static_cast<std::size_t>(layer)];
}

void DestinationEstimator::addDestination(const geometry::AxisBox& box, int layer) {
    if (box.isEmpty()) return;
    const geometry::IntegerPoint ll = box.lowerLeft(), ur = box.upperRight();
    Bounds* group;
    // On a one-layer board layer 0 is also the last; testing it first here and in estimateBounds
    // keeps both on the same group.
    if (layer == 0) {
        group = &firstLayerBox_;
        firstLayerEmpty_ = false;
    } else if (layer == layerCount_ - 1) {
        group = &lastLayerBox_;
        lastLayerEmpty_ = false;
    } else {
        group = &innerLayerBox_;
        innerLayersEmpty_ = false;
    }
    // One box per group also covers the space between its members: 0..10 and 90..100 become
    // 0..100, so a query at 50 has gap 0. The estimate can come out too low by this, not too high.
    group->minX = std::min<std::int64_t>(group->minX, ll.x);
    group->minY = std::min<std::int64_t>(group->minY, ll.y);
    group->maxX = std::max<std::int64_t>(group->maxX, ur.x);
    group->maxY = std::max<std::int64_t>(group->maxY, ur.y);
    noDestination_ = false;
}

double DestinationEstimator::estimate(const geometry::AxisBox& box, int layer) const {
    const geometry::IntegerPoint ll = box.lowerLeft(), ur = box.upperRight();
    return estimateBounds({ll.x, ll.y, ur.x, ur.y}, layer);
}

double DestinationEstimator::estimateAtPoint(const geometry::RealPoint& point, int layer) const {
    using M = geometry::IntegerMath;
    // Rounding outwards keeps the gap from exceeding the real one: x = 2.3 becomes 2..3, which is
    // 7 from a box starting at 10, not 7.7.
    return estimateBounds({M::floorSaturating(point.x), M::floorSaturating(point.y), M::ceilSaturating(point.x),
                           M::ceilSaturating(point.y)},
                          layer);
}

double DestinationEstimator::estimateBounds(const Bounds& q, int layer) const {
    if (noDestination_) return NO_DESTINATION;

    // The smaller and larger of the two gaps between the query and a group.
    struct Gaps {
        double min, max;
    };
    auto gapsTo = [&](const Bounds& d) {
        const auto gx = static_cast<double>(gap(q.minX, q.maxX, d.minX, d.maxX));
        const auto gy = static_cast<double>(gap(q.minY, q.maxY, d.minY, d.maxY));
        return Gaps{std::min(gx, gy), std::max(gx, gy)};
    };
    // An empty group's reversed limits give a huge gap, so its via terms need no test of their
    // own.
    const Gaps f = gapsTo(firstLayerBox_), l = gapsTo(lastLayerBox_), in = gapsTo(innerLayerBox_);

    // The same layer: the weighted gap to the layer's own group.
    const int last = layerCount_ - 1;
    const Bounds* own;
    bool ownEmpty;
    if (layer == 0) {
        own = &firstLayerBox_;
        ownEmpty = firstLayerEmpty_;
    } else if (layer == last) {
        own = &lastLayerBox_;
        ownEmpty = lastLayerEmpty_;
    } else {
        own = &innerLayerBox_;
        ownEmpty = innerLayersEmpty_;
    }
    double result = NO_DESTINATION;
    if (!ownEmpty) {
        const board::LayerTraceCosts& c = costsOf(layer);
        const auto gx = static_cast<double>(gap(q.minX, q.maxX, own->minX, own->maxX));
        const auto gy = static_cast<double>(gap(q.minY, q.maxY, own->minY, own->maxY));
        // Overlap in one axis leaves a straight trace in the other; otherwise the weighted
        // diagonal, so gaps 3 and 4 at costs 1 and 1 give 5.
        if (gx <= 0.0)
            result = gy * c.verticalCost;
        else if (gy <= 0.0)
            result = gx * c.horizontalCost;
        else
            result = std::sqrt(gx * c.horizontalCost * gx * c.horizontalCost +
                               gy * c.verticalCost * gy * c.verticalCost);
    }

    const double v = viaCost_;
    const double fv = firstViaFactor_, lv = lastViaFactor_, ov = outerViaFactor_;
    const double a = std::min(firstMinCost_, lastMinCost_), b = std::max(firstMinCost_, lastMinCost_);
    const int n = activeLayerCount_;
    auto take = [&](double term) { result = std::min(result, term); };

    // On an outer layer: via the other outer layer, to the own group through
    // a cheap layer, and with three or four active layers over the inner
    // layers and more vias.
    auto outerTerms = [&](const Gaps& own, const Gaps& other, double ownFactor) {
        // The longer gap runs at the cheaper outer minimum: gaps 40 and 10, minimums 1 and 2 and
        // via cost 50 give 40 + 20 + 50 = 110.
        take(a * other.max + b * other.min + v);
        take(own.max + ownFactor * own.min + 2 * v);
        if (n >= 3) {
            take(in.max + ownFactor * in.min + v);
            take(other.max + ov * other.min + 2 * v);
            // Beats the two-via term above only when ownFactor is over 1.
            take(own.min + own.max + 2 * v);
        }
        if (n >= 4) {
            take(in.min + in.max + 2 * v);
            take(other.min + other.max + 3 * v);
        }
    };
    if (layer == 0) {
        // With no second active layer to change to, the same-layer result stands.
        if (n <= 1) return result;
        outerTerms(f, l, fv);
    } else if (layer == last) {
        outerTerms(l, f, lv);
    } else {
        // From an inner layer one via reaches another inner layer or an outer one; the two-via
        // forms win where a factor above 1 makes the smaller gap dearer than another via.
        take(in.min + in.max + v);
        take(f.max + fv * f.min + v);
        take(l.max + lv * l.min + v);
        take(f.min + f.max + 2 * v);
        take(l.min + l.max + 2 * v);
    }
    return result;
}

} // namespace marrowick::routing
