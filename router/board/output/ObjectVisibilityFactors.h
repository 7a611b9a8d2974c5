#pragma once

#include "router/board/output/DrawingKinds.h"

#include <array>
#include <atomic>

namespace marrowick::board {

// The visibility factor (opacity, 0 hidden .. 1 opaque) of each object kind.
// Readable from a painting thread while a display window changes them.
class ObjectVisibilityFactors {
public:
    // The defaults: traces 0.4, vias and pins 0.6, areas 0.2, component
    // outlines 1, highlight 0.8, air lines 1, route markers 0.1.
    ObjectVisibilityFactors();
    ObjectVisibilityFactors(const ObjectVisibilityFactors& other);
    ObjectVisibilityFactors& operator=(const ObjectVisibilityFactors&) = delete;

    double get(ObjectKind kind) const { return get(ordinal(kind)); }
    void set(ObjectKind kind, double value) { set(ordinal(kind), value); }
    // A kind outside 0 .. 10 prints a message and answers 0 (changes nothing).
    double get(int kind) const;
    void set(int kind, double value);

private:
    std::array<std::atomic<double>, OBJECT_KIND_COUNT> factors_;
};

} // namespace marrowick::board
