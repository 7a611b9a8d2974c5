// The part swap scope read into records.

#include "router/designfile/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

std::string swapText(std::string_view body) { return "(pcb b (part_library\n" + std::string(body) + "\n))"; }

TEST(PartSwapGroupReadTest, BothEntriesOfAGroup) {
    DesignRecords records;
    std::vector<std::string> messages;
    // Besides the two entries, the text holds things the reader must pass over without a message:
    // the surplus "extra (x y)" after the last pin code, an entry other than a pin, and an unknown
    // scope.
    ASSERT_TRUE(testing::readRecords(swapText("(logical_part_mapping gate\n"
                                              "  (component U3 U1 \"U 2\"))\n"
                                              "(logical_part gate\n"
                                              "  (pin A 0 g1 1 ga 2 extra (x y))\n"
                                              "  (other entry)\n"
                                              "  (pin 7 9 g2 -3 gb 0))\n"
                                              "(unknown (x))"),
                                     records, &messages));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(records.swapGroupComponents.size(), 1u);
    EXPECT_EQ(records.swapGroupComponents[0].name, "gate");
    // The names form a set, so the file order U3, U1, "U 2" is lost. The quotes are not part of
    // the name, and "U 2" sorts first because a space comes before a digit.
    EXPECT_EQ(records.swapGroupComponents[0].componentNames, (std::set<std::string>{"U 2", "U1", "U3"}));
    ASSERT_EQ(records.pinSwapGroups.size(), 1u);
    const PinSwapGroupRecord& pins = records.pinSwapGroups[0];
    EXPECT_EQ(pins.name, "gate");
    ASSERT_EQ(pins.pins.size(), 2u);
    EXPECT_EQ(pins.pins[0].pinName, "A");
    EXPECT_EQ(pins.pins[0].gateName, "g1");
    EXPECT_EQ(pins.pins[0].gateSwapCode, 1);
    EXPECT_EQ(pins.pins[0].gatePinName, "ga");
    EXPECT_EQ(pins.pins[0].gatePinSwapCode, 2);
    // A pin name made of digits is still kept as text, and pins stay in file order, unlike the
    // component names.
    EXPECT_EQ(pins.pins[1].pinName, "7");
    // Swap codes may be negative.
    EXPECT_EQ(pins.pins[1].gateSwapCode, -3);
}

// A syntax error in this scope fails the whole read, unlike a name that matches nothing, which
// costs no more than its group when the library is built.
TEST(PartSwapGroupReadTest, MalformedEntriesFailTheRead) {
    const struct {
        const char* name;
        const char* body;
        // The first message reported; later ones are not compared.
        const char* message;
    } cases[] = {
        {"group name missing", "(logical_part_mapping (component U1))",
         "test.dsn:2: part swap group name expected, found '('"},
        {"component list missing", "(logical_part_mapping g U1)",
         "test.dsn:2: component list expected in part swap group 'g', found name 'U1'"},
        {"component keyword missing", "(logical_part_mapping g (comp U1))",
         "test.dsn:2: 'component' expected in part swap group 'g', found name 'comp'"},
        {"component list not closed", "(logical_part_mapping g (component U1) x)",
         "test.dsn:2: closing bracket expected after the components of part swap group 'g', found name 'x'"},
        {"pin without codes", "(logical_part g (pin A x g1 1 ga 2))",
         "test.dsn:2: the number after a pin name expected as an integer, found name 'x'"},
        {"gate code missing", "(logical_part g (pin A 0 g1 ga 2))",
         "test.dsn:2: gate swap code expected as an integer, found name 'ga'"},
        {"end inside the pins", "(logical_part g (pin A 0 g1 1 ga 2)",
         "test.dsn:2: unexpected end of file inside the pins of part swap group 'g': closing bracket expected"},
    };
    for (const auto& c : cases) {
        DesignRecords records;
        std::vector<std::string> messages;
        // This body must reach the end of the file with its logical_part still open. The brackets
        // added by swapText would close it, and the file would then end in an outer scope instead.
        // The string_view makes == compare the characters and not the pointers.
        const std::string text = std::string_view(c.name) == "end inside the pins"
                                     ? "(pcb b (part_library\n" + std::string(c.body)
                                     : swapText(c.body);
        EXPECT_FALSE(testing::readRecords(text, records, &messages)) << c.name;
        // Has to stop here when there is no message, as front() on an empty vector is undefined.
        ASSERT_FALSE(messages.empty()) << c.name;
        EXPECT_EQ(messages.front(), c.message) << c.name;
    }
}

} // namespace
} // namespace marrowick::designfile
