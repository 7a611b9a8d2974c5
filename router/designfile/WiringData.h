#pragma once

#include "router/designfile/FileShape.h"
#include "router/designfile/ItemLockLevel.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::designfile {

// The nets a wire or via names: one subnet, or every subnet of the name
// when the subnet is 0.
struct NetReference {
    std::string name;
    std::int32_t subnet = 0;
};

// One wire entry: a trace along a path, or a copper area with holes.
struct WireRecord {
    // A path or a polygon path; null for an area.
    FileShapePtr path;
    // The border and then the holes of an area; empty for a trace.
    std::vector<FileShapePtr> area;
    std::optional<NetReference> net;
    std::optional<std::string> clearanceClass;
    ItemLockLevel lock = ItemLockLevel::NOT_LOCKED;
    long line = 0;
};

// One via entry.
struct ViaRecord {
    std::string padstackName;
    double x = 0.0;
    double y = 0.0;
    std::optional<NetReference> net;
    std::optional<std::string> clearanceClass;
    ItemLockLevel lock = ItemLockLevel::NOT_LOCKED;
    long line = 0;
};

// The routed wires scopes of a file, in file order. Deques: a large board
// has hundreds of thousands of wires, which a growing vector would copy.
struct WiringData {
    std::deque<WireRecord> wires;
    std::deque<ViaRecord> vias;
};

} // namespace marrowick::designfile
