/*
 * Declares a drawing target that paints nothing and stores what it was asked to paint, so that
 * code drawing through Graphics can be checked afterwards through calls().
 */
#pragma once

#include "router/board/output/Graphics.h"

#include <vector>

namespace marrowick::board {

// A Graphics that keeps every call, for tests and tools.
class RecordingGraphics final : public Graphics {
public:
    enum class Kind { STROKE_SEGMENTS, STROKE_ELLIPSE, STROKE_RECTANGLE, FILL_POLYGONS, FILL_ELLIPSES };

    struct Rectangle {
        double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    };

    struct Call {
        // Tells which of the fields below carry data; the two fill kinds leave width at 0.
        Kind kind;
        Paint paint;
        double width = 0.0; // stroke width
        std::vector<ScreenSegment> segments;
        std::vector<ScreenEllipse> ellipses;
        std::vector<std::vector<geometry::RealPoint>> polygons;
        Rectangle rectangle; // STROKE_RECTANGLE
    };

    // The clip is only reported back by clipBounds. Nothing is cut to it here, so calls outside it
    // are recorded too.
    explicit RecordingGraphics(ScreenRectangle clip) : clip_(clip) {}

    ScreenRectangle clipBounds() const override { return clip_; }
    void strokeSegments(std::span<const ScreenSegment> segments, double width, const Paint& paint) override;
    void strokeEllipse(const ScreenEllipse& ellipse, double width, const Paint& paint) override;
    void strokeRectangle(double x, double y, double width, double height, double lineWidth,
                         const Paint& paint) override;
    void fillPolygons(std::span<const std::vector<geometry::RealPoint>> polygons, const Paint& paint) override;
    void fillEllipses(std::span<const ScreenEllipse> ellipses, const Paint& paint) override;

    // A live view of the list: a later drawing call or clear() can invalidate references to its
    // entries.
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    ScreenRectangle clip_;
    std::vector<Call> calls_;
};

} // namespace marrowick::board
