// The routed wires scope read into records: wires with paths, polygon
// paths and areas with holes, vias, lock words and net references.

#include "router/designfile/FilePath.h"
#include "router/designfile/WiringData.h"
#include "router/designfile/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

using testing::readRecords;

std::string wiring(std::string_view body) {
    return "(pcb t\n(structure (layer Top (type signal)) (layer Bottom (type signal))\n"
           "  (boundary (rect pcb 0 0 100 100)))\n(wiring\n" +
           std::string(body) + "\n))\n";
}

TEST(RoutedWiresReadTest, LockWords) {
    const std::pair<const char*, ItemLockLevel> cases[] = {
        {"route", ItemLockLevel::NOT_LOCKED},   {"normal", ItemLockLevel::NOT_LOCKED},
        {"fix", ItemLockLevel::SYSTEM_LOCKED},  {"protect", ItemLockLevel::USER_LOCKED},
        {"shove_fixed", ItemLockLevel::PUSH_LOCKED}, {"anything", ItemLockLevel::USER_LOCKED},
    };
    for (const auto& [word, lock] : cases) {
        SCOPED_TRACE(word);
        DesignRecords records;
        // The same word goes to a wire and a via, as both have to read it alike.
        ASSERT_TRUE(readRecords(wiring(std::string("(wire (path Top 1 0 0 10 0) (type ") + word + "))\n"
                                       "(via V 5 5 (type " + word + "))"),
                                records));
        ASSERT_EQ(records.wiring.wires.size(), 1u);
        EXPECT_EQ(records.wiring.wires[0].lock, lock);
        ASSERT_EQ(records.wiring.vias.size(), 1u);
        EXPECT_EQ(records.wiring.vias[0].lock, lock);
    }
}

TEST(RoutedWiresReadTest, WireShapesAndReferences) {
    DesignRecords records;
    std::vector<std::string> messages;
    // Five wires go in and three come out, yet the read succeeds: a wire that cannot be used is
    // dropped with a message.
    ASSERT_TRUE(readRecords(wiring("(wire (path Top 2 0 0 10 0 10 10) (net \"a b\" 2) (clearance_class wide))\n"
                                   "(wire (polyline_path Bottom 2 0 0 10 0 10 0 10 10))\n"
                                   "(wire (rect Top 0 0 50 50) (window (circle Top 10 20 20)) (net GND))\n"
                                   "(wire (net lonely))\n"
                                   "(wire (path Top 1 0 0 5 5) (window (rect Top 0 0 1 1) extra))\n"
                                   "(via \"V 1\" 1.5 -2 (net GND 3))"),
                            records, &messages));
    const auto& wires = records.wiring.wires;
    ASSERT_EQ(wires.size(), 3u);
    ASSERT_TRUE(wires[0].path);
    // Three corners with two coordinates each; the width before them is not counted.
    EXPECT_EQ(static_cast<const FilePathBase&>(*wires[0].path).coordinates().size(), 6u);
    ASSERT_TRUE(wires[0].net);
    EXPECT_EQ(wires[0].net->name, "a b");
    EXPECT_EQ(wires[0].net->subnet, 2);
    EXPECT_EQ(wires[0].clearanceClass, "wide");
    EXPECT_TRUE(dynamic_cast<const FilePolygonPath*>(wires[1].path.get()));
    // A wire given as a shape has no path. Its area holds the outline and the hole, hence two
    // entries.
    EXPECT_FALSE(wires[2].path);
    EXPECT_EQ(wires[2].area.size(), 2u);
    // A net reference without a number gets subnet 0.
    EXPECT_EQ(wires[2].net->subnet, 0);
    // The wire without a shape and the one with a bad hole are reported.
    EXPECT_EQ(messages.size(), 2u);
    ASSERT_EQ(records.wiring.vias.size(), 1u);
    const ViaRecord& via = records.wiring.vias[0];
    EXPECT_EQ(via.padstackName, "V 1");
    // Exact comparison works because 1.5 and -2 have exact binary values.
    EXPECT_EQ(via.x, 1.5);
    EXPECT_EQ(via.y, -2.0);
    EXPECT_EQ(via.net->subnet, 3);
}

TEST(RoutedWiresReadTest, BadViasAndEndOfInputFail) {
    // Unlike a wire without a shape, a via lacking its name or a coordinate fails the whole read.
    // The last two bodies leave brackets open, so they use up the closing brackets of the wrapper:
    // the unclosed via takes one, the next ends the wiring scope, and the input stops inside the
    // design.
    for (const char* body : {"(via (net a))", "(via V 1)", "(via V 1 x)", "(via V 1 2 (net a)", "(wire (path Top 1"}) {
        SCOPED_TRACE(body);
        DesignRecords records;
        std::vector<std::string> messages;
        EXPECT_FALSE(readRecords(wiring(body), records, &messages));
        EXPECT_FALSE(messages.empty());
    }
}

} // namespace
} // namespace marrowick::designfile
