#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::designfile {

// The clearance class a place entry gives one pin or keepout of its component.
struct ClearanceClassEntry {
    std::string name;
    std::string clearanceClassName;
};

// One place entry of the placement scope as read.
struct ComponentPlacement {
    std::string name;
    double rotation = 0.0; // degrees, as read
    std::map<std::string, ClearanceClassEntry> pinClearances;
    std::map<std::string, ClearanceClassEntry> keepoutClearances;
    std::map<std::string, ClearanceClassEntry> viaKeepoutClearances;
    std::map<std::string, ClearanceClassEntry> placementKeepoutClearances;
    // File units; none for an unplaced component.
    std::optional<std::array<double, 2>> coordinates;
    bool onFront = true;
    bool positionFixed = false;
    long line = 0;
};

// The place entries of one package, in file order.
struct ComponentPlacementList {
    std::string packageName;
    std::vector<ComponentPlacement> placements;
};

} // namespace marrowick::designfile
