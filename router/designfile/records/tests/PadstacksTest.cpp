/*
 * Checks the padstack list and the single padstack: numbering, lookup, layer ranges, ordering by
 * name and the directions in which a trace may leave a pad. The shapes come from span, which fills
 * one array slot per layer and leaves null where there is no pad, and a padstack derives its first
 * and last layer from those slots. Lookups out of range answer with null, and the tests open a
 * DiagnosticsCapture just before them to count the reports.
 */
#include "router/designfile/records/Padstacks.h"

#include "RecordFixtures.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/OctagonBox.h"

#include <gtest/gtest.h>

using namespace marrowick::designfile;
using namespace marrowick::designfile::testing;
using marrowick::geometry::Circle;
using marrowick::geometry::ConvexOutlinePtr;
using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::Direction;
using marrowick::geometry::IntegerDirection;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::OctagonBox;

namespace {

TEST(PadstacksTest, NumbersRunInInsertionOrderAndContinueAfterReading) {
    Padstacks padstacks(fourLayers());
    PadstackPtr a = padstacks.add("Via", span(4, 0, 3), true, false);
    // The flags are the reverse of those of the first padstack; the last one is what layersFixed
    // returns.
    PadstackPtr b = padstacks.add("SMD", span(4, 0, 0), false, true);
    // Added later (a via padstack made in a window): the next number.
    PadstackPtr c = padstacks.add(span(4, 1, 2));
    EXPECT_EQ(a->number(), 1);
    EXPECT_EQ(b->number(), 2);
    EXPECT_EQ(c->number(), 3);
    // Without a name, the padstack is named after its own number, and both flags are off.
    EXPECT_EQ(c->name(), "padstack_3");
    EXPECT_FALSE(c->attachAllowed());
    EXPECT_FALSE(c->layersFixed());
    EXPECT_TRUE(b->layersFixed());
    EXPECT_EQ(padstacks.count(), 3);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(padstacks.get(n)->number(), n);
}

TEST(PadstacksTest, GetOutsideTheNumbersReportsTheCount) {
    Padstacks padstacks(fourLayers());
    padstacks.add(span(4, 0, 3));
    DiagnosticsCapture capture;
    EXPECT_EQ(padstacks.get(0), nullptr);
    EXPECT_EQ(padstacks.get(2), nullptr);
    EXPECT_EQ(padstacks.get(-7), nullptr);
    ASSERT_EQ(capture.count(), 3u);
    // The second report belongs to get(2) and must mention the count, which is 1 here.
    EXPECT_NE(capture.lines()[1].find(" 1"), std::string::npos);
}

TEST(PadstacksTest, FindIgnoresCaseAndTakesTheFirst) {
    Padstacks padstacks(fourLayers());
    PadstackPtr first = padstacks.add("Via_0.6", span(4, 0, 3), true, false);
    padstacks.add("VIA_0.6", span(4, 0, 1), true, false);
    EXPECT_EQ(padstacks.find("via_0.6"), first);
    // The spelling matches the second padstack exactly, yet the first one in insertion order wins.
    EXPECT_EQ(padstacks.find("VIA_0.6"), first);
    EXPECT_EQ(padstacks.find("Via_0.7"), nullptr);
    EXPECT_EQ(padstacks.find("Via_0.6x"), nullptr);
}

TEST(PadstacksTest, OneShapeOverALayerRange) {
    Padstacks padstacks(fourLayers());
    struct Case {
        const char* name;
        // The range as asked for, which may reach past the stack: -3 to 9 is cut to layers 0 to 3.
        // For a padstack without shapes the expected first layer is the layer count and the last
        // is -1, so a loop from first to last does nothing.
        int first, last;
        int expectedFirst, expectedLast;
    };
    const Case cases[] = {
        {"beyond both ends covers every layer", -3, 9, 0, 3},
        {"inner range", 1, 2, 1, 2},
        {"one layer", 3, 3, 3, 3},
        {"an empty range has no shape", 2, 1, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PadstackPtr p = padstacks.add(box(50, 50), c.first, c.last);
        EXPECT_EQ(p->layerCount(), 4);
        EXPECT_EQ(p->firstLayer(), c.expectedFirst);
        EXPECT_EQ(p->lastLayer(), c.expectedLast);
    }
}

TEST(PadstackTest, LayerRangeAndShapes) {
    // With first above last, span fills nothing and the array holds four nulls, so the first layer
    // is 4, the array size. The padstack below has no array entries, and its first layer is 0 by
    // the same rule.
    const Padstack none("none", 1, span(4, 1, 0), true, false, fourLayers());
    EXPECT_EQ(none.firstLayer(), 4);
    EXPECT_EQ(none.lastLayer(), -1);
    const Padstack empty("empty", 2, {}, true, false, nullptr);
    EXPECT_EQ(empty.firstLayer(), 0);
    EXPECT_EQ(empty.lastLayer(), -1);
    const Padstack blind("blind", 3, span(4, 1, 2), true, false, fourLayers());
    EXPECT_EQ(blind.shape(0), nullptr);
    EXPECT_NE(blind.shape(1), nullptr);
    // The capture starts after the lookup of layer 0, so it counts just the two indices outside
    // the array.
    DiagnosticsCapture capture;
    EXPECT_EQ(blind.shape(4), nullptr);
    EXPECT_EQ(blind.shape(-1), nullptr);
    EXPECT_EQ(capture.count(), 2u);
}

TEST(PadstackTest, CompareToIgnoresCase) {
    // Byte by byte, lower case "abc" would sort after "ABD"; ignoring case it comes before. The
    // numbers 1 and 3 play no part in the equal result.
    const Padstack a("abc", 1, {}, true, false, nullptr), b("ABD", 2, {}, true, false, nullptr),
        c("ABC", 3, {}, true, false, nullptr);
    EXPECT_LT(a.compareTo(b), 0);
    EXPECT_GT(b.compareTo(a), 0);
    EXPECT_EQ(a.compareTo(c), 0);
}

// One pad shape, the layer to ask about, the factor that decides how long a pad must be to lose
// its short-side exits, and the expected directions in order.
struct ExitCase {
    const char* name;
    ConvexOutlinePtr pad;
    int layer;
    double factor;
    std::vector<IntegerDirection> expected;
};

TEST(PadstackTest, ExitDirections) {
    using Dirs = std::vector<IntegerDirection>;
    // The results are compared as vectors, so the order counts: east and west come before north
    // and south.
    const IntegerDirection E = Direction::DIRECTION_EAST, W = Direction::DIRECTION_WEST,
                           N = Direction::DIRECTION_NORTH, S = Direction::DIRECTION_SOUTH;
    // For the 100 by 40 box, factor 2 gives 80, below the long side of 100, so just the long axis
    // remains; factor 3 gives 120, and both axes count. A square keeps both axes even at factor 0.
    const ExitCase cases[] = {
        {"wide box, factor 2: along the long side", box(100, 40), 0, 2, Dirs{E, W}},
        {"wide box, factor 3: nearly square", box(100, 40), 0, 3, Dirs{E, W, N, S}},
        {"tall box, factor 2", box(40, 100), 0, 2, Dirs{N, S}},
        {"square, factor 1: both sides", box(60, 60), 0, 1, Dirs{E, W, N, S}},
        {"square, factor 0", box(60, 60), 0, 0, Dirs{E, W, N, S}},
        {"wide octagon", std::make_shared<const OctagonBox>(marrowick::geometry::AxisBox(-50, -20, 50, 20).toOctagon()),
         0, 2, Dirs{E, W}},
        {"circle: none", std::make_shared<const Circle>(IntegerPoint(0, 0), 50), 0, 3, Dirs{}},
        {"layer without a pad", box(100, 40), 3, 3, Dirs{}},
        {"layer outside the array", box(100, 40), 7, 3, Dirs{}},
        {"negative layer", box(100, 40), -1, 3, Dirs{}},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The pad lies on layers 0 to 2, so layer 3 is inside the array but empty, while 7 and -1
        // are outside it.
        const Padstack padstack("p", 1, span(4, 0, 2, c.pad), true, false, fourLayers());
        DiagnosticsCapture capture;
        EXPECT_EQ(padstack.exitDirections(c.layer, c.factor), c.expected);
        // Unlike shape, exitDirections answers a layer outside the array with an empty list and no
        // report.
        EXPECT_EQ(capture.count(), 0u);
    }
}

} // namespace
