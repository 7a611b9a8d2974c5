/*
 * Grows all cells reachable from one free point among scattered keepouts and checks properties
 * that must hold for any such board, under each angle rule. A seed fixes the keepouts; grow builds
 * a fresh board and CellBook from them, completes cells until none is pending, checks each cell
 * and its portals, and then tests a grid of points for coverage. It returns the cells as text, so
 * that two runs with one seed can be compared.
 */
#include "router/routing/CellPortal.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/CellBook.h"
#include "router/routing/tests/ObstacleField.h"
#include "router/board/AngleRule.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using geometry::AxisBox;
using geometry::IntegerPoint;


// Half the side of the square tested: coordinates run from -20000 to 20000.
constexpr std::int32_t HALF = 20000;

// One completed cell as plain text (layer and corners), for comparing runs.
std::string describe(const MaximalCell& cell) {
    std::string text = std::to_string(cell.layer());
    for (const geometry::Point& p : cell.shape()->corners()) text += " " + p.toString();
    return text;
}

// The cells stay in the order of the host's list, so comparing two runs compares that order too.
struct Growth {
    std::vector<std::string> cells;
    std::vector<AxisBox> obstacles;
};

class CellGrowthProperty : public ::testing::TestWithParam<AngleRule> {
protected:
    // Grows every cell reachable from a free start point and checks the
    // cells on the way.
    Growth grow(std::uint64_t seed) {
        Growth result;
        result.obstacles = testing::scatterBoxes(seed, 40, HALF, 300, 4000, 200);
        board::testing::TestBoard b = testing::boardWithKeepouts(GetParam(), HALF, result.obstacles);
        CellBook host(b.board(), 1);
        host.setNet(1);
        const IntegerPoint start = freePoint(result.obstacles);
        host.growingCellContaining(geometry::ConvexPolygonShape::fromPoint(start), 0);
        host.completeAll(5000);
        // Growth must have run dry: cells still pending would leave gaps that the coverage check
        // then reports as well.
        EXPECT_TRUE(host.pending().empty()) << "seed " << seed;

        for (MaximalCell* cell : host.completed()) {
            EXPECT_EQ(cell->shape()->dimension(), 2) << "seed " << seed;
            EXPECT_TRUE(cell->validate(host)) << "seed " << seed;
            for (CellPortal* portal : cell->portals()) {
                RouteCell* other = portal->otherCell(*cell);
                // Recorded as a failure and skipped, because the other cell is dereferenced next.
                if (!other) {
                    ADD_FAILURE() << "portal without other cell, seed " << seed;
                    continue;
                }
                // A portal must be listed by both of its cells; one known to a single side could
                // be passed in one direction only.
                const auto& back = other->portals();
                EXPECT_NE(std::find(back.begin(), back.end(), portal), back.end()) << "seed " << seed;
            }
            result.cells.push_back(describe(*cell));
        }
        checkCoverage(host, result.obstacles, seed);
        return result;
    }

    static IntegerPoint freePoint(const std::vector<AxisBox>& obstacles) {
        // Walks along y = x / 3 from (-19500, -6500) in steps of 97. The loop has no end of its
        // own and relies on the keepouts leaving some point of that line free. The same keepouts
        // give the same start, which the repeatability test needs.
        for (std::int32_t x = -HALF + 500;; x += 97) {
            const IntegerPoint p(x, x / 3);
            if (std::none_of(obstacles.begin(), obstacles.end(), [&](const AxisBox& o) { return p.isInside(o); }))
                return p;
        }
    }

    // Every free point of a grid lies in a completed cell: the free space
    // between the keepouts is connected, so all of it is reached.
    static void checkCoverage(CellBook& host, const std::vector<AxisBox>& obstacles, std::uint64_t seed) {
        int missing = 0;
        // Takes 80 values each way, -19750 to 19750, so 6400 points less those inside keepouts.
        for (std::int32_t x = -HALF + 250; x < HALF; x += 500) {
            for (std::int32_t y = -HALF + 250; y < HALF; y += 500) {
                const IntegerPoint p(x, y);
                if (std::any_of(obstacles.begin(), obstacles.end(), [&](const AxisBox& o) { return p.isInside(o); }))
                    continue;
                const bool covered = std::any_of(host.completed().begin(), host.completed().end(),
                                                 [&](const MaximalCell* c) { return c->shape()->contains(p); });
                // The count goes up only for uncovered points, as the second operand is not
                // evaluated otherwise. The first three are named; the total is reported after the
                // loops.
                if (!covered && ++missing <= 3) ADD_FAILURE() << "seed " << seed << ": " << p.toString() << " not covered";
            }
        }
        EXPECT_EQ(missing, 0) << "seed " << seed;
    }
};

TEST_P(CellGrowthProperty, CellsCoverTheFreeSpaceWithoutTouchingObstacles) {
    for (std::uint64_t seed : {1u, 2u, 3u}) grow(seed);
}

TEST_P(CellGrowthProperty, GrowthIsTheSameOnEveryRun) {
    const Growth first = grow(7);
    const Growth second = grow(7);
    EXPECT_EQ(first.cells, second.cells);
    // Two empty runs would also be equal, so the comparison counts only if cells were grown.
    EXPECT_FALSE(first.cells.empty());
}

INSTANTIATE_TEST_SUITE_P(Rules, CellGrowthProperty,
                         ::testing::Values(AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE),
                         [](const auto& info) { return std::string(board::name(info.param)); });

} // namespace
} // namespace marrowick::routing
