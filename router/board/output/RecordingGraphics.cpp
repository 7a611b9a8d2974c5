/*
 * Turns each drawing request into one Call appended to a list in the order of arrival. Spans are
 * copied element by element into the record's own vectors, so a record stays valid after the
 * caller's buffers are gone. Fields that a kind does not use stay empty or zero.
 */
#include "router/board/output/RecordingGraphics.h"

namespace marrowick::board {

void RecordingGraphics::strokeSegments(std::span<const ScreenSegment> segments, double width, const Paint& paint) {
    Call call{Kind::STROKE_SEGMENTS, paint, width, {}, {}, {}, {}};
    call.segments.assign(segments.begin(), segments.end());
    calls_.push_back(std::move(call));
}

void RecordingGraphics::strokeEllipse(const ScreenEllipse& ellipse, double width, const Paint& paint) {
    // The initialisers follow the field order of Call: segments, ellipses, polygons, rectangle.
    calls_.push_back(Call{Kind::STROKE_ELLIPSE, paint, width, {}, {ellipse}, {}, {}});
}

void RecordingGraphics::strokeRectangle(double x, double y, double width, double height, double lineWidth,
                                        const Paint& paint) {
    // Call::width takes lineWidth here; the width parameter is the rectangle's own extent and goes
    // into rectangle.
    calls_.push_back(Call{Kind::STROKE_RECTANGLE, paint, lineWidth, {}, {}, {}, Rectangle{x, y, width, height}});
}

void RecordingGraphics::fillPolygons(std::span<const std::vector<geometry::RealPoint>> polygons, const Paint& paint) {
    Call call{Kind::FILL_POLYGONS, paint, 0.0, {}, {}, {}, {}};
    call.polygons.assign(polygons.begin(), polygons.end());
    calls_.push_back(std::move(call));
}

void RecordingGraphics::fillEllipses(std::span<const ScreenEllipse> ellipses, const Paint& paint) {
    Call call{Kind::FILL_ELLIPSES, paint, 0.0, {}, {}, {}, {}};
    call.ellipses.assign(ellipses.begin(), ellipses.end());
    calls_.push_back(std::move(call));
}

} // namespace marrowick::board
