#pragma once

#include "router/board/tests/BoardBuilder.h"

#include <memory>
#include <vector>

namespace bench {

// A board of about `count` items on four layers: short octilinear traces,
// vias and four-pin components scattered over a grid of cells, on 1000 nets.
// Built once per size and shared by the benchmarks of that size.
struct GeneratedBoard {
    marrowick::board::testing::TestBoard board;
    std::vector<std::shared_ptr<marrowick::board::PathTrace>> traces;
    std::vector<std::shared_ptr<marrowick::board::Via>> vias;
    int extent = 0; // coordinates lie in 0 .. extent

    static GeneratedBoard& ofSize(int count);
};

// A chain of `length` traces joined end to end by vias of one net, the
// traces alternating between the two layers.
struct ChainBoard {
    marrowick::board::testing::TestBoard board;
    std::shared_ptr<marrowick::board::PathTrace> first;

    static ChainBoard make(int length);
};

} // namespace bench
