#pragma once

#include "router/routing/ShoveSide.h"
#include "router/geometry/RealLine.h"

#include <cstdint>

namespace marrowick::routing {

class Portal;
class RouteCell;

// One queued step of the cell path search: the portal section being
// entered, where it came from, its cost so far and the cell it will expand.
struct FrontierEntry {
    // The portal being entered and its section (for a via site the index of
    // the layer within the site's range, for a via-site tile the layer).
    Portal* portal = nullptr;
    int section = 0;
    // The step before; null for start entries.
    Portal* backtrackPortal = nullptr;
    int backtrackSection = 0;
    // Cost from the start to this step, and that plus the estimate of the
    // rest.
    double expansionValue = 0.0;
    double sortValue = 0.0;
    // The completed or obstacle cell beyond the portal that this entry
    // expands; null for item doors reached during the search and for via
    // sites.
    RouteCell* nextCell = nullptr;
    // The piece of the portal the path passes; its midpoint is the entry
    // point.
    geometry::RealLine entryLine;
    ShoveSide shoveSide = ShoveSide::NONE;
    // This step passes an obstacle that is to be ripped up.
    bool ripped = false;
    // An obstacle entry put back with its rip-up cost already added.
    bool ripupAccepted = false;
    // The number of the frontier insertion (set by the frontier).
    std::uint64_t order = 0;

    // -1 when this entry's sort value is smaller (or the difference is not
    // a number), +1 otherwise: never 0, so that among equal values the
    // entry added first comes first.
    int compareTo(const FrontierEntry& other) const {
        const double difference = sortValue - other.sortValue;
        return difference < 0.0 || difference != difference ? -1 : 1;
    }
};

} // namespace marrowick::routing
