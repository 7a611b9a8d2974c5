#pragma once

#include <span>

namespace marrowick::board {

// How expensive trace length is on one layer: the factors by which a trace's
// x and y extents are weighted. The routing settings build one per layer; the
// via optimiser compares weighted lengths with them.
struct LayerTraceCosts {
    double horizontalCost = 1.0;
    double verticalCost = 1.0;

    constexpr LayerTraceCosts() = default;
    constexpr LayerTraceCosts(double horizontal, double vertical)
        : horizontalCost(horizontal), verticalCost(vertical) {}
};

// One entry per board layer; empty where a caller has none.
using LayerTraceCostList = std::span<const LayerTraceCosts>;

} // namespace marrowick::board
