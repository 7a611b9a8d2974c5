#include "router/board/ClearanceBreach.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/RecordingInfoOutput.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/designfile/records/Padstacks.h"

#include <gtest/gtest.h>

#include <string>

using namespace marrowick::board;
using marrowick::board::testing::BoardBuilder;
using marrowick::board::testing::TestBoard;
using marrowick::geometry::AxisBox;
namespace geometry = marrowick::geometry;

namespace {

// The other items of an item's breaches, in the order found.
std::vector<BoardItemPtr> others(const BoardItem& item) {
    std::vector<BoardItemPtr> result;
    for (const ClearanceBreachPtr& breach : item.clearanceViolations()) {
        EXPECT_EQ(breach->item().get(), &item);
        EXPECT_EQ(breach->shape()->dimension(), 2);
        result.push_back(breach->otherItem());
    }
    return result;
}

TEST(ClearanceBreachTest, TouchingIsNoBreachOverlappingIs) {
    // Two vias of square pads of half size 100 and different nets, their
    // centres `distance` apart; each grows by half the clearance.
    const struct {
        int clearance;
        int distance;
        bool breach;
    } cases[] = {
        {0, 150, true},   {0, 200, false},  {0, 300, false},  // no clearance: only overlapping pads
        {100, 250, true}, {100, 300, false}, {100, 350, false}, // a gap of exactly the clearance touches
        {400, 500, true}, {400, 600, false},
    };
    for (bool compensated : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.clearance) + " clearance, centres " + std::to_string(c.distance) +
                         (compensated ? " apart, compensated tree" : " apart, plain tree"));
            TestBoard b = BoardBuilder().clearance(c.clearance).build();
            b->searchTrees().setDefaultTreeCompensated(compensated);
            auto left = b.via({0, 0}, 100, {1});
            auto right = b.via({c.distance, 0}, 100, {2});
            // One breach per common layer, from each side.
            const std::size_t expected = c.breach ? 2 : 0;
            EXPECT_EQ(left->clearanceViolations().size(), expected);
            EXPECT_EQ(right->violationCount(), static_cast<int>(expected));
            if (c.breach) {
                EXPECT_EQ(others(*left).front(), right);
            }
        }
    }
}

TEST(ClearanceBreachTest, FreeAngleTracePastAPadCornerCountsByDistance) {
    // A square pad at the origin and a free-angle trace of half width 50
    // running along (-1, 2) beside its corner (100, 100), its centre line
    // `offset` x (2, 1) from the corner. Grown by half the clearance each, the
    // pad's corner and the trace's side meet already at a gap above the
    // clearance; only a gap below it is a breach.
    const struct {
        int offset;
        double gap; // from the corner to the trace's copper
        bool breach;
    } cases[] = {{210, 419.6, false}, {200, 397.2, true}, {190, 374.9, true}, {300, 620.8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).clearance(400).build();
        auto pad = b.via({0, 0}, 100, {1}, 0, 0);
        const geometry::IntegerPoint middle{100 + 2 * c.offset, 100 + c.offset};
        auto trace = b.trace({{middle.x + 2000, middle.y - 4000}, {middle.x - 2000, middle.y + 4000}}, 0, 50, {2});
        const std::vector<BoardItemPtr> expected = c.breach ? std::vector<BoardItemPtr>{pad} : std::vector<BoardItemPtr>{};
        EXPECT_EQ(others(*trace), expected);
        EXPECT_EQ(pad->violationCount(), c.breach ? 1 : 0);
    }
}

TEST(ClearanceBreachTest, SameNetDrilledItemsKeepClearanceTracesDoNot) {
    TestBoard b = BoardBuilder().clearance(100).build();
    auto via = b.via({0, 0}, 100, {1});
    auto sameNet = b.via({150, 0}, 100, {1});
    auto trace = b.trace({{0, 0}, {0, 1000}}, 0, 20, {1});
    EXPECT_EQ(others(*via), (std::vector<BoardItemPtr>{sameNet, sameNet}));
    EXPECT_TRUE(trace->clearanceViolations().empty());
}

