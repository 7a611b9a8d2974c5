#pragma once

#include "router/board/output/Graphics.h"

class QPainter;

namespace marrowick::ui {

// The drawing surface of the board on a QPainter, in panel pixels: the
// painter is already translated so that panel points land where they belong.
// Every primitive sets its own pen, brush, opacity and composition mode and
// paints antialiased. Lives on the painting thread only.
class QtGraphics final : public board::Graphics {
public:
    // clip: the part of the panel that is painted.
    QtGraphics(QPainter& painter, const board::ScreenRectangle& clip);

    board::ScreenRectangle clipBounds() const override { return clip_; }
    void strokeSegments(std::span<const board::ScreenSegment> segments, double width,
                        const board::Paint& paint) override;
    void strokeEllipse(const board::ScreenEllipse& ellipse, double width, const board::Paint& paint) override;
    void strokeRectangle(double x, double y, double width, double height, double lineWidth,
                         const board::Paint& paint) override;
    void fillPolygons(std::span<const std::vector<geometry::RealPoint>> polygons, const board::Paint& paint) override;
    void fillEllipses(std::span<const board::ScreenEllipse> ellipses, const board::Paint& paint) override;

private:
    void applyPen(double width, const board::Paint& paint);
    void applyBrush(const board::Paint& paint);
    void applyComposition(const board::Paint& paint);

    QPainter& painter_;
    board::ScreenRectangle clip_;
};

} // namespace marrowick::ui
