#pragma once

#include "router/geometry/AxisBox.h"
#include "router/geometry/Line.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/OnceFlag.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/ShapeFwd.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace marrowick::geometry {

class LineChain;
class Polygon;
using LineChainPtr = std::shared_ptr<const LineChain>;

// The centre line of a trace: an open polyline given by a sequence of integer
// lines. Consecutive lines meet in the corners (exact, possibly off the grid);
// the first and last lines only cut off the two ends. With n lines there are
// n - 1 corners and n - 2 segments; segment i lies on line i + 1. A chain
// with fewer than 3 lines is empty.
//
// Immutable: every edit returns a new chain, or this chain when nothing
// changes (callers test for no change by identity), so chains are shared
// through LineChainPtr. Floating corners and the bounding box are computed at
// construction, the exact corners once on first use (thread-safe).
class LineChain : public std::enable_shared_from_this<LineChain> {
public:
    // The normalising constructor: drops lines parallel to their
    // predecessor and segments of zero length, turns inner lines that point
    // against the chain; fewer than 3 remaining lines give an empty chain.
    explicit LineChain(std::vector<Line> lines);
    // Through a polygon of the points (repeated and collinear points drop).
    explicit LineChain(std::span<const IntegerPoint> points);
    // End lines perpendicular to the first and last segment; fewer than two
    // corners warn and give an empty chain.
    explicit LineChain(const Polygon& polygon);
    // The one-segment chain from a to b, its end lines perpendicular to it;
    // empty when a equals b. The lines are stored as given.
    LineChain(IntegerPoint a, IntegerPoint b);

    LineChain(const LineChain& other);
    LineChain& operator=(const LineChain&) = delete;

    template <class... Args>
    static LineChainPtr create(Args&&... args) {
        return std::make_shared<const LineChain>(std::forward<Args>(args)...);
    }

    const std::vector<Line>& lines() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    const Line& line(int i) const { return lines_[static_cast<std::size_t>(i)]; }
    int cornerCount() const { return lines_.empty() ? 0 : lineCount() - 1; }
    // Segments: corner count - 1.
    int segmentCount() const { return lines_.size() < 3 ? 0 : lineCount() - 2; }

    // The box of all corners.
    AxisBox boundingBox() const { return boundingBox_; }
    // The box of the floating corners from .. to (clamped).
    AxisBox boundingBox(int from, int to) const;
    // The octagon of the floating corners from .. to (clamped), not normalised.
    OctagonBox boundingOctagon(int from, int to) const;
    // Joined at a common end corner; this chain when there is none.
    LineChainPtr combine(const LineChain* other) const;
    LineChainPtr combine(const LineChain& other) const { return combine(&other); }
    // Some segment contains p.
    bool contains(const Point& p) const;
    // The exact corner i; out of range: a warning and the nearest corner.
    Point corner(int i) const;
    RealPoint floatCorner(int i) const;
    const std::vector<RealPoint>& floatCorners() const { return floatCorners_; }
    const std::vector<Point>& corners() const;
    double distance(const RealPoint& p) const;
    Point firstCorner() const { return corner(0); }
    Point lastCorner() const { return corner(cornerCount() - 1); }
    bool isEmpty() const { return lines_.size() < 3; }
    bool isOctilinear() const;
    bool isOrthogonal() const;
    // All corners equal (or the chain is empty).
    bool isPoint() const;
    double lengthApprox() const { return lengthApprox(0, cornerCount() - 1); }
    double lengthApprox(int from, int to) const;
    LineChainPtr mirrorAtXAxis(const Point& centre) const;
    LineChainPtr mirrorAtYAxis(const Point& centre) const;
    // The point of the chain nearest p; none for an empty chain.
    std::optional<RealPoint> nearestPoint(const RealPoint& p) const;
    // The box of segment i enlarged by w.
    AxisBox segmentBox(int w, int i) const;
    // The covering convex shape of segment i for half width w; null (with a
    // warning) outside 0 .. n-3.
    ConvexPolygonShapePtr offsetShape(int w, int i) const;
    // The covering shapes of all segments.
    std::vector<ConvexPolygonShapePtr> offsetShapes(int w) const { return offsetShapes(w, 0, lineCount() - 1); }
    // The covering shapes of the lines strictly between fromLine and toLine:
    // the segments widened by w, cut off w beyond their ends.
    std::vector<ConvexPolygonShapePtr> offsetShapes(int w, int fromLine, int toLine) const;
    // The shortest perpendicular from p to the chain; none when no segment
    // has its foot.
    std::optional<LinePiece> perpendicularFrom(const IntegerPoint& p) const;
    LineChainPtr reverse() const;
    LineChainPtr rotateApprox(double angle, const RealPoint& pole) const;
    // Cuts the chain down to k lines, the last segment d long from its start.
    LineChainPtr truncate(int k, double d) const;
    // Without lines from .. to; this chain for an invalid range.
    LineChainPtr removeLines(int from, int to) const;
    // The two chains on both sides of the point where cutLine crosses line i;
    // none when nothing would be split off.
    std::optional<std::array<LineChainPtr, 2>> split(const Line& cutLine, int i) const;
    LineChainPtr translateBy(const Vector& v) const;
    LineChainPtr turn90Degree(int n, const Point& pole) const;

    // The same lines and corners.
    bool sameLines(const LineChain& other) const;

private:
    struct Stored {};
    LineChain(Stored, std::vector<Line> lines);

    LineChainPtr self() const;
    void computeFloatCorners();
    void computeBox();
    // Clamps a corner index with a warning.
    int clampCorner(int i, const char* operation) const;
    ConvexPolygonShapePtr segmentOffsetShape(int w, int i) const;

    std::vector<Line> lines_;
    std::vector<RealPoint> floatCorners_;
    AxisBox boundingBox_;
    mutable OnceFlag cornersOnce_;
    mutable std::vector<Point> corners_;
};

} // namespace marrowick::geometry
