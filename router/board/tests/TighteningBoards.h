#pragma once

#include "router/board/AngleRule.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/Random.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Header only, so that the benchmarks build the same boards.
namespace marrowick::board::testing {

// A board of loose traces for the tighteners: zigzag traces of the board's
// angle rule, some continued by a second trace at a sharp joint or ending on
// a via of their net, among vias of other nets and keepouts. Nothing on it
// breaches a clearance.
struct TighteningBoardLayout {
    int layers = 2;
    int size = 20000; // the items lie in -size .. size
    int traces = 40;
    int obstacles = 20;
    int nets = 6;
    int halfWidth = 50;
    int clearance = 50;
    AngleRule rule = AngleRule::DIAGONAL_45;
};

// A step of the rule's directions, 300 .. 3000 long (any direction under
// ANY_ANGLE).
inline geometry::IntegerVector tighteningStep(geometry::Random& random, AngleRule rule) {
    static constexpr std::array<std::array<int, 2>, 8> directions{
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    const int length = 300 + static_cast<int>(random.below(2700));
    if (rule == AngleRule::ANY_ANGLE) {
        const double angle = random.nextDouble() * 6.283185307179586;
        return {static_cast<std::int32_t>(std::lround(length * std::cos(angle))),
                static_cast<std::int32_t>(std::lround(length * std::sin(angle)))};
    }
    const std::size_t d = rule == AngleRule::ORTHOGONAL_90 ? 2 * random.below(4) : random.below(8);
    return {directions[d][0] * length, directions[d][1] * length};
}

inline geometry::IntegerPoint tighteningPoint(geometry::Random& random, int size) {
    return {static_cast<std::int32_t>(random.below(2 * static_cast<std::uint64_t>(size))) - size,
            static_cast<std::int32_t>(random.below(2 * static_cast<std::uint64_t>(size))) - size};
}

// Two segments that are not neighbours come within the distance.
inline bool crossesItself(const geometry::LineChain& polyline, int distance) {
    for (int i = 0; i < polyline.segmentCount(); ++i)
        for (int j = i + 2; j < polyline.segmentCount(); ++j)
            if (polyline.offsetShape(distance, i)->overlaps(*polyline.offsetShape(distance, j))) return true;
    return false;
}

// Items of the trace's net overlap it other than where they touch its ends,
// so that the board would split or join it.
inline bool overlapsOwnNetApartFromContacts(const PathTrace& trace) {
    const ItemSet contacts = trace.normalContacts();
    for (const BoardItemPtr& item : trace.overlappingNetItems())
        if (!contacts.contains(item)) return true;
    return false;
}

// A segment of the polyline lies on the line of a segment of a trace of the
// net that it touches: the board joins or splits such traces, so the
// generated boards have none.
inline bool touchesCollinearNetSegment(const RouterBoard& board, const geometry::LineChain& polyline, int layer,
                                       int net) {
    for (const BoardItemPtr& item : board.itemsOfNet(net)) {
        if (!item->isTrace() || item->firstLayer() != layer) continue;
        const geometry::LineChain& other = *static_cast<const PathTrace&>(*item).getPolyline();
        for (int k = 0; k < polyline.segmentCount(); ++k) {
            const geometry::Line& carrier = polyline.line(k + 1);
            for (int j = 0; j < other.segmentCount(); ++j) {
                if (carrier.sideOf(other.corner(j)) != geometry::LineSide::ON_LINE ||
                    carrier.sideOf(other.corner(j + 1)) != geometry::LineSide::ON_LINE)
                    continue;
                if (other.boundingBox(j, j + 1).overlaps(polyline.boundingBox(k, k + 1))) return true;
            }
        }
    }
    return false;
}

// The polyline meets a trace of the net anywhere but at its start: the
// board would split both there (and drop the loop they then close).
inline bool meetsNetTraceApartFromStart(const RouterBoard& board, const geometry::LineChain& polyline, int layer,
                                        int net) {
    const geometry::Point start = polyline.firstCorner();
    for (const BoardItemPtr& item : board.itemsOfNet(net)) {
        if (!item->isTrace() || item->firstLayer() != layer) continue;
        const geometry::LineChain& other = *static_cast<const PathTrace&>(*item).getPolyline();
        for (int k = 0; k < polyline.segmentCount(); ++k) {
            const std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromPolyline(polyline, k + 1);
            if (!piece) continue;
            for (int j = 0; j < other.segmentCount(); ++j) {
                const std::optional<geometry::LinePiece> otherPiece = geometry::LinePiece::fromPolyline(other, j + 1);
                if (!otherPiece) continue;
                for (const geometry::Line& cut : piece->intersection(*otherPiece))
                    if (polyline.line(k + 1).intersection(cut) != start) return true;
            }
        }
    }
    return false;
}

inline TestBoard tighteningBoard(std::uint64_t seed, const TighteningBoardLayout& layout = {}) {
    TestBoard b = BoardBuilder()
                      .layers(layout.layers)
                      .clearance(layout.clearance)
                      .nets(layout.nets)
                      .angleRule(layout.rule)
                      .box(geometry::AxisBox(-layout.size - 10000, -layout.size - 10000, layout.size + 10000,
                                             layout.size + 10000))
                      .build();
    geometry::Random random(seed);
    RouterBoard& board = b.board();
    auto randomNet = [&] { return 1 + static_cast<int>(random.below(static_cast<std::uint64_t>(layout.nets))); };
    auto randomLayer = [&] { return static_cast<int>(random.below(static_cast<std::uint64_t>(layout.layers))); };
    auto placeable = [&](const BoardItemPtr& item) {
        if (item && item->violationCount() > 0) {
            board.removeItem(item);
            return false;
        }
        return item != nullptr;
    };
    // Free ends of placed traces: where a second trace may continue one.
    std::vector<std::pair<PathTracePtr, bool>> ends;
    for (int t = 0; t < layout.traces; ++t) {
        int net = randomNet();
        int layer = randomLayer();
        geometry::IntegerPoint start = tighteningPoint(random, layout.size);
        // The last corner before the start when this trace continues another:
        // the joint must not turn back sharply either.
        std::optional<geometry::IntegerPoint> before;
        if (!ends.empty() && random.below(3) == 0) {
            const auto& [other, atStart] = ends[random.below(ends.size())];
            if (other->isOnBoard() && other->firstCorner().isInteger() && other->lastCorner().isInteger()) {
                net = other->getNet(0);
                layer = other->getLayer();
                start = *(atStart ? other->firstCorner() : other->lastCorner()).asInteger();
                const geometry::LineChain& line = *other->getPolyline();
                const geometry::Point next = atStart ? line.corner(1) : line.corner(line.cornerCount() - 2);
                if (next.isInteger()) before = *next.asInteger();
            }
        }
        std::vector<geometry::IntegerPoint> corners{start};
        const int segments = 2 + static_cast<int>(random.below(6));
        for (int s = 0; s < segments; ++s) {
            const geometry::IntegerVector step = tighteningStep(random, layout.rule);
            // No turn back by more than 135 degrees: the board would see a
            // spike, not a detour.
            if (corners.size() >= 2 || before) {
                const geometry::IntegerPoint previous = corners.size() >= 2 ? corners[corners.size() - 2] : *before;
                const geometry::IntegerVector last = corners.back().difference(previous);
                if (last.cosAngle(geometry::Vector(step)) < -0.75) continue;
            }
            corners.push_back(corners.back().translateBy(step));
        }
        const auto polyline = geometry::LineChain::create(std::span<const geometry::IntegerPoint>(corners));
        if (polyline->isEmpty()) continue;
        const std::vector<int> nets{net};
        if (crossesItself(*polyline, layout.halfWidth + layout.clearance)) continue;
        if (touchesCollinearNetSegment(board, *polyline, layer, net)) continue;
        if (meetsNetTraceApartFromStart(board, *polyline, layer, net)) continue;
        if (!board.canPlaceTrace(polyline, layer, layout.halfWidth, nets, 1)) continue;
        PathTracePtr trace = board.createPathTrace(polyline, layer, layout.halfWidth, nets, 1, LockLevel::NOT_LOCKED);
        if (!placeable(trace)) continue;
        if (overlapsOwnNetApartFromContacts(*trace)) {
            board.removeItem(trace);
            continue;
        }
        ends.emplace_back(trace, true);
        ends.emplace_back(trace, false);
        if (random.below(4) == 0 && trace->lastCorner().isInteger())
            placeable(b.via(*trace->lastCorner().asInteger(), layout.halfWidth * 3, nets));
    }
    for (int o = 0; o < layout.obstacles; ++o) {
        const geometry::IntegerPoint at = tighteningPoint(random, layout.size);
        if (random.below(2) == 0) {
            placeable(b.via(at, layout.halfWidth * 3, {randomNet()}));
        } else {
            const int w = 200 + static_cast<int>(random.below(1500));
            const int h = 200 + static_cast<int>(random.below(1500));
            placeable(b.keepout(geometry::AxisBox(at.x, at.y, at.x + w, at.y + h), randomLayer()));
        }
    }
    return b;
}

// The length of every net's traces, by net.
inline std::map<int, double> traceLengthsByNet(const RouterBoard& board) {
    std::map<int, double> result;
    for (const std::shared_ptr<Trace>& trace : board.allTraces())
        if (trace->netCount() > 0) result[trace->getNet(0)] += trace->length();
    return result;
}

} // namespace marrowick::board::testing
