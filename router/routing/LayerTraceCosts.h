#pragma once

namespace marrowick::routing {

// The factors by which a trace's horizontal and vertical extents are
// weighted on one layer: a layer with a preferred direction makes traces
// across it dearer.
struct LayerTraceCosts {
    double horizontalCost = 1.0;
    double verticalCost = 1.0;

    constexpr LayerTraceCosts() = default;
    constexpr LayerTraceCosts(double horizontalCost, double verticalCost)
        : horizontalCost(horizontalCost), verticalCost(verticalCost) {}
    // A layer whose preferred direction is horizontal gets (preferred,
    // against), any other (against, preferred).
    static constexpr LayerTraceCosts fromPreferred(bool preferredHorizontal, double preferredCost,
                                                   double againstCost) {
        return preferredHorizontal ? LayerTraceCosts(preferredCost, againstCost)
                                   : LayerTraceCosts(againstCost, preferredCost);
    }
    friend constexpr bool operator==(const LayerTraceCosts&, const LayerTraceCosts&) = default;
};

} // namespace marrowick::routing
