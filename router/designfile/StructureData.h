#pragma once

#include "router/designfile/FileLayer.h"
#include "router/designfile/FileShape.h"
#include "router/designfile/KeepoutKind.h"
#include "router/designfile/Rule.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::designfile {

// The rules of one layer entry.
struct LayerRules {
    std::string layerName;
    std::vector<RuleEntry> rules;
};

// A copper plane: its area and the name of its net.
struct PlaneRecord {
    NamedShape area;
    std::string netName;
};

// What one structure scope says, as read: the board is built from it after
// the whole file is read.
struct StructureData {
    // The accepted layers in file order; index = position.
    std::vector<FileLayerPtr> layers;
    // The one boundary given on all layers.
    FileShapePtr boundingShape;
    // The boundaries given on the signal layers.
    std::vector<FileShapePtr> outlines;
    std::vector<RuleEntry> rules;
    std::vector<LayerRules> layerRules;
    // The number of layers accepted so far.
    int layerCount = 0;
    std::optional<std::string> outlineClearanceClass;
    // Keepout areas per KeepoutKind, in file order.
    std::array<std::vector<NamedShape>, 3> keepouts;
    // The placement flag entry read true.
    bool placementFlag = false;
    // Where the scope starts, for messages while the board is built.
    long line = 0;
};

} // namespace marrowick::designfile
