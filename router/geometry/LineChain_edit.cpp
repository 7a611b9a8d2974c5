/*
 * Derives new chains from existing ones by joining, splitting, shortening, reversing and moving
 * them. The methods gather a new list of lines, or of rotated points in one case, and pass it to
 * create, so that the normalising constructor deals with parallel neighbours, empty segments and
 * inner directions. Several methods hand back self() when there is nothing to do or the arguments
 * do not fit.
 */
#include "router/geometry/LineChain.h"

#include "router/geometry/Diagnostics.h"

#include <string>

namespace marrowick::geometry {

namespace {

// The lines in reverse order, each turned round.
std::vector<Line> reversedLines(const std::vector<Line>& lines) {
    std::vector<Line> out;
    out.reserve(lines.size());
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) out.push_back(it->opposite());
    return out;
}

void append(std::vector<Line>& out, const std::vector<Line>& lines, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) out.push_back(lines[i]);
}

} // namespace

LineChainPtr LineChain::combine(const LineChain* other) const {
    if (!other || isEmpty() || other->isEmpty()) return self();
    // The ends are compared exactly, and the first match in the order below wins when several ends
    // touch.
    const Point first = firstCorner(), last = lastCorner();
    const Point otherFirst = other->firstCorner(), otherLast = other->lastCorner();
    const std::size_t n = lines_.size(), m = other->lines_.size();
    std::vector<Line> result;
    // Both chains lose one end line: 4 and 3 lines give 5, so 3 and 2 corners become 4 with the
    // joint shared.
    result.reserve(n + m - 2);
    // The end lines at the joint drop out; the result keeps this direction.
    if (first == otherFirst) {
        std::vector<Line> turned = reversedLines(other->lines_);
        append(result, turned, 0, m - 1);
        append(result, lines_, 1, n);
    } else if (first == otherLast) {
        append(result, other->lines_, 0, m - 1);
        append(result, lines_, 1, n);
    } else if (last == otherFirst) {
        append(result, lines_, 0, n - 1);
        append(result, other->lines_, 1, m);
    } else if (last == otherLast) {
        std::vector<Line> turned = reversedLines(other->lines_);
        append(result, lines_, 0, n - 1);
        append(result, turned, 1, m);
    } else {
        return self();
    }
    return create(std::move(result));
}

std::optional<std::array<LineChainPtr, 2>> LineChain::split(const Line& cutLine, int i) const {
    const int n = lineCount();
    if (i <= 0 || i > n - 2) {
        Diagnostics::line("geometry: line chain split: line " + std::to_string(i) + " outside 1.." +
                          std::to_string(n - 2));
        return std::nullopt;
    }
    const Line& carrier = lines_[static_cast<std::size_t>(i)];
    if (carrier.isParallel(cutLine)) return std::nullopt;
    const Point p = carrier.intersection(cutLine);
    if ((i == 1 && p == corner(0)) || (i >= n - 2 && p == corner(n - 2))) return std::nullopt;

    std::vector<Line> first(lines_.begin(), lines_.begin() + i + 1);
    if (!(p == corner(i - 1))) first.push_back(cutLine);
    std::vector<Line> second;
    second.reserve(static_cast<std::size_t>(n - i + 1));
    // Likewise line i starts the second part when the cut goes through corner i.
    if (!(p == corner(i))) second.push_back(cutLine);
    second.insert(second.end(), lines_.begin() + i, lines_.end());

    LineChainPtr a = create(std::move(first));
    LineChainPtr b = create(std::move(second));
    // isPoint also holds for an empty chain, so a part that vanishes in normalising is refused
    // too.
    if (a->isPoint() || b->isPoint()) return std::nullopt;
    return std::array<LineChainPtr, 2>{std::move(a), std::move(b)};
}

LineChainPtr LineChain::truncate(int k, double d) const {
    const int n = lineCount();
    // Three lines are the least that carry a segment, and corner k - 2 has to exist for the step
    // below.
    if (k < 3 || k > n) {
        Diagnostics::line("geometry: line chain truncate to " + std::to_string(k) + " lines of " + std::to_string(n));
        return self();
    }
    const IntegerPoint p = floatCorner(k - 3).pointTowards(floatCorner(k - 2), d).round();
    if (Point(p) == corner(k - 3)) return removeLines(k - 1, k - 1);
    std::vector<Line> result(lines_.begin(), lines_.begin() + (k - 2));
    const Line& old = lines_[static_cast<std::size_t>(k - 2)];
    // p is rounded and may lie off the old line, so the carrier is redrawn through p and one of
    // the old defining points. It has to be the one that differs from p, as a line needs two
    // distinct points.
    const IntegerPoint q = old.a() == p ? old.b() : old.a();
    Line shortened(q, p);
    // Six eighth turns leave a right angle, so the new end line crosses the shortened segment
    // squarely at p.
    IntegerVector across = shortened.direction().turn45Degree(6).getVector();
    result.push_back(shortened);
    result.emplace_back(p, p.translateBy(across));
    return create(std::move(result));
}

LineChainPtr LineChain::removeLines(int from, int to) const {
    const int n = lineCount();
    if (from < 0 || to >= n || to < from) return self();
    // The lines on both sides of the gap become neighbours and their crossing a new corner; if
    // they are parallel, the constructor drops the later one.
    std::vector<Line> result(lines_.begin(), lines_.begin() + from);
    result.insert(result.end(), lines_.begin() + to + 1, lines_.end());
    return create(std::move(result));
}

LineChainPtr LineChain::reverse() const { return create(reversedLines(lines_)); }

LineChainPtr LineChain::rotateApprox(double angle, const RealPoint& pole) const {
    if (angle == 0.0) return self();
    std::vector<IntegerPoint> points;
    points.reserve(floatCorners_.size());
    // Corners are rotated rather than lines, so the end lines are rebuilt perpendicular to the
    // outer segments, whatever their slant was before.
    for (const RealPoint& c : floatCorners_) points.push_back(c.rotate(angle, pole).round());
    return create(std::span<const IntegerPoint>(points));
}

namespace {

template <class F>
std::vector<Line> mapped(const std::vector<Line>& lines, F&& f) {
    std::vector<Line> result;
    result.reserve(lines.size());
    for (const Line& l : lines) result.push_back(f(l));
    return result;
}

} // namespace

LineChainPtr LineChain::translateBy(const Vector& v) const {
    if (v.isZero()) return self();
    return create(mapped(lines_, [&](const Line& l) { return l.translateBy(v); }));
}

LineChainPtr LineChain::turn90Degree(int n, const Point& pole) const {
    return create(mapped(lines_, [&](const Line& l) { return l.turn90Degree(n, pole); }));
}

// Mirrored inner lines need no turning here, since the constructor checks their direction against
// the new corners.
LineChainPtr LineChain::mirrorAtXAxis(const Point& centre) const {
    return create(mapped(lines_, [&](const Line& l) { return l.mirrorAtXAxis(centre); }));
}

LineChainPtr LineChain::mirrorAtYAxis(const Point& centre) const {
    return create(mapped(lines_, [&](const Line& l) { return l.mirrorAtYAxis(centre); }));
}

} // namespace marrowick::geometry
