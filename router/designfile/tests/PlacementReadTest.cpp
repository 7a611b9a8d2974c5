// The placement scope read into records, before any board is built.

#include "router/designfile/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

std::string placementText(std::string_view body) { return "(pcb b (placement\n" + std::string(body) + "\n))"; }

TEST(PlacementReadTest, PlaceEntryWithEveryPart) {
    DesignRecords records;
    std::vector<std::string> messages;
    // The text also holds entries that the reader must pass over without a message: (PN x) in the
    // place entry and (other) in front of a clearance class. The rotation is followed by the
    // options in any number.
    ASSERT_TRUE(testing::readRecords(placementText("(component \"DIP 8\"\n"
                                                   "  (place U1 1000.5 -2000 back 22.5 (PN x)\n"
                                                   "    (lock_type position)\n"
                                                   "    (pin 1 (clearance_class wide))\n"
                                                   "    (pin 1 (clearance_class wider))\n"
                                                   "    (keepout k1 (other) (clearance_class kc))\n"
                                                   "    (via_keepout v1 (clearance_class vc))\n"
                                                   "    (place_keepout p1 (clearance_class pc)))\n"
                                                   "  (place U2))"),
                                     records, &messages));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(records.placementLists.size(), 1u);
    const ComponentPlacementList& list = records.placementLists[0];
    EXPECT_EQ(list.packageName, "DIP 8");
    ASSERT_EQ(list.placements.size(), 2u);
    const ComponentPlacement& u1 = list.placements[0];
    EXPECT_EQ(u1.name, "U1");
    // Stops here if the coordinates were not read, since the next line dereferences them.
    ASSERT_TRUE(u1.coordinates);
    // The record keeps the file's own values as doubles; turning them into the board's integer
    // coordinates is left to the build.
    EXPECT_EQ(*u1.coordinates, (std::array<double, 2>{1000.5, -2000.0}));
    EXPECT_FALSE(u1.onFront);
    EXPECT_EQ(u1.rotation, 22.5);
    EXPECT_TRUE(u1.positionFixed);
    // Pin 1 has two entries in the text but one in the map.
    ASSERT_EQ(u1.pinClearances.size(), 1u);
    // A later entry of the same pin replaces the earlier one.
    EXPECT_EQ(u1.pinClearances.at("1").clearanceClassName, "wider");
    // Each kind of keepout has its own map, so a name used for one kind does not clash with the
    // same name in another. If an entry is missing, at() throws and the test fails.
    EXPECT_EQ(u1.keepoutClearances.at("k1").clearanceClassName, "kc");
    EXPECT_EQ(u1.viaKeepoutClearances.at("v1").clearanceClassName, "vc");
    EXPECT_EQ(u1.placementKeepoutClearances.at("p1").clearanceClassName, "pc");

    const ComponentPlacement& u2 = list.placements[1];
    EXPECT_EQ(u2.name, "U2");
    // A place entry with nothing but a name is valid and means a component that is not placed yet.
    // Its other fields hold their defaults: front, no rotation, not fixed.
    EXPECT_FALSE(u2.coordinates);
    EXPECT_TRUE(u2.onFront);
    EXPECT_EQ(u2.rotation, 0.0);
    EXPECT_FALSE(u2.positionFixed);
}

