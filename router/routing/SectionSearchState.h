#pragma once

#include "router/routing/ShoveSide.h"

namespace marrowick::routing {

class Portal;

// The search's mark on one section of a portal: whether it was expanded and
// where the path to it came from. Owned by the portal.
struct SectionSearchState {
    bool occupied = false;
    Portal* backtrackPortal = nullptr;
    int backtrackSection = 0;
    ShoveSide shoveSide = ShoveSide::NONE;
    bool ripped = false;

    void reset() {
        occupied = false;
        ripped = false;
        backtrackSection = 0;
        backtrackPortal = nullptr;
        shoveSide = ShoveSide::NONE;
    }
};

} // namespace marrowick::routing
