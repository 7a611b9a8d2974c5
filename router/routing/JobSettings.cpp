/*
 * Reads the per-layer cost list with 1 standing in for missing entries.
 */
#include "router/routing/JobSettings.h"

namespace marrowick::routing {

double JobSettings::firstTraceCost(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= firstTraceCosts.size()) return 1.0;
    return firstTraceCosts[static_cast<std::size_t>(layer)];
}

// With firstTraceCosts {2} and three layers the result is (2, 2), (1, 1), (1, 1).
std::vector<board::LayerTraceCosts> JobSettings::uniformTraceCosts(int layerCount) const {
    std::vector<board::LayerTraceCosts> costs;
    for (int layer = 0; layer < layerCount; ++layer) {
        const double c = firstTraceCost(layer);
        costs.emplace_back(c, c);
    }
    return costs;
}

} // namespace marrowick::routing
