// Part swap groups installed into the library and their components.

#include "router/designfile/tests/LibraryBuildTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

using testing::BuiltLibrary;
using testing::buildLibrary;
using testing::libraryDesign;

// Package A (pins 1, 2, 3) on the front, package B (pins x, y) given for
// both sides; U1 and U2 of A, V1 of B on the back.
std::string swapDesign(std::string_view swapScope) {
    // The two images of B list their pins in opposite order, so x has index 0 on the front and 1
    // on the back. An index therefore tells which side's package was used. The scope under test
    // comes last, after the components it names.
    return libraryDesign("(library\n"
                         "(image A (pin p 1 0 0) (pin p 2 1 0) (pin p 3 2 0))\n"
                         "(image B (pin p x 0 0) (pin p y 1 0))\n"
                         "(image B (side back) (pin p y 0 0) (pin p x 1 0))\n"
                         "(padstack p (shape (circle signal 1))))\n"
                         "(placement (component A (place U1 1 1 front 0) (place U2 5 5 front 0))\n"
                         "  (component B (place V1 9 9 back 0)))\n" +
                         std::string(swapScope));
}

// Gives one entry for each component, in the order of the board's component table, with "-" for a
// component without a group. Here that order is U1, U2, V1.
std::vector<std::string> groupNames(const BuiltLibrary& built) {
    std::vector<std::string> names;
    for (const auto& component : built.target.components()) {
        names.push_back(component.swapGroup ? component.swapGroup->name() : "-");
    }
    return names;
}

TEST(PartSwapGroupBuildTest, GroupsInstalledWithTheirPins) {
    BuiltLibrary built;
    // Components and pins are listed out of order on purpose: U2 before U1, and pin 3 before pin
    // 1. Pin 3 is the third pin of A and must get index 2, pin 1 index 0, without the two entries
    // changing places.
    buildLibrary(built, swapDesign("(part_library\n"
                               "(logical_part_mapping gates (component U2 U1))\n"
                               "(logical_part gates (pin 3 0 g 1 a 2) (pin 1 0 g 1 b 0))\n"
                               "(logical_part_mapping back (component V1))\n"
                               "(logical_part back (pin x 0 h 4 c 5)))"));
    ASSERT_TRUE(built.ok);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(built.messages.empty()) << built.messages.front();
    const PartSwapGroups& groups = built.target.partSwapGroups();
    ASSERT_EQ(groups.count(), 2);
    // Group numbers start at 1 and do not follow the alphabet: "gates" is 1 although "back" sorts
    // before it.
    const PartSwapGroupPtr gates = groups.get(1);
    EXPECT_EQ(gates->name(), "gates");
    ASSERT_EQ(gates->pinCount(), 2);
    // Entries keep the file order and name the pin's index in the package.
    EXPECT_EQ(gates->pins()[0].pinIndex, 2);
    // The entry (pin 3 0 g 1 a 2) gives, after the pin name and a number that is not checked here,
    // the gate, its swap code, the gate pin and its swap code.
    EXPECT_EQ(gates->pins()[0].gateName, "g");
    EXPECT_EQ(gates->pins()[0].gateSwapCode, 1);
    EXPECT_EQ(gates->pins()[0].gatePinName, "a");
    EXPECT_EQ(gates->pins()[0].gatePinSwapCode, 2);
    EXPECT_EQ(gates->pins()[1].pinIndex, 0);
    // The package of a group is that of the side its first component lies on.
    EXPECT_EQ(groups.get(2)->pins()[0].pinIndex, 1);
    // The order is that of the components, not of the names in the swap scope, where U2 stood
    // before U1.
    EXPECT_EQ(groupNames(built), (std::vector<std::string>{"gates", "gates", "back"}));
}

// The build succeeds in every case, with the problem reported and the affected group or component
// passed over.
TEST(PartSwapGroupBuildTest, ProblemsLeaveOnlyTheirGroupOut) {
    const struct {
        const char* name;
        const char* scope;
        // Expected group names of U1, U2 and V1, in that order.
        std::vector<std::string> groups;
        // Compared whole and in order. A message about a pin entry comes before the one about the
        // group's components, even when it names a later line, as 19 before 18 in the case of pin
        // 9.
        std::vector<std::string> messages;
    } cases[] = {
        {"pins without a component entry",
         "(logical_part lost (pin 1 0 g 1 a 2))\n"
         "(logical_part_mapping gates (component U1))\n(logical_part gates (pin 1 0 g 1 a 2))",
         {"gates", "-", "-"},
         {"test.dsn:18: part swap group 'lost' has no component entry"}},
        {"components without a pin entry", "(logical_part_mapping gates (component U1 U2))",
         {"-", "-", "-"},
         {"test.dsn:18: part swap group 'gates' has no pins: its components get none"}},
        {"pin the package lacks",
         "(logical_part_mapping gates (component U1))\n(logical_part gates (pin 9 0 g 1 a 2))\n"
         "(logical_part_mapping other (component V1))\n(logical_part other (pin y 0 g 1 a 2))",
         {"-", "-", "other"},
         {"test.dsn:19: pin '9' of part swap group 'gates' is not a pin of package 'A': the group is left out",
          "test.dsn:18: part swap group 'gates' has no pins: its components get none"}},
        {"unknown component", "(logical_part_mapping gates (component U1 W9))\n(logical_part gates (pin 1 0 g 1 a 2))",
         {"gates", "-", "-"},
         {"test.dsn:18: component 'W9' of part swap group 'gates' is not on the board"}},
        {"first component unknown", "(logical_part_mapping gates (component A0 U1))\n(logical_part gates (pin 1 0 g 1 a 2))",
         {"-", "-", "-"},
         {"test.dsn:18: component 'A0' of part swap group 'gates' is not on the board",
          "test.dsn:18: part swap group 'gates' has no pins: its components get none"}},
        {"name matched ignoring case", "(logical_part_mapping gates (component U1))\n(logical_part GATES (pin 1 0 g 1 a 2))",
         {"-", "-", "-"},
         {"test.dsn:19: part swap group 'GATES' has no component entry",
          "test.dsn:18: part swap group 'gates' has no pins: its components get none"}},
    };
    // The cases with W9 and A0 differ in where the unknown name sorts. The reader keeps component
    // names in a sorted set, and the first one decides the package. W9 comes after U1 and is
    // merely passed over, while A0 comes before it, so no package is found and the whole group
    // gets no pins.
    for (const auto& c : cases) {
        BuiltLibrary built;
        buildLibrary(built, swapDesign(std::string("(part_library\n") + c.scope + ")"));
        ASSERT_TRUE(built.ok) << c.name;
        EXPECT_EQ(groupNames(built), c.groups) << c.name;
        EXPECT_EQ(built.messages, c.messages) << c.name;
    }
}

} // namespace
} // namespace marrowick::designfile