TEST(ClearanceBreachTest, OneRecordPerPairOfShapes) {
    TestBoard b = BoardBuilder().build();
    auto pad = b.via({0, 0}, 100, {2}, 0, 0);
    // Both segments of the trace cross the pad.
    auto trace = b.trace({{-1000, 0}, {0, 0}, {0, 1000}}, 0, 20, {1});
    EXPECT_EQ(others(*trace), (std::vector<BoardItemPtr>{pad, pad}));
    EXPECT_EQ(pad->violationCount(), 2);
    for (const ClearanceBreachPtr& breach : trace->clearanceViolations()) EXPECT_EQ(breach->layer(), 0);
}

TEST(ClearanceBreachTest, EachSideAsksTheOther) {
    TestBoard b = BoardBuilder().clearance(100).build();
    auto area = b.copperArea(AxisBox(-5000, -5000, 5000, 5000), 0, {1});
    auto via = b.via({0, 0}, 100, {1});
    // The copper area keeps no clearance from its own net; the via keeps its
    // clearance from every item but traces and attachable pins.
    EXPECT_TRUE(via->clearanceViolations().empty());
    EXPECT_EQ(others(*area), (std::vector<BoardItemPtr>{via}));
}

TEST(ClearanceBreachTest, PadsThatAFootprintMakesOneConductor) {
    // Two square pads of half size 100 within the clearance of each other,
    // touching at a gap of 0 (an edge connector's finger and its solder pad
    // are one pin made of two such pads).
    using PinPlacement = TestBoard::PinPlacement;
    const struct {
        std::string name;
        bool oneComponent;
        int gap;
        std::vector<int> nets1, nets2;
        bool breach;
    } cases[] = {
        {"one footprint, one net", true, 50, {1}, {1}, false},
        {"one footprint, a net of both", true, 0, {1, 2}, {2}, false},
        {"one footprint, two nets", true, 0, {1}, {2}, true},
        {"one footprint, touching without nets", true, 0, {}, {}, false},
        {"one footprint, apart without nets", true, 50, {}, {}, true},
        {"one footprint, touching, one without net", true, 0, {1}, {}, true},
        {"two footprints, one net", false, 0, {1}, {1}, true},
        {"two footprints, touching without nets", false, 0, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().nets(2).clearance(100).build();
        const geometry::IntegerPoint second{0, 200 + c.gap};
        std::vector<ComponentPinPtr> pins;
        if (c.oneComponent) {
            pins = b.component({0, 0}, {PinPlacement{{0, 0}, 100, 0, 0, c.nets1},
                                        PinPlacement{{second.x, second.y}, 100, 0, 0, c.nets2}});
        } else {
            pins = {b.pin({0, 0}, 100, c.nets1), b.pin(second, 100, c.nets2)};
        }
        ASSERT_EQ(pins.size(), 2u);
        EXPECT_EQ(pins[0]->violationCount(), c.breach ? 1 : 0);
        EXPECT_EQ(pins[1]->violationCount(), c.breach ? 1 : 0);
    }
}

TEST(ClearanceBreachTest, TraceOnAPadThatTheDesignPutTooNearAnother) {
    // Two pads of nets 1 and 2 overlapping in the design (a jumper exported
    // without the cut between them); a trace of net 2 starts on its pad.
    using PinPlacement = TestBoard::PinPlacement;
    const struct {
        std::string name;
        std::vector<geometry::IntegerPoint> trace;
        bool breach; // of the trace, besides the pads' own
    } cases[] = {
        {"leaves its pad away from the other", {{150, 0}, {1500, 0}}, false},
        {"passes the other pad outside their breach", {{150, 0}, {150, 200}, {-1000, 200}}, true},
        // Inside the pads' breach, but its side comes nearer the other pad
        // than its end does (the exported pad may have lost a notch there).
        {"leaves its pad slanting towards the other", {{150, 0}, {110, 300}}, true},
        {"leaves its pad slanting away from the other", {{150, 0}, {190, 300}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().nets(2).clearance(100).build();
        const std::vector<ComponentPinPtr> pads =
            b.component({0, 0}, {PinPlacement{{0, 0}, 100, 0, 0, {1}}, PinPlacement{{150, 0}, 100, 0, 0, {2}}});
        ASSERT_EQ(pads.size(), 2u);
        auto trace = b.trace(c.trace, 0, 20, {2});
        const std::vector<BoardItemPtr> found = others(*pads[0]);
        EXPECT_EQ(found.size(), c.breach ? 2u : 1u);
        EXPECT_NE(std::ranges::find(found, pads[1]), found.end());
        EXPECT_EQ(std::ranges::find(found, trace) != found.end(), c.breach);
        EXPECT_EQ(trace->violationCount(), c.breach ? 1 : 0);
    }
}

TEST(ClearanceBreachTest, TracesOfTwoNetsMeetingOnAPinOfBoth) {
    TestBoard b = BoardBuilder().clearance(100).build();
    auto pin = b.pin({0, 0}, 200, {1, 2});
    auto net1 = b.trace({{-2000, 0}, {0, 0}}, 0, 50, {1});
    auto net2 = b.trace({{0, 0}, {0, 2000}}, 0, 50, {2});
    EXPECT_TRUE(net1->clearanceViolations().empty());
    EXPECT_TRUE(net2->clearanceViolations().empty());

    // On a via of one of the nets they are a breach.
    auto via = b.via({10000, 0}, 200, {1});
    auto onVia1 = b.trace({{8000, 0}, {10000, 0}}, 0, 50, {1});
    auto onVia2 = b.trace({{10000, 0}, {10000, 2000}}, 0, 50, {2});
    const std::vector<BoardItemPtr> found = others(*onVia1);
    EXPECT_NE(std::ranges::find(found, onVia2), found.end());
}

TEST(ClearanceBreachTest, PrintsRegionLayerAndBothItems) {
    TestBoard b = BoardBuilder().layers({"front", "back"}).build();
    auto left = b.via({0, 0}, 100, {1}, 1, 1);
    auto right = b.via({150, 0}, 100, {2}, 1, 1);
    const ClearanceBreachList breaches = left->clearanceViolations();
    ASSERT_EQ(breaches.size(), 1u);
    const ClearanceBreach& breach = *breaches.front();
    EXPECT_EQ(breach.layer(), 1);
    EXPECT_EQ(breach.shape()->boundingBox(), AxisBox(50, -100, 100, 100));

    RecordingInfoOutput out;
    breach.printInfo(out, Locale::english());
    const std::vector<std::string> lines = out.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Clearance violation at (75; 0), size 50, on layer back, between");
    // Then the entries of both items, each after a separator.
    EXPECT_EQ(out.entries()[out.entries().size() - 1].kind, RecordingInfoOutput::Kind::NEW_LINE);
    std::string rest;
    for (std::size_t i = 1; i < lines.size(); ++i) rest += lines[i] + "\n";
    RecordingInfoOutput leftOnly;
    left->printInfo(leftOnly, Locale::english());
    EXPECT_NE(rest.find(leftOnly.lines().front()), std::string::npos);
}

} // namespace


TEST(ClearanceBreachTest, FreeAngleTraceAtTheClearanceFromAnOctagonPadIsFoundFromBothSides) {
    // A round pad kept as its octagon and a free-angle trace passing its
    // corner (3314, 8000) at about the clearance: the trace's query, grown
    // by the clearance with its borders rounded to the grid, fell half a
    // unit short of what the pad's query found, and the breach was
    // recorded from the pad's side only.
    const struct {
        std::string name;
        int shift; // of the trace upwards
        bool breach;
    } cases[] = {
        {"at the clearance within rounding", 0, true},
        {"well inside", -20, true},
        {"well outside", 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).clearance(2541).build();
        const auto octagon = std::make_shared<const geometry::OctagonBox>(-8000, -8000, 8000, 8000, -11314, 11314,
                                                                          -11314, 11314);
        std::vector<geometry::ConvexOutlinePtr> shapes(2, octagon);
        const auto stack = b->library().padstacks()->add("O", std::move(shapes), false, false);
        const ViaPtr pad = b->createVia(stack, {0, 0}, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED, false);
        auto trace = b.trace({{-3444, 13224 + c.shift}, {-25400, c.shift}}, 0, 2000, {2});
        const std::vector<BoardItemPtr> expected = c.breach ? std::vector<BoardItemPtr>{pad} : std::vector<BoardItemPtr>{};
        EXPECT_EQ(others(*trace), expected);
        EXPECT_EQ(pad->violationCount(), c.breach ? 1 : 0);
    }
}
