/*
 * Finds the line along which a trace may cross between two cells and divides it into sections,
 * each with its own search state. sectionLines drives this: it asks passage() for the undivided
 * line, which is kept until either cell's shape version changes, then sizes the section states and
 * cuts the line to match. The states start out empty, so sections have to be made before
 * sectionState can hand one out.
 */
#include "router/routing/CellPortal.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/Line.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace marrowick::routing {

using geometry::RealLine;
using geometry::RealPoint;

namespace {

int dimensionOfIntersection(const RouteCell& a, const RouteCell& b) {
    if (!a.shape() || !b.shape()) return -1;
    return a.shape()->intersection(*b.shape())->dimension();
}

// The segment of a shape without area: its first corner to the corner
// farthest from it.
std::optional<RealLine> extremeSegment(const geometry::ConvexPolygonShape& shape) {
    std::vector<RealPoint> corners = shape.floatCorners();
    if (corners.empty()) return std::nullopt;
    const RealPoint& a = corners.front();
    RealPoint b = a;
    // Starting at zero with a strict comparison leaves b at the first corner when all corners
    // coincide, which gives a segment of zero length rather than none.
    double best = 0.0;
    for (const RealPoint& c : corners) {
        double d = a.distanceSquare(c);
        if (d > best) {
            best = d;
            b = c;
        }
    }
    return RealLine(a, b);
}

bool hasBorderLine(const geometry::ConvexPolygonShape& shape, const geometry::Line& line) {
    for (int i = 0; i < shape.borderLineCount(); ++i) {
        if (geometry::Line::sameLine(shape.borderLine(i), line)) return true;
    }
    return false;
}

} // namespace

// The dimension is measured once, here. It is not measured again when a cell changes its shape,
// although passage() does follow such changes.
CellPortal::CellPortal(RouteCell& cellA, RouteCell& cellB)
    : Portal(PortalKind::CELL_PORTAL), cellA_(&cellA), cellB_(&cellB),
      dimension_(dimensionOfIntersection(cellA, cellB)) {}

CellPortal::CellPortal(RouteCell& cellA, RouteCell& cellB, int dimension)
    : Portal(PortalKind::CELL_PORTAL), cellA_(&cellA), cellB_(&cellB), dimension_(dimension) {}

void CellPortal::ensureSections(int n) {
    if (n < 0) n = 0;
    // An unchanged count keeps the states, so asking for the section lines again does not wipe a
    // running search. A different count discards them all, and references from sectionState with
    // them.
    if (static_cast<int>(sectionStates_.size()) == n) return;
    sectionStates_.assign(static_cast<std::size_t>(n), SectionSearchState{});
}

SectionSearchState& CellPortal::sectionState(int section) {
    if (section < 0 || section >= sectionCount())
        throw std::out_of_range("cell portal section " + std::to_string(section));
    return sectionStates_[static_cast<std::size_t>(section)];
}

geometry::ConvexPolygonShapePtr CellPortal::shape() const { return cellA_->shape()->intersection(*cellB_->shape()); }

RouteCell* CellPortal::otherCell(const RouteCell& cell) const {
    if (&cell == cellA_) return cellB_;
    if (&cell == cellB_) return cellA_;
    return nullptr;
}

RouteCell* CellPortal::otherFixedCell(const RouteCell& cell) const {
    RouteCell* other = otherCell(cell);
    return other && other->isFixedShape() ? other : nullptr;
}

void CellPortal::resetSearchStates() {
    for (SectionSearchState& s : sectionStates_) s.reset();
}

std::optional<RealLine> CellPortal::commonBorder() const {
    bool lacking = false;
    std::optional<RealLine> border = commonBorderOf(*shape(), lacking);
    if (lacking) geometry::Diagnostics::line("CellPortal.commonBorder: the two cells share no border piece");
    return border;
}

