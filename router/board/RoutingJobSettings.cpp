/*
 * Builds the router's default settings for a board and guards access to its per-layer values. Four
 * parallel arrays share the board's layer index, so setLayerCount sizes them together and
 * layerInRange is asked before an index is used. Horizontal and vertical costs are not stored but
 * chosen from the preferred and against costs by the layer's direction.
 */
#include "router/board/RoutingJobSettings.h"

#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace marrowick::board {

namespace {

// round(10 * a / b) / 10, half up. A box without extent (an empty or
// degenerate board box) counts as square.
double tenthsRatio(double a, double b) {
    // Written as negated comparisons so that NaN also gives 1.0. For 160 by 100 the result is
    // floor(16.5) / 10 = 1.6, and for 100 by 160 it is floor(6.75) / 10 = 0.6.
    if (!(a > 0.0) || !(b > 0.0)) return 1.0;
    return std::floor(10.0 * a / b + 0.5) / 10.0;
}

} // namespace

RoutingJobSettings::RoutingJobSettings(const geometry::AxisBox& boardBox, const LayerStructure& layers) {
    // The subtraction runs in double, so corners far apart cannot overflow an integer.
    const double w = static_cast<double>(boardBox.upperRight().x) - boardBox.lowerLeft().x;
    const double h = static_cast<double>(boardBox.upperRight().y) - boardBox.lowerLeft().y;
    const double widthRatio = tenthsRatio(w, h);
    const double heightRatio = tenthsRatio(h, w);
    const int count = layers.layerCount();
    setLayerCount(count);
    bool horizontal = w < h;
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const bool signal = layers.layer(i).isSignal;
        layerActive_[index] = signal;
        // The flag flips before it is stored. On a 160 by 100 board it starts false, so the first
        // signal layer is horizontal and the next vertical. Other layers do not flip it and take
        // over the current value.
        if (signal) horizontal = !horizontal;
        preferredHorizontal_[index] = horizontal;
        preferredCost_[index] = 1.0;
        // On the 160 by 100 board, going against the direction costs 2.6 on a horizontal layer and
        // 1.6 on a vertical one.
        againstCost_[index] = 1.0 + (horizontal ? widthRatio : heightRatio);
    }
    const int signalCount = layers.signalLayerCount();
    if (signalCount > 2) {
        // Outer layers carry the pads of surface parts: keep traces off them.
        const double extra = 0.2 * signalCount;
        // More than two signal layers mean at least three layers, so the two indices differ and no
        // layer is raised twice. With 4 signal layers the extra is 0.8, lifting the preferred cost
        // from 1.0 to 1.8.
        for (const auto index : {std::size_t{0}, static_cast<std::size_t>(count - 1)}) {
            preferredCost_[index] += extra;
            againstCost_[index] += extra;
        }
    }
}

// Old values are lost even for layers that remain, so this must run before the layers are filled.
// A negative count gives no layers.
void RoutingJobSettings::setLayerCount(int n) {
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    layerActive_.assign(count, false);
    preferredHorizontal_.assign(count, false);
    preferredCost_.assign(count, 0.0);
    againstCost_.assign(count, 0.0);
}

// With no layers every index fails, and the printed range reads 0..-1.
bool RoutingJobSettings::layerInRange(int layer) const {
    if (layer >= 0 && layer < layerCount()) return true;
    geometry::Diagnostics::line("RoutingJobSettings: layer " + std::to_string(layer) + " outside 0.." +
                                std::to_string(layerCount() - 1));
    return false;
}

bool RoutingJobSettings::isLayerActive(int layer) const {
    return layerInRange(layer) && layerActive_[static_cast<std::size_t>(layer)];
}

bool RoutingJobSettings::isPreferredHorizontal(int layer) const {
    return layerInRange(layer) && preferredHorizontal_[static_cast<std::size_t>(layer)];
}

double RoutingJobSettings::getPreferredCost(int layer) const {
    return layerInRange(layer) ? preferredCost_[static_cast<std::size_t>(layer)] : 0.0;
}

double RoutingJobSettings::getAgainstCost(int layer) const {
    return layerInRange(layer) ? againstCost_[static_cast<std::size_t>(layer)] : 0.0;
}

// The range is checked once here and the arrays are read directly, so a bad layer prints one line.
double RoutingJobSettings::getHorizontalCost(int layer) const {
    if (!layerInRange(layer)) return 0.0;
    const auto index = static_cast<std::size_t>(layer);
    return preferredHorizontal_[index] ? preferredCost_[index] : againstCost_[index];
}

double RoutingJobSettings::getVerticalCost(int layer) const {
    if (!layerInRange(layer)) return 0.0;
    const auto index = static_cast<std::size_t>(layer);
    return preferredHorizontal_[index] ? againstCost_[index] : preferredCost_[index];
}

std::vector<LayerTraceCosts> RoutingJobSettings::getLayerTraceCosts() const {
    std::vector<LayerTraceCosts> costs;
    costs.reserve(static_cast<std::size_t>(layerCount()));
    for (int layer = 0; layer < layerCount(); ++layer)
        costs.emplace_back(getHorizontalCost(layer), getVerticalCost(layer));
    return costs;
}

void RoutingJobSettings::setViaCost(int cost) { viaCost_ = std::max(cost, 1); }

void RoutingJobSettings::setSecondViaCost(int cost) { secondViaCost_ = std::max(cost, 1); }

void RoutingJobSettings::setStartRipupCost(int cost) { startRipupCost_ = std::max(cost, 1); }

void RoutingJobSettings::setStartPassNumber(int number) {
    startPassNumber_ = std::clamp(number, 1, MAX_START_PASS_NUMBER);
}

void RoutingJobSettings::setLayerActive(int layer, bool active) {
    if (layerInRange(layer)) layerActive_[static_cast<std::size_t>(layer)] = active;
}

void RoutingJobSettings::setPreferredHorizontal(int layer, bool horizontal) {
    if (layerInRange(layer)) preferredHorizontal_[static_cast<std::size_t>(layer)] = horizontal;
}

void RoutingJobSettings::setPreferredCost(int layer, double cost) {
    // NaN is no cost either: it would compare false everywhere in the search.
    if (layerInRange(layer)) preferredCost_[static_cast<std::size_t>(layer)] = cost >= MIN_TRACE_COST ? cost : MIN_TRACE_COST;
}

void RoutingJobSettings::setAgainstCost(int layer, double cost) {
    // The comparison sends NaN to the minimum, as for the preferred cost. The 0.0 that
    // setLayerCount stores does not pass through this limit and stays until a cost is set.
    if (layerInRange(layer)) againstCost_[static_cast<std::size_t>(layer)] = cost >= MIN_TRACE_COST ? cost : MIN_TRACE_COST;
}

} // namespace marrowick::board
