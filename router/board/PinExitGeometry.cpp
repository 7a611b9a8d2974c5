/*
 * Supplies the geometry for leading a trace out of a pin: where a chain crosses the border of a
 * convex shape, where rays from a centre meet that border, and which of those exits suits the
 * trace best. A caller takes a crossing as the target, builds candidates from the allowed
 * directions and lets chooseCandidate pick one. Nothing is stored between calls, and lines and
 * borders are passed around as indices into the given chain and shape.
 */
#include "router/board/PinExitGeometry.h"

#include "router/geometry/Line.h"
#include "router/geometry/LinePiece.h"

#include <cmath>

namespace marrowick::board {

std::vector<BorderCrossing> PinExitGeometry::borderCrossings(const geometry::LineChain& chain,
                                                             const geometry::ConvexPolygonShape& shape) {
    std::vector<BorderCrossing> result;
    // The first and last lines carry no segment. Crossings therefore come out in chain order, and
    // the last entry belongs to the last segment that meets the border.
    for (int line = 1; line + 1 < chain.lineCount(); ++line) {
        const std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromPolyline(chain, line);
        if (!piece) continue;
        for (int border : piece->borderIntersections(shape)) {
            const BorderCrossing crossing{line, border};
            // Drops only a repeat directly after its equal; the same pair further on would stay.
            if (result.empty() || !(result.back() == crossing)) result.push_back(crossing);
        }
    }
    return result;
}

std::optional<ExitOnBorder> PinExitGeometry::exitOnBorder(const geometry::ConvexPolygonShape& shape,
                                                          geometry::IntegerPoint centre,
                                                          const geometry::Direction& direction) {
    const int border = shape.borderLineInDirection(centre, direction);
    if (border < 0) return std::nullopt;
    const geometry::Line ray(centre, direction);
    return ExitOnBorder{border, ray.intersectionApprox(shape.borderLine(border))};
}

std::vector<ExitCandidate> PinExitGeometry::exitCandidates(const geometry::ConvexPolygonShape& shape,
                                                           geometry::IntegerPoint centre,
                                                           std::span<const geometry::Direction> directions) {
    std::vector<ExitCandidate> result;
    // A direction without a border line is skipped, so the result can be shorter than the input.
    // Each candidate therefore carries its own direction.
    for (const geometry::Direction& direction : directions)
        if (const std::optional<ExitOnBorder> exit = exitOnBorder(shape, centre, direction))
            result.push_back({direction, exit->borderIndex, exit->point});
    return result;
}

std::optional<ExitCandidate> PinExitGeometry::chooseCandidate(const std::vector<ExitCandidate>& candidates,
                                                              const geometry::RealPoint& target,
                                                              const geometry::LineChain& polyline) {
    std::vector<geometry::RealPoint> points;
    points.reserve(candidates.size());
    // Points keep the order of the candidates, so the index from chooseExit fits both lists.
    for (const ExitCandidate& candidate : candidates) points.push_back(candidate.point);
    const int chosen = chooseExit(points, target, polyline);
    if (chosen < 0) return std::nullopt;
    return candidates[static_cast<std::size_t>(chosen)];
}

// Returns the index of the exit nearest to the target, or -1 for an empty list. Distances are
// squared, and so is the tolerance of 1.0 within which two exits count as equally near.
int PinExitGeometry::chooseExit(std::span<const geometry::RealPoint> exitPoints, const geometry::RealPoint& target,
                                const geometry::LineChain& polyline) {
    if (exitPoints.empty()) return -1;
    std::size_t best = 0;
    for (std::size_t k = 1; k < exitPoints.size(); ++k) {
        const double candidate = exitPoints[k].distanceSquare(target);
        const double current = exitPoints[best].distanceSquare(target);
        if (candidate < current - 1.0) {
            best = k;
        } else if (std::abs(candidate - current) <= 1.0) {
            // A tie goes to the exit nearer to the first corner after the start that tells them
            // apart. For exits (10, 0) and (0, 10) with target (0, 0), a corner at (5, 20) gives
            // 425 and 125, so the second wins. If no corner decides, the earlier exit stays.
            for (int corner = 1; corner < polyline.cornerCount(); ++corner) {
                const geometry::RealPoint p = polyline.floatCorner(corner);
                const double a = exitPoints[k].distanceSquare(p);
                const double b = exitPoints[best].distanceSquare(p);
                if (std::abs(a - b) > 1.0) {
                    if (a < b) best = k;
                    break;
                }
            }
        }
    }
    return static_cast<int>(best);
}

} // namespace marrowick::board