std::optional<RealLine> CellPortal::commonBorderOf(const geometry::ConvexPolygonShape& overlap, bool& lacking) const {
    lacking = false;
    const int dim = overlap.dimension();
    if (dim == 1) return extremeSegment(overlap);
    if (dim == 2) {
        // The passage from one cell into the other runs along a border of the
        // overlap that only one of them has.
        const geometry::ConvexPolygonShape& a = *cellA_->shape();
        const geometry::ConvexPolygonShape& b = *cellB_->shape();
        std::optional<RealLine> best;
        double bestLength = 0.0;
        const int n = overlap.borderLineCount();
        for (int i = 0; i < n; ++i) {
            geometry::Line line = overlap.borderLine(i);
            const bool onA = hasBorderLine(a, line);
            const bool onB = hasBorderLine(b, line);
            // A border on both cells runs alongside the crossing, not across it. With boxes x
            // 0..10 and x 5..20, both y 0..10, the overlap is x 5..10: its top and bottom lie on
            // both cells, while x=5 lies only on the second and x=10 only on the first. Those two
            // tie at length 10, and the first one met is kept.
            if (onA == onB) continue;
            RealLine piece(overlap.floatCorner(i), overlap.floatCorner(overlap.nextIndex(i)));
            double length = piece.a.distanceSquare(piece.b);
            if (length > bestLength) {
                bestLength = length;
                best = piece;
            }
        }
        if (best) return best;
    }
    // Reached by two cells of equal shape, where each border lies on both, and by overlaps of
    // dimension other than 1 or 2.
    lacking = true;
    return std::nullopt;
}

const RealLine* CellPortal::passage() {
    if (!passageKnown_ || passageVersionA_ != cellA_->shapeVersion() || passageVersionB_ != cellB_->shapeVersion()) {
        std::optional<RealLine> found;
        passageLacksBorder_ = false;
        geometry::ConvexPolygonShapePtr s = shape();
        if (s && !s->isEmpty()) {
            if (dimension_ == 1) {
                found = extremeSegment(*s);
            } else if (dimension_ == 2 && cellA_->isMaximal() && cellB_->isMaximal()) {
                found = commonBorderOf(*s, passageLacksBorder_);
            } else {
                // A passage of a single point. Its length of zero makes sectionLines count exactly
                // one section.
                RealPoint c = s->centreOfGravity();
                found = RealLine(c, c);
            }
        }
        hasPassage_ = found.has_value();
        if (found) passage_ = *found;
        passageVersionA_ = cellA_->shapeVersion();
        passageVersionB_ = cellB_->shapeVersion();
        passageKnown_ = true;
    }
    // The flag is kept with the passage, so the line is reported on each call, not just when the
    // passage is worked out.
    if (passageLacksBorder_)
        geometry::Diagnostics::line("CellPortal.commonBorder: the two cells share no border piece");
    // Points into this portal: the next recalculation overwrites what the caller sees.
    return hasPassage_ ? &passage_ : nullptr;
}

std::vector<RealLine> CellPortal::sectionLines(double halfWidth) {
    std::vector<RealLine> result;
    sectionLines(halfWidth, result);
    return result;
}

void CellPortal::sectionLines(double halfWidth, std::vector<RealLine>& result) {
    result.clear();
    const double w = halfWidth + 2.0;
    const RealLine* passage = this->passage();
    if (!passage) return;
    // An overlap's border piece must leave room for the trace.
    if (dimension_ == 2 && cellA_->isMaximal() && cellB_->isMaximal() &&
        passage->a.distanceSquare(passage->b) < 4.0 * w * w)
        return;

    const double length = passage->a.distance(passage->b);
    // Counted on the full length, before shortening, so that no section spans 10 w or more. For
    // half width 98, w is 100; a passage of 2500 gives 2 + 1 = 3 sections.
    const int n = static_cast<int>(length / (10.0 * w)) + 1;
    ensureSections(n);
    RealLine line = passage->shorten(w);
    if (n == 1) {
        result.push_back(line);
        return;
    }
    const double dx = (line.b.x - line.a.x) / n, dy = (line.b.y - line.a.y) / n;
    RealPoint start = line.a;
    for (int i = 1; i <= n; ++i) {
        // The last section ends exactly on line.b, free of rounding from dx and dy, and each one
        // starts where the previous ended, so no gaps arise.
        RealPoint end = i == n ? line.b : RealPoint{line.a.x + dx * i, line.a.y + dy * i};
        result.emplace_back(start, end);
        start = end;
    }
}

} // namespace marrowick::routing
