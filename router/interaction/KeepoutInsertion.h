#pragma once

#include "router/geometry/ShapeFwd.h"

namespace marrowick::interaction {

class BoardController;

// A keepout area the user drew: checked against the board (an area of no net
// must fit on the layer), then inserted with its own undo level, with the
// board observers on for the insertion when they were off.
class KeepoutInsertion {
public:
    KeepoutInsertion() = delete;

    // False (the board unchanged) when the board refuses the area.
    static bool insert(BoardController& controller, const geometry::AreaPtr& area, int layer);
};

} // namespace marrowick::interaction
