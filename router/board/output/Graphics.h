#pragma once

#include "router/board/output/Colour.h"
#include "router/board/output/ViewTransform.h"
#include "router/geometry/RealPoint.h"

#include <span>
#include <vector>

namespace marrowick::board {

// How a primitive is painted: its colour and opacity, over (or, for a
// negative intensity, behind) what is already there. Antialiased always.
struct Paint {
    enum class Compositing { SOURCE_OVER, DESTINATION_OVER };

    Colour colour;
    double opacity = 1.0;
    Compositing compositing = Compositing::SOURCE_OVER;

    // The paint of a drawing context intensity: f >= 0 paints over with
    // opacity f, f < 0 paints behind with opacity -f.
    static Paint of(Colour colour, double intensity) {
        return intensity >= 0 ? Paint{colour, intensity, Compositing::SOURCE_OVER}
                              : Paint{colour, -intensity, Compositing::DESTINATION_OVER};
    }
    friend bool operator==(const Paint&, const Paint&) = default;
};

// A straight line between two screen points.
struct ScreenSegment {
    geometry::RealPoint from;
    geometry::RealPoint to;
};

// An ellipse on the screen: centre, the two radii along x and y before the
// rotation, and the rotation about the centre in radians.
struct ScreenEllipse {
    geometry::RealPoint centre;
    double radiusX = 0.0;
    double radiusY = 0.0;
    double rotation = 0.0;
};

// The 2D drawing surface of the window toolkit, in screen pixels. The
// drawing context maps board geometry onto it; the board window implements
// it, RecordingGraphics records it for tests. Strokes have round caps and
// round joins (miter limit 10).
class Graphics {
public:
    virtual ~Graphics() = default;

    // The region that painting may change.
    virtual ScreenRectangle clipBounds() const = 0;
    // Strokes the segments as one path of separate lines.
    virtual void strokeSegments(std::span<const ScreenSegment> segments, double width, const Paint& paint) = 0;
    virtual void strokeEllipse(const ScreenEllipse& ellipse, double width, const Paint& paint) = 0;
    // The outline of the axis-parallel rectangle at (x, y) with the size.
    virtual void strokeRectangle(double x, double y, double width, double height, double lineWidth,
                                 const Paint& paint) = 0;
    // Fills the closed corner lists as one path with the even-odd rule, so
    // that holes stay open.
    virtual void fillPolygons(std::span<const std::vector<geometry::RealPoint>> polygons, const Paint& paint) = 0;
    // Fills the ellipses as one path with the even-odd rule.
    virtual void fillEllipses(std::span<const ScreenEllipse> ellipses, const Paint& paint) = 0;

protected:
    Graphics() = default;
    Graphics(const Graphics&) = default;
    Graphics& operator=(const Graphics&) = default;
};

} // namespace marrowick::board
