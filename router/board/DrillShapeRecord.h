#pragma once

namespace marrowick::board {

// What a drilled item remembers of a trace it leaves behind when it moves:
// one record per layer (records are ordered by layer alone, highest first).
struct DrillShapeRecord {
    int layer = 0;
    int halfWidth = 0;
    int clearanceClass = 0;

    // other.layer - layer.
    int compareTo(const DrillShapeRecord& other) const { return other.layer - layer; }
    // The order of a sorted set: highest layer first, one record per layer.
    struct Order {
        bool operator()(const DrillShapeRecord& a, const DrillShapeRecord& b) const { return a.layer > b.layer; }
    };
};

} // namespace marrowick::board
