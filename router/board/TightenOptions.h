#pragma once

#include "router/geometry/IntegerPoint.h"
#include "router/geometry/OctagonBox.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace marrowick::board {

class StopHandle;

// What one tightening run may change and for how long.
struct TightenOptions {
    // A point on a layer that must stay on a trace (the end a trace was
    // just laid to).
    struct KeptPoint {
        geometry::IntegerPoint point;
        int layer = 0;
    };

    // Only traces of exactly these nets are tightened; empty: every trace.
    std::vector<int> netFilter;
    // Corners outside the clip never move; none: no clip. An empty clip
    // leaves everything as it is.
    std::optional<geometry::OctagonBox> clip;
    // The finest step of the line moves (raised to the tightener's minimum).
    int accuracy = 0;
    // Asks for a stop between traces; may be null.
    const StopHandle* stopHandle = nullptr;
    // The run stops after this many milliseconds on the board's clock; none
    // for 0 or less.
    int timeLimitMs = 0;
    // The run stops after this many work steps (an item offered, a segment's
    // placement tested); none for 0 or less. Unlike the time limit it ends
    // the run at the same place on every machine and under any load.
    std::int64_t stepLimit = 0;
    std::optional<KeptPoint> keep;
};

} // namespace marrowick::board
