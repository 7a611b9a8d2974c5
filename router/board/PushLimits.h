#pragma once

namespace marrowick::board {

// How far an insertion or a move may push what stands in its way: how many
// traces and how many vias may be pushed in a chain, and how often a new
// trace may be bent round what cannot be pushed. Zero for each: nothing is
// pushed and nothing bent.
struct PushLimits {
    int traceDepth = 0;
    int viaDepth = 0;
    int bendBudget = 0;
};

} // namespace marrowick::board
