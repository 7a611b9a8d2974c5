/*
 * Generates the boards the benchmarks run on, drawing random layouts from a fixed seed. ofSize
 * keeps one board per count for the life of the process and hands out a mutable reference, so
 * edits that a benchmark doesn't take back are seen by the next one of that size. make builds a
 * new chain at each call.
 */
#include "GeneratedBoard.h"

#include "router/geometry/Random.h"

#include <cmath>
#include <map>

namespace bench {

using marrowick::board::testing::BoardBuilder;
using marrowick::board::testing::TestBoard;
using marrowick::geometry::AxisBox;
using marrowick::geometry::IntegerPoint;

namespace {

// Grid pitch. Traces reach at most 1600 into a cell, 1650 with their half width, and the next
// cell's start at 2150, so neighbouring cells stay clear of each other.
constexpr int CELL = 2000;
constexpr int NETS = 1000;

GeneratedBoard generate(int count) {
    const int cells = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int extent = cells * CELL;
    GeneratedBoard result{BoardBuilder()
                              .layers(4)
                              .nets(NETS)
                              .clearance(100)
                              .box(AxisBox(-CELL, -CELL, extent + CELL, extent + CELL))
                              .build(),
                          {},
                          {},
                          extent};
    TestBoard& b = result.board;
    marrowick::geometry::Random random(7);
    auto net = [&] { return 1 + static_cast<int>(random.below(NETS)); };
    int placed = 0;
    // A cell yields 1.3 items on average, so count is reached before the grid is full: 10000 items
    // fill about 77 of 100 rows, and the rest stay empty.
    for (int cy = 0; cy < cells && placed < count; ++cy) {
        for (int cx = 0; cx < cells && placed < count; ++cx) {
            const int x = cx * CELL + 200;
            const int y = cy * CELL + 200;
            const auto kind = random.below(20);
            if (kind < 12) {
                // A trace of one to three octilinear segments inside the cell.
                std::vector<IntegerPoint> corners{{x, y}, {x + 800, y}};
                // Remainder 0 leaves one segment, 1 gives two and 2 gives three, each for four of
                // the twelve trace kinds.
                if (kind % 3 > 0) corners.emplace_back(x + 1200, y + 400);
                if (kind % 3 > 1) corners.emplace_back(x + 1200, y + 1400);
                result.traces.push_back(b.trace(corners, static_cast<int>(random.below(4)), 50, {net()}));
                ++placed;
            } else if (kind < 18) {
                result.vias.push_back(b.via({x + 700, y + 700}, 150, {net()}));
                ++placed;
            } else {
                // Two pins share this net, which leaves them a connection to be routed.
                const int n = net();
                b.component({x + 200, y + 200}, {{{0, 0}, 100, 0, 0, {n}},
                                                 {{600, 0}, 100, 0, 0, {n}},
                                                 {{0, 600}, 100, 0, 0, {net()}},
                                                 {{600, 600}, 100, 0, 0, {net()}}});
                // Counts the pins, so the total may pass count by up to three.
                placed += 4;
            }
        }
    }
    return result;
}

} // namespace

GeneratedBoard& GeneratedBoard::ofSize(int count) {
    static std::map<int, std::unique_ptr<GeneratedBoard>> boards;
    auto& slot = boards[count];
    if (!slot) slot = std::make_unique<GeneratedBoard>(generate(count));
    return *slot;
}

ChainBoard ChainBoard::make(int length) {
    ChainBoard chain{BoardBuilder().box(AxisBox(-10000, -10000, length * 1000 + 10000, 10000)).build(), nullptr};
    for (int i = 0; i < length; ++i) {
        auto trace = chain.board.trace({{i * 1000, 0}, {(i + 1) * 1000, 0}}, i % 2, 50, {1});
        // Stays null if length is zero or less.
        if (!chain.first) chain.first = trace;
        chain.board.via({(i + 1) * 1000, 0}, 100, {1});
    }
    return chain;
}

} // namespace bench