// Place entries that are incomplete or unusual but still give a component, unlike those of the
// next test, which are dropped.
TEST(PlacementReadTest, UnplacedAndOddEntries) {
    const struct {
        const char* name;
        const char* place;
        // Both coordinates are needed: with 100 alone the component counts as unplaced, and no
        // message is given.
        bool placed;
        // Front is also taken for an unknown side word such as "top", here with a message.
        bool onFront;
        // The word position fixes the component even inside a nested list, while another lock
        // value such as gate leaves it free.
        bool fixed;
        std::vector<std::string> messages;
    } cases[] = {
        {"name only", "(place C1)", false, true, false, {}},
        {"one coordinate", "(place C1 100)", false, true, false, {}},
        {"side word unknown", "(place C1 1 2 top 90)", true, true, false,
         {"test.dsn:3: side expected in the place entry of 'C1', found name 'top': front taken"}},
        {"lock option without its value", "(place C1 1 2 front 0 (lock_type gate))", true, true, false, {}},
        {"lock value nested", "(place C1 1 2 front 0 (lock_type (x position)))", true, true, true, {}},
    };
    for (const auto& c : cases) {
        DesignRecords records;
        std::vector<std::string> messages;
        ASSERT_TRUE(testing::readRecords(placementText(std::string("(component P\n") + c.place + ")"), records,
                                         &messages))
            << c.name;
        // These stop the case before the lists are indexed.
        ASSERT_EQ(records.placementLists.size(), 1u) << c.name;
        ASSERT_EQ(records.placementLists[0].placements.size(), 1u) << c.name;
        const ComponentPlacement& placement = records.placementLists[0].placements[0];
        EXPECT_EQ(placement.coordinates.has_value(), c.placed) << c.name;
        EXPECT_EQ(placement.onFront, c.onFront) << c.name;
        EXPECT_EQ(placement.positionFixed, c.fixed) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

// An error within a place entry costs that entry alone: the read still succeeds, and the
// neighbours are kept.
TEST(PlacementReadTest, BadPlaceEntriesAreDroppedAlone) {
    const struct {
        const char* name;
        const char* place;
        // Most cases give one message. A fault inside a pin entry gives two: one for the missing
        // class and one saying that the whole place entry is left out, so the valid entry of pin 2
        // goes with it.
        std::vector<std::string> messages;
    } cases[] = {
        {"name missing", "(place (x) 1 2)", {"test.dsn:3: component name expected in a place entry, found '('"}},
        {"coordinate not a number", "(place C1 1 (x) front 0)",
         {"test.dsn:3: coordinate expected in the place entry of 'C1', found '('"}},
        {"rotation missing", "(place C1 1 2 front)",
         {"test.dsn:3: rotation expected in the place entry of 'C1', found ')'"}},
        {"stray value after the rotation", "(place C1 1 2 front 0 extra (pin 1 (clearance_class c)))",
         {"test.dsn:3: closing bracket expected at the end of the place entry of 'C1', found name 'extra'"}},
        {"pin entry without class", "(place C1 1 2 front 0 (pin 1 (other)) (pin 2 (clearance_class c)))",
         {"test.dsn:3: clearance class expected in the entry of '1'",
          "test.dsn:3: the place entry of 'C1' from line 3 is left out"}},
    };
    for (const auto& c : cases) {
        DesignRecords records;
        std::vector<std::string> messages;
        // The entry after the bad one is read as it stands.
        ASSERT_TRUE(testing::readRecords(placementText(std::string("(component P\n") + c.place +
                                                       "\n(place C2 5 6 front 90))\n(component Q (place C3))"),
                                         records, &messages))
            << c.name;
        // After a bad entry the reader must skip to exactly its closing bracket. Stopping too
        // early or too late would lose C2 or upset the list of package Q that follows.
        ASSERT_EQ(records.placementLists.size(), 2u) << c.name;
        ASSERT_EQ(records.placementLists[0].placements.size(), 1u) << c.name;
        EXPECT_EQ(records.placementLists[0].placements[0].name, "C2") << c.name;
        EXPECT_EQ(records.placementLists[0].placements[0].rotation, 90.0) << c.name;
        // Component C3 of the second list shows that the closing bracket of the first list was
        // matched correctly too.
        ASSERT_EQ(records.placementLists[1].placements.size(), 1u) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

// Here the fault lies in the component list itself, or the file ends inside an open scope, so
// there is no entry that could be dropped alone and the read fails.
TEST(PlacementReadTest, ComponentListsThatFailTheRead) {
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"no package name", "(pcb b (placement (component (place C1))))",
         "test.dsn:1: package name expected in a component entry of the placement, found '('"},
        {"end inside the list", "(pcb b (placement (component P (place C1 1 2 front 0)",
         "test.dsn:1: unexpected end of file inside the component entry of package 'P': closing bracket expected"},
        {"end inside a place entry", "(pcb b (placement (component P (place C1 1 2 front 0 (lock_type",
         "test.dsn:1: unexpected end of file inside a lock option"},
        {"end inside the options", "(pcb b (placement (place_control (flip_style",
         "test.dsn:1: placement flag value expected, found end of file"},
    };
    for (const auto& c : cases) {
        DesignRecords records;
        std::vector<std::string> messages;
        EXPECT_FALSE(testing::readRecords(c.text, records, &messages)) << c.name;
        // front() below needs at least one message.
        ASSERT_FALSE(messages.empty()) << c.name;
        EXPECT_EQ(messages.front(), c.message) << c.name;
    }
}

// The flag is set by rotate_first. Within one place_control the last flip_style counts, so
// rotate_first followed by mirror_first gives false. A second place_control does not take the flag
// back: in the last case it names mirror_first, and the flag stays set.
TEST(PlacementReadTest, PlacementOption) {
    const struct {
        const char* option;
        bool flag;
    } cases[] = {
        {"(place_control (flip_style rotate_first))", true},
        {"(place_control (flip_style mirror_first))", false},
        {"(place_control (flip_style rotate_first) (flip_style mirror_first))", false},
        {"(place_control (other 1) (flip_style rotate_first))", true},
        {"(place_control (flip_style rotate_first)) (place_control (flip_style mirror_first))", true},
    };
    for (const auto& c : cases) {
        DesignRecords records;
        ASSERT_TRUE(testing::readRecords(placementText(c.option), records)) << c.option;
        EXPECT_EQ(records.placementFlag, c.flag) << c.option;
    }
}

} // namespace
} // namespace marrowick::designfile
