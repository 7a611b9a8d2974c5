/*
 * Draws the board's segments, ellipses, rectangles and polygons through a QPainter. The stroke and
 * fill methods return early for invisible paint, then set either a pen without a brush or a brush
 * without a pen, and both ways end in applyComposition. Shapes other than the plain rectangle are
 * gathered into one path and drawn with a single call. The painter's state is not restored
 * afterwards, so each primitive has to set all it depends on.
 */
#include "router/ui/QtGraphics.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace marrowick::ui {

namespace {

// A hidden layer or object kind paints with opacity 0: nothing to do.
bool invisible(const board::Paint& paint) { return !(paint.opacity > 0.0); }

// The colour carries no alpha; transparency comes only from the painter's opacity set in
// applyComposition.
QColor colourOf(const board::Paint& paint) { return QColor(paint.colour.red, paint.colour.green, paint.colour.blue); }

void addEllipse(QPainterPath& path, const board::ScreenEllipse& e) {
    if (e.rotation == 0.0) {
        path.addEllipse(QPointF(e.centre.x, e.centre.y), e.radiusX, e.radiusY);
        return;
    }
    QPainterPath one;
    one.addEllipse(QPointF(0.0, 0.0), e.radiusX, e.radiusY);
    QTransform turn;
    // QTransform applies the last added step first, so points are turned about the origin and then
    // moved to the centre. With centre (10, 5) and a quarter turn, the point (4, 0) becomes (0, 4)
    // and lands at (10, 9). Swapping the calls would swing the centre around the origin.
    turn.translate(e.centre.x, e.centre.y);
    turn.rotateRadians(e.rotation);
    path.addPath(turn.map(one));
}

} // namespace

QtGraphics::QtGraphics(QPainter& painter, const board::ScreenRectangle& clip) : painter_(painter), clip_(clip) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
}


void QtGraphics::applyComposition(const board::Paint& paint) {
    // DestinationOver paints beneath what is already there, SourceOver on top of it.
    painter_.setCompositionMode(paint.compositing == board::Paint::Compositing::DESTINATION_OVER
                                    ? QPainter::CompositionMode_DestinationOver
                                    : QPainter::CompositionMode_SourceOver);
    // Qt expects an opacity from 0 to 1, so larger values are cut to 1.
    painter_.setOpacity(std::clamp(paint.opacity, 0.0, 1.0));
}

void QtGraphics::applyPen(double width, const board::Paint& paint) {
    QPen pen(colourOf(paint));
    // Width 0 is Qt's cosmetic hairline: the thinnest line, as asked.
    pen.setWidthF(std::max(width, 0.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setMiterLimit(10.0);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    applyComposition(paint);
}

void QtGraphics::applyBrush(const board::Paint& paint) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colourOf(paint));
    applyComposition(paint);
}

void QtGraphics::strokeSegments(std::span<const board::ScreenSegment> segments, double width,
                                const board::Paint& paint) {
    if (segments.empty() || invisible(paint)) return;
    QPainterPath path;
    for (const board::ScreenSegment& s : segments) {
        // Each segment starts its own subpath, so segments that do not touch are not joined by a
        // line.
        path.moveTo(s.from.x, s.from.y);
        path.lineTo(s.to.x, s.to.y);
    }
    applyPen(width, paint);
    painter_.drawPath(path);
}

void QtGraphics::strokeEllipse(const board::ScreenEllipse& ellipse, double width, const board::Paint& paint) {
    if (invisible(paint)) return;
    QPainterPath path;
    addEllipse(path, ellipse);
    applyPen(width, paint);
    painter_.drawPath(path);
}

void QtGraphics::strokeRectangle(double x, double y, double width, double height, double lineWidth,
                                 const board::Paint& paint) {
    if (invisible(paint)) return;
    applyPen(lineWidth, paint);
    // drawRect would also fill, but applyPen has switched the brush off.
    painter_.drawRect(QRectF(x, y, width, height));
}

void QtGraphics::fillPolygons(std::span<const std::vector<geometry::RealPoint>> polygons, const board::Paint& paint) {
    if (invisible(paint)) return;
    QPainterPath path;
    // With the odd-even rule a polygon lying inside another cuts a hole, whatever the direction of
    // its corners. This works only because all polygons share one path.
    path.setFillRule(Qt::OddEvenFill);
    for (const std::vector<geometry::RealPoint>& corners : polygons) {
        if (corners.empty()) continue;
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(corners.size()));
        for (const geometry::RealPoint& p : corners) polygon.append(QPointF(p.x, p.y));
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    applyBrush(paint);
    painter_.drawPath(path);
}

void QtGraphics::fillEllipses(std::span<const board::ScreenEllipse> ellipses, const board::Paint& paint) {
    if (ellipses.empty() || invisible(paint)) return;
    QPainterPath path;
    // Same rule as for polygons: circles of radius 5 and 3 around one centre give a ring, not a
    // disc.
    path.setFillRule(Qt::OddEvenFill);
    for (const board::ScreenEllipse& e : ellipses) addEllipse(path, e);
    applyBrush(paint);
    painter_.drawPath(path);
}

} // namespace marrowick::ui
