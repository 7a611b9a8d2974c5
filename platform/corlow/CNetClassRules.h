#pragma once

#include "platform/pellan/CAngle.h"

#include <optional>

// Rule sets a net class (or the design) may hold beside its styles.

// Track widths by layer: the narrowest and the widest track the class's nets
// may be routed with; 0 where not given.
struct CTrackLayerRules {
    long minimumTrackWidth = 0;
    long maximumTrackWidth = 0;
};

// Limits of the tracks of a net: each limit is set or not, and only a set
// limit holds.
struct CTrackRules {
    std::optional<int> maximumPinToPinVias;
    std::optional<long> maximumTrackLength;
};

// How plane copper joins pads and vias: the gap round a relief, the width
// of its spokes, their count and the angle of the first spoke.
struct CThermalRules {
    long isolationGap = 0;
    long spokeWidth = 0;
    int spokeCount = 4;
    CAngle firstSpokeAngle;
};
