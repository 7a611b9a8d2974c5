/*
 * A graphics sink for benchmarks that accepts each drawing call and discards it, so a paint costs
 * only the work done by the caller.
 */
#pragma once

#include "router/board/output/Graphics.h"

namespace marrowick::bench {

// A graphics that draws nothing: what a paint costs without the window.
class NullGraphics final : public board::Graphics {
public:
    // Fixed and not empty, so that a painter that clips still has an area to paint.
    board::ScreenRectangle clipBounds() const override { return {0, 0, 1000, 800}; }
    void strokeSegments(std::span<const board::ScreenSegment>, double, const board::Paint&) override {}
    void strokeEllipse(const board::ScreenEllipse&, double, const board::Paint&) override {}
    void strokeRectangle(double, double, double, double, double, const board::Paint&) override {}
    void fillPolygons(std::span<const std::vector<geometry::RealPoint>>, const board::Paint&) override {}
    void fillEllipses(std::span<const board::ScreenEllipse>, const board::Paint&) override {}
};

} // namespace marrowick::bench
