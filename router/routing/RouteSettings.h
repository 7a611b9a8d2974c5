#pragma once

#include "router/board/LayerTraceCosts.h"

#include <vector>

namespace marrowick::board {
class BoardContainer;
} // namespace marrowick::board

namespace marrowick::routing {

// What a connection search reads of the user's settings: the routing-job
// settings' per-layer active flags and trace cost factors, their via cost and
// vias flag, and the interactive neck-down flag. The interaction layer fills
// one from its settings; tests and tools use forBoard.
struct RouteSettings {
    // Per board layer; a missing entry counts as inactive.
    std::vector<char> layerActive;
    // Per board layer; a missing entry counts as (1, 1).
    std::vector<board::LayerTraceCosts> layerTraceCosts;
    int viaCost = 50;
    bool viasAllowed = true;
    bool neckDown = true;

    // Every signal layer of the board active, both cost factors 1.
    static RouteSettings forBoard(const board::BoardContainer& board);
    // The costs of a layer from its preferred-direction and against-direction
    // factors: a layer whose preferred direction is horizontal gets
    // (preferred, against), any other (against, preferred).
    static constexpr board::LayerTraceCosts costsFromPreferred(bool preferredHorizontal, double preferredCost,
                                                               double againstCost) {
        return preferredHorizontal ? board::LayerTraceCosts(preferredCost, againstCost)
                                   : board::LayerTraceCosts(againstCost, preferredCost);
    }
};

} // namespace marrowick::routing
