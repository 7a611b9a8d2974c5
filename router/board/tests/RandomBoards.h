/*
 * Builds a pseudo-random board from a seed and a layout, and supplies the random points and steps
 * that tests also use for their own operations. Pins go in first, then vias, then traces, so later
 * items must fit round those already kept. An item that does not fit is dropped without a retry,
 * which makes the layout's counts upper limits. All draws share one generator, so adding or
 * reordering a draw shifts the items after it.
 */
#pragma once

#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/Random.h"

#include <array>
#include <cstdint>
#include <vector>

// Header only, so that the benchmarks can build the same boards.
namespace marrowick::board::testing {

// A dense board without clearance breaches: octilinear traces of half width
// 100 on every layer, through vias and single-layer pins, all of nets 2..n
// (net 1 is left for the operations under test), clearance 100.
struct RandomBoardLayout {
    int layers = 2;
    int size = 40000; // the board box is -size..size
    int traces = 60;
    int vias = 25;
    int pins = 15;
    int nets = 8;
    AngleRule rule = AngleRule::DIAGONAL_45;
};

inline geometry::IntegerPoint randomGridPoint(geometry::Random& random, int extent, int grid = 100) {
    // With extent 14000 and grid 100 there are 280 cells, giving coordinates from -14000 to 13900;
    // the upper extent itself is not drawn. The extent must cover at least one cell.
    const auto cells = static_cast<std::uint64_t>(2 * extent / grid);
    return {static_cast<std::int32_t>(random.below(cells)) * grid - extent,
            static_cast<std::int32_t>(random.below(cells)) * grid - extent};
}

// One of the eight compass steps (four under the 90-degree rule) of a length
// in [minLength, maxLength), in multiples of 100.
inline geometry::IntegerVector randomStep(geometry::Random& random, AngleRule rule, int minLength, int maxLength) {
    static constexpr std::array<std::array<int, 2>, 8> directions{
        {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    // Doubling a draw of 0..3 picks the even entries 0, 2, 4 and 6, which are the axis directions,
    // so the table's order matters.
    const std::size_t d = rule == AngleRule::ORTHOGONAL_90 ? 2 * random.below(4) : random.below(8);
    // For 1000 and 8000 the largest draw is 7999, cut to 7900. The length applies per axis, so a
    // diagonal step is longer by the square root of two.
    const int length = (minLength + static_cast<int>(random.below(static_cast<std::uint64_t>(maxLength - minLength)))) /
                       100 * 100;
    return {directions[d][0] * length, directions[d][1] * length};
}

inline TestBoard randomBoard(std::uint64_t seed, const RandomBoardLayout& layout = {}) {
    // The box reaches 5000 past size on each side, leaving a margin round the drawn points.
    TestBoard b = BoardBuilder()
                      .layers(layout.layers)
                      .clearance(100)
                      .nets(layout.nets)
                      .angleRule(layout.rule)
                      .box(geometry::AxisBox(-layout.size - 5000, -layout.size - 5000, layout.size + 5000, layout.size + 5000))
                      .build();
    geometry::Random random(seed);
    // With 8 nets this draws 0..6 and gives 2..8. The layout needs at least two nets.
    auto net = [&] { return 2 + static_cast<int>(random.below(static_cast<std::uint64_t>(layout.nets - 1))); };
    // Pins and vias are inserted first and then tested; taking out only the newcomer leaves the
    // earlier items as they were.
    auto dropIfBreached = [&](const BoardItemPtr& item) {
        if (item && item->violationCount() > 0) b->removeItem(item);
    };
    for (int i = 0; i < layout.pins; ++i) {
        const geometry::IntegerPoint centre = randomGridPoint(random, layout.size);
        const int layer = static_cast<int>(random.below(static_cast<std::uint64_t>(layout.layers)));
        dropIfBreached(b.pin(centre, 200, {net()}, layer, layer));
    }
    for (int i = 0; i < layout.vias; ++i) dropIfBreached(b.via(randomGridPoint(random, layout.size), 250, {net()}));
    for (int i = 0; i < layout.traces; ++i) {
        std::vector<geometry::IntegerPoint> corners{randomGridPoint(random, layout.size)};
        const int segments = 1 + static_cast<int>(random.below(3));
        for (int s = 0; s < segments; ++s)
            corners.push_back(corners.back().translateBy(randomStep(random, layout.rule, 2000, 15000)));
        const int layer = static_cast<int>(random.below(static_cast<std::uint64_t>(layout.layers)));
        const auto polyline = geometry::LineChain::create(std::span<const geometry::IntegerPoint>(corners));
        // Drawn before the placement test, so a rejected trace uses up its net draw too and later
        // traces do not depend on the outcome.
        const int n = net();
        const std::vector<int> nets{n};
        if (polyline->isEmpty() || !b->canPlaceTrace(polyline, layer, 100, nets, 1)) continue;
        b->createPathTrace(polyline, layer, 100, nets, 1, LockLevel::NOT_LOCKED);
    }
    return b;
}

} // namespace marrowick::board::testing
