#include "router/routing/RatsNest.h"

#include "router/board/ComponentPin.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numeric>
#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::IntegerPoint;

double length(const AirLine& line) {
    return std::hypot(double(line.toPoint.x) - line.fromPoint.x, double(line.toPoint.y) - line.fromPoint.y);
}

double totalLength(const std::vector<AirLine>& lines) {
    double sum = 0.0;
    for (const AirLine& l : lines) sum += length(l);
    return sum;
}

std::string describe(const std::vector<AirLine>& lines) {
    std::string out;
    for (const AirLine& l : lines)
        out += std::to_string(l.net) + ": " + l.fromPoint.toString() + " - " + l.toPoint.toString() + "\n";
    return out;
}

TestBoard smallBoard(int nets = 3) { return BoardBuilder().layers(2).clearance(100).nets(nets).build(); }

// The air lines of a net, each as its two points in ascending order, sorted.
std::vector<std::pair<IntegerPoint, IntegerPoint>> pairs(const NetRatsNest& net) {
    std::vector<std::pair<IntegerPoint, IntegerPoint>> result;
    auto less = [](IntegerPoint a, IntegerPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    for (const AirLine& l : net.airLines()) {
        IntegerPoint a = l.fromPoint, b = l.toPoint;
        if (less(b, a)) std::swap(a, b);
        result.emplace_back(a, b);
    }
    std::sort(result.begin(), result.end(), [&](const auto& p, const auto& q) {
        if (p.first != q.first) return less(p.first, q.first);
        return less(p.second, q.second);
    });
    return result;
}

TEST(RatsNestTest, OpenConnectionsPerNet) {
    struct Case {
        const char* name;
        std::vector<IntegerPoint> pins;              // of net 1
        std::vector<std::pair<int, int>> connected;  // pin pairs joined by a trace
        int expected;
    };
    const std::vector<Case> cases = {
        {"no item", {}, {}, 0},
        {"one item", {{0, 0}}, {}, 0},
        {"two apart", {{0, 0}, {10000, 0}}, {}, 1},
        {"two joined", {{0, 0}, {10000, 0}}, {{0, 1}}, 0},
        {"three in a row", {{0, 0}, {10000, 0}, {30000, 0}}, {}, 2},
        {"a joined pair and one apart", {{0, 0}, {10000, 0}, {30000, 0}}, {{0, 1}}, 1},
        {"all joined in a chain", {{0, 0}, {10000, 0}, {30000, 0}}, {{0, 1}, {1, 2}}, 0},
        // Copper of one net that overlaps or touches is joined.
        {"two overlapping pads", {{5000, 5000}, {5400, 5000}}, {}, 0},
        {"two pads touching at an edge", {{5000, 5000}, {6000, 5000}}, {}, 0},
        {"two pads one unit apart", {{5000, 5000}, {6001, 5000}}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = smallBoard();
        std::vector<board::ComponentPinPtr> pins;
        for (IntegerPoint p : c.pins) pins.push_back(b.pin(p, 500, {1}));
        for (auto [i, j] : c.connected) b.trace({c.pins[i], c.pins[j]}, 0, 100, {1});
        // Net 2 has one lone pin and net 3 nothing: neither adds a line.
        b.pin({0, 50000}, 500, {2});
        const RatsNest nest(b.board());
        EXPECT_EQ(nest.netCount(), 3);
        EXPECT_EQ(nest.incompleteCountOf(1), c.expected) << describe(nest.allAirLines());
        EXPECT_EQ(nest.incompleteCount(), c.expected);
        EXPECT_EQ(nest.incompleteCountOf(2), 0);
        EXPECT_EQ(nest.incompleteCountOf(3), 0);
        EXPECT_EQ(static_cast<int>(nest.allAirLines().size()), c.expected);
    }
}

// Pins in a plane of their net are joined through it: only the pin beside
// the plane and the surface pin on the other layer are open.
TEST(RatsNestTest, PinsInAPlaneOfTheirNet) {
    TestBoard b = smallBoard();
    b.copperArea(geometry::AxisBox(0, 0, 20000, 20000), 1, {1}, false);
    for (IntegerPoint p : {IntegerPoint(2000, 2000), IntegerPoint(10000, 10000), IntegerPoint(18000, 2000)})
        b.pin(p, 500, {1}, 0, 1);
    b.pin({30000, 2000}, 500, {1}, 0, 1);
    b.pin({10000, 2000}, 500, {1}, 0, 0);
    const RatsNest nest(b.board());
    EXPECT_EQ(nest.incompleteCountOf(1), 2) << describe(nest.allAirLines());
}

TEST(RatsNestTest, PinsOnOppositeSidesAtOnePlace) {
    // Same point, no common layer: two groups, joined by a line of length 0.
    TestBoard b = smallBoard();
    b.pin({5000, 5000}, 500, {1}, 0, 0);
    b.pin({5000, 5000}, 500, {1}, 1, 1);
    const RatsNest nest(b.board());
    ASSERT_EQ(nest.incompleteCount(), 1);
    EXPECT_EQ(length(nest.allAirLines().front()), 0.0);
}

TEST(RatsNestTest, ShortestLinksBetweenGroups) {
    TestBoard b = smallBoard();
    // A joined pair on the left; a lone pin to the right, nearer to the
    // right end of the pair; one more far above.
    b.pin({0, 0}, 500, {1});
    auto near = b.pin({20000, 0}, 500, {1});
    b.trace({{0, 0}, {20000, 0}}, 0, 100, {1});
    auto lone = b.pin({26000, 1000}, 500, {1});
    b.pin({26000, 40000}, 500, {1});
    const RatsNest nest(b.board());
    const NetRatsNest* net = nest.netNest(1);
    ASSERT_NE(net, nullptr);
    using P = std::pair<IntegerPoint, IntegerPoint>;
    const std::vector<P> expected = {P({20000, 0}, {26000, 1000}), P({26000, 1000}, {26000, 40000})};
    EXPECT_EQ(pairs(*net), expected) << describe(net->airLines());
    // The lines name the items at their ends.
    const AirLine& first = net->airLines().front();
    const bool nearToLone = first.fromItem == near && first.toItem == lone;
    const bool loneToNear = first.fromItem == lone && first.toItem == near;
    EXPECT_TRUE(nearToLone || loneToNear);
}

TEST(RatsNestTest, NetNumbersOutsideTheTable) {
    TestBoard b = smallBoard(2);
    b.pin({0, 0}, 500, {1});
    b.pin({10000, 0}, 500, {1});
    RatsNest nest(b.board());
    for (int net : {0, -1, 3, 100}) {
        EXPECT_EQ(nest.incompleteCountOf(net), 0);
        EXPECT_EQ(nest.netNest(net), nullptr);
        EXPECT_EQ(nest.lengthViolationOf(net), 0.0);
        nest.recomputeNet(net, b.board());
        nest.recomputeNetFromItems(net, {}, b.board());
    }
    EXPECT_EQ(nest.incompleteCount(), 1);
}

TEST(RatsNestTest, RecomputeFollowsTheBoard) {
    TestBoard b = smallBoard();
    b.pin({0, 0}, 500, {1});
    b.pin({10000, 0}, 500, {1});
    b.pin({0, 20000}, 500, {2});
    auto other = b.pin({10000, 20000}, 500, {2});
    RatsNest nest(b.board());
    EXPECT_EQ(nest.incompleteCount(), 2);

    b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
    // Until the net is recomputed the old count stands.
    EXPECT_EQ(nest.incompleteCountOf(1), 1);
    nest.recomputeNet(1, b.board());
    EXPECT_EQ(nest.incompleteCountOf(1), 0);
    EXPECT_EQ(nest.incompleteCount(), 1);

    // From given items: net 2 without its second pin has nothing open.
    const board::ItemList items = b->connectableItemsOfNet(2);
    board::ItemList without;
    std::copy_if(items.begin(), items.end(), std::back_inserter(without),
                 [&](const board::BoardItemPtr& item) { return item != other; });
    nest.recomputeNetFromItems(2, without, b.board());
    EXPECT_EQ(nest.incompleteCountOf(2), 0);
    // A fresh rats nest agrees with one kept up to date net by net.
    nest.recomputeNet(2, b.board());
    const RatsNest fresh(b.board());
    EXPECT_EQ(pairs(*fresh.netNest(2)), pairs(*nest.netNest(2)));
    EXPECT_EQ(fresh.incompleteCount(), nest.incompleteCount());
}

TEST(RatsNestTest, LengthViolations) {
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        bool finished; // the second pin is reached by the trace
        double expected;
    };
    // The trace is 10000 long.
    const Case cases[] = {
        {"no limits", 0.0, 0.0, true, 0.0},
        {"within", 5000.0, 20000.0, true, 0.0},
        {"too long", 0.0, 8000.0, true, 2000.0},
        {"too short", 15000.0, 0.0, true, -5000.0},
        {"too short but unfinished", 15000.0, 0.0, false, 0.0},
        {"too long and unfinished", 0.0, 8000.0, false, 2000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = smallBoard(1);
        board::NetClass& netClass = *b->rules().netTable().getNet(1)->getNetClass();
        netClass.setMinTraceLength(c.minimum);
        netClass.setMaxTraceLength(c.maximum);
        b.pin({0, 0}, 500, {1});
        b.pin(c.finished ? IntegerPoint{10000, 0} : IntegerPoint{10000, 30000}, 500, {1});
        b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
        RatsNest nest(b.board());
        EXPECT_NEAR(nest.lengthViolationOf(1), c.expected, 1e-9);
        EXPECT_EQ(nest.lengthViolationCount(), c.expected != 0.0 ? 1 : 0);
        EXPECT_FALSE(nest.updateLengthViolations(b.board()));
    }
}

TEST(RatsNestTest, LengthViolationChangesAboveATenth) {
    TestBoard b = smallBoard(1);
    board::NetClass& netClass = *b->rules().netTable().getNet(1)->getNetClass();
    netClass.setMaxTraceLength(8000.0);
    b.pin({0, 0}, 500, {1});
    b.pin({10000, 0}, 500, {1});
    b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
    RatsNest nest(b.board());
    EXPECT_NEAR(nest.lengthViolationOf(1), 2000.0, 1e-9);
    netClass.setMaxTraceLength(7999.95);
    EXPECT_FALSE(nest.updateLengthViolations(b.board()));
    EXPECT_NEAR(nest.lengthViolationOf(1), 2000.05, 1e-9);
    netClass.setMaxTraceLength(7999.0);
    EXPECT_TRUE(nest.updateLengthViolations(b.board()));
    // Clearing the limits takes the violation away, and that is a change.
    netClass.setMaxTraceLength(0.0);
    EXPECT_TRUE(nest.updateLengthViolations(b.board()));
    EXPECT_EQ(nest.lengthViolationCount(), 0);
}

// Random pins of one net, some joined by traces: the air lines join every
// group once, and their total length is that of a minimum spanning tree
// found by trying every pair of items.
TEST(RatsNestTest, MinimumSpanningTreeOverRandomPins) {
    const std::uint64_t seed = 20261213;
    std::cout << "random seed " << seed << '\n';
    geometry::Random random(seed);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TestBoard b = smallBoard(1);
        const int count = 2 + static_cast<int>(random.below(60));
        std::vector<IntegerPoint> points;
        for (int i = 0; i < count; ++i) {
            // A coarse grid, so that equal distances and equal points occur.
            const int x = static_cast<int>(random.below(40)) * 2000 - 40000;
            const int y = static_cast<int>(random.below(40)) * 2000 - 40000;
            points.push_back({x, y});
            b.pin(points.back(), 300, {1});
        }
        // Group of every pin: a few pins are chained to their predecessor
        // (on layer 1, so that the traces cross nothing they should not).
        std::vector<int> group(points.size());
        std::iota(group.begin(), group.end(), 0);
        for (int i = 1; i < count; ++i) {
            if (random.below(4) != 0 || points[i] == points[i - 1]) continue;
            b.trace({points[i - 1], points[i]}, 1, 10, {1});
        }
        // The groups as the board sees them.
        const RatsNest nest(b.board());
        const board::ItemList items = b->connectableItemsOfNet(1);
        std::vector<IntegerPoint> pinPoints;
        std::vector<int> pinGroup;
        std::vector<board::ItemSet> sets;
        for (const board::BoardItemPtr& item : items) {
            const board::ItemSet set = item->connectedItems(1);
            int g = -1;
            for (std::size_t k = 0; k < sets.size() && g < 0; ++k)
                if (sets[k].count(item) != 0) g = static_cast<int>(k);
            if (g < 0) {
                g = static_cast<int>(sets.size());
                sets.push_back(set);
            }
            pinPoints.push_back(item->ratsNestPoint());
            pinGroup.push_back(g);
        }
        // Kruskal over every pair of items.
        struct Pair {
            double d;
            int a, b;
        };
        std::vector<Pair> all;
        for (std::size_t i = 0; i < pinPoints.size(); ++i)
            for (std::size_t j = i + 1; j < pinPoints.size(); ++j)
                all.push_back({std::hypot(double(pinPoints[i].x) - pinPoints[j].x, double(pinPoints[i].y) - pinPoints[j].y),
                               pinGroup[i], pinGroup[j]});
        std::stable_sort(all.begin(), all.end(), [](const Pair& p, const Pair& q) { return p.d < q.d; });
        std::vector<int> parent(sets.size());
        std::iota(parent.begin(), parent.end(), 0);
        auto find = [&](int g) {
            while (parent[g] != g) g = parent[g];
            return g;
        };
        double expectedLength = 0.0;
        int expectedLines = 0;
        for (const Pair& p : all) {
            const int ga = find(p.a), gb = find(p.b);
            if (ga == gb) continue;
            parent[gb] = ga;
            expectedLength += p.d;
            ++expectedLines;
        }
        const std::vector<AirLine> lines = nest.allAirLines();
        EXPECT_EQ(static_cast<int>(lines.size()), expectedLines) << describe(lines);
        EXPECT_NEAR(totalLength(lines), expectedLength, 1e-6 * (1.0 + expectedLength));
        // The same board gives the same lines.
        const RatsNest again(b.board());
        EXPECT_EQ(describe(again.allAirLines()), describe(lines));
    }
}

} // namespace
} // namespace marrowick::routing
