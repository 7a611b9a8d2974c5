// The components of the placement records made on the board, with their
// pins, keepouts and body outlines.

#include "router/board/ClearanceTable.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"
#include "router/designfile/tests/LibraryBuildTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

using testing::BuiltLibrary;
using testing::buildLibrary;
using testing::libraryDesign;

// A package on both sides of the board: a through pin and a surface pin,
// keepouts on Top, on every signal layer and on Bottom, a body outline.
constexpr std::string_view LIBRARY = "(library\n"
                                     "(image P\n"
                                     "  (pin thru 1 0 0) (pin smd 2 10 0)\n"
                                     "  (outline (rect signal -1 -1 11 1))\n"
                                     "  (keepout top (rect Top 0 0 1 1)) (keepout all (rect signal 0 0 1 1))\n"
                                     "  (via_keepout bottom (rect Bottom 0 0 1 1)))\n"
                                     "(image Q (side back) (pin smd 1 0 0))\n"
                                     "(padstack thru (shape (circle signal 4)))\n"
                                     "(padstack smd (shape (rect Top -1 -1 1 1))))\n";

// Clearance classes wide (made by the rule) besides the default ones.
constexpr std::string_view RULES = "(rule (clearance 2 (type wide_wide)))\n";

std::string placementDesign(std::string_view placement) {
    return libraryDesign(std::string(LIBRARY) + "(placement\n" + std::string(placement) + "\n)", RULES);
}

TEST(PlacementBuildTest, PlacedComponentWithItsItems) {
    BuiltLibrary built;
    buildLibrary(built, placementDesign("(component P (place U1 100 200 front 22.5))"));
    ASSERT_TRUE(built.ok);
    // front() is reached only when the check fails, that is, when there is a message.
    EXPECT_TRUE(built.messages.empty()) << built.messages.front();
    const auto& components = built.target.components();
    ASSERT_EQ(components.size(), 1u);
    const ComponentCreation& u1 = components[0].creation;
    EXPECT_EQ(u1.name, "U1");
    ASSERT_TRUE(u1.location);
    // Board coordinates are integers at ten times the file's values in this design, so 100 200
    // becomes 1000 2000.
    EXPECT_EQ(*u1.location, geometry::IntegerPoint(1000, 2000));
    EXPECT_EQ(u1.rotation, 22.5);
    EXPECT_TRUE(u1.onFront);
    EXPECT_EQ(u1.packageFront->name(), "P");
    // The package exists for one side only: it serves both.
    EXPECT_EQ(u1.packageBack, u1.packageFront);

    const board::RuleBook& rules = *built.target.board()->rules;
    // The board gives its rules out as const, and the cast is there to ask them for the default
    // classes. The expected classes are looked up this way and not written as numbers, so they
    // hold for whatever numbering the rules use.
    auto& mutableRules = const_cast<board::RuleBook&>(rules);
    const auto& pins = built.target.pins();
    ASSERT_EQ(pins.size(), 2u);
    // Component numbers start at 1, pin indexes at 0.
    EXPECT_EQ(pins[0].componentNo, 1);
    EXPECT_EQ(pins[0].pinIndex, 0);
    // The design has no network scope, so no pin can have a net.
    EXPECT_TRUE(pins[0].nets.empty());
    // The default depends on the kind of pin, which follows from the padstack: thru has a shape on
    // every signal layer, smd has one on Top alone.
    EXPECT_EQ(pins[0].clearanceClass, mutableRules.defaultItemClearanceClass(board::ItemTypeRule::THROUGH_PIN));
    EXPECT_EQ(pins[1].clearanceClass, mutableRules.defaultItemClearanceClass(board::ItemTypeRule::SURFACE_PIN));
    EXPECT_EQ(pins[0].lock, ItemLockLevel::NOT_LOCKED);

    // Top, then every signal layer (Top and Bottom), then the via keepout.
    std::vector<std::string> keepouts;
    for (const auto& keepout : built.target.componentKeepouts()) {
        // Kind, name and layer are joined into one string, so that a single comparison below
        // covers the number of keepouts, their order and their layers.
        keepouts.push_back(std::string(describe(keepout.kind)) + " " + keepout.name + " " +
                           std::to_string(keepout.layer));
        EXPECT_EQ(keepout.place.componentNo, 1);
        // A keepout carries the place of its component, whatever the position of its rectangle
        // within the package.
        EXPECT_EQ(keepout.place.location, geometry::IntegerPoint(1000, 2000));
        EXPECT_FALSE(keepout.place.sideChanged);
    }
    // Top is layer 0 and Bottom layer 2. A keepout on "signal" becomes one item for each signal
    // layer, so "all" appears for 0 and 2 but not for layer 1.
    EXPECT_EQ(keepouts, (std::vector<std::string>{"keepout top 0", "keepout all 0", "keepout all 2",
                                                  "via keepout bottom 2"}));
    ASSERT_EQ(built.target.componentOutlines().size(), 1u);
    EXPECT_EQ(built.target.componentOutlines()[0].place.rotation, 22.5);
}

// On the back the layers are counted from the other side: layer 0 becomes 2 and 2 becomes 0. The
// keepout on all signal layers covers the same two either way, and its items are still listed as
// 0, then 2.
TEST(PlacementBuildTest, BackSideMirrorsKeepoutLayers) {
    BuiltLibrary built;
    buildLibrary(built, placementDesign("(component P (place U1 100 200 back 0 (lock_type position)))"));
    ASSERT_TRUE(built.ok);
    std::vector<std::string> keepouts;
    for (const auto& keepout : built.target.componentKeepouts()) {
        keepouts.push_back(keepout.name + " " + std::to_string(keepout.layer));
        EXPECT_TRUE(keepout.place.sideChanged);
        // The lock_type position of the place entry reaches every item made for the component: its
        // keepouts here and its pins below.
        EXPECT_EQ(keepout.lock, ItemLockLevel::SYSTEM_LOCKED);
    }
    EXPECT_EQ(keepouts, (std::vector<std::string>{"top 2", "all 0", "all 2", "bottom 0"}));
    for (const auto& pin : built.target.pins()) EXPECT_EQ(pin.lock, ItemLockLevel::SYSTEM_LOCKED);
    EXPECT_FALSE(built.target.components()[0].creation.onFront);
    EXPECT_TRUE(built.target.components()[0].creation.positionFixed);
}

// A class named in a place entry replaces the default for that one item. A name the clearance
// table lacks leaves the default, and the build still succeeds.
TEST(PlacementBuildTest, ClearanceClassesOfPlaceEntries) {
    const struct {
        const char* name;
        // Goes into the place entry of U1, after the rotation.
        const char* options;
        const char* pinClass;     // of pin 1
        const char* keepoutClass; // of keepout top
    } cases[] = {
        {"named classes", "(pin 1 (clearance_class wide)) (keepout top (clearance_class wide))", "wide", "wide"},
        {"unknown classes fall back", "(pin 1 (clearance_class nothere)) (keepout top (clearance_class nothere))",
         nullptr, nullptr},
    };
    // Both expected classes are looked up in the rules of the board just built. A null name in the
    // case stands for the default: that of a through pin for pin 1, that of an area for the
    // keepout.
    for (const auto& c : cases) {
        BuiltLibrary built;
        buildLibrary(built, placementDesign(std::string("(component P (place U1 100 200 front 0 ") + c.options + "))"));
        ASSERT_TRUE(built.ok) << c.name;
        auto& rules = const_cast<board::RuleBook&>(*built.target.board()->rules);
        const board::ClearanceTable& table = rules.clearanceTable();
        const int expectedPin = c.pinClass ? table.classIndex(c.pinClass)
                                           : rules.defaultItemClearanceClass(board::ItemTypeRule::THROUGH_PIN);
        const int expectedKeepout =
            c.keepoutClass ? table.classIndex(c.keepoutClass) : rules.defaultItemClearanceClass(board::ItemTypeRule::AREA);
        // Index 0 is pin 1 in the first list and keepout "top" in the second, the two items that
        // the options name.
        EXPECT_EQ(built.target.pins()[0].clearanceClass, expectedPin) << c.name;
        EXPECT_EQ(built.target.componentKeepouts()[0].clearanceClass, expectedKeepout) << c.name;
        // The other keepouts keep the default.
        EXPECT_EQ(built.target.componentKeepouts()[1].clearanceClass,
                  rules.defaultItemClearanceClass(board::ItemTypeRule::AREA))
            << c.name;
    }
}

// Class 0 is an ordinary class for a pin, but for a keepout it counts as if no class had been
// named.
TEST(PlacementBuildTest, ClassZeroHoldsForPinsButNotForKeepouts) {
    BuiltLibrary built;
    // A first build without components serves to learn what class 0 is called, so that the second
    // design can name it in its place entry.
    buildLibrary(built, placementDesign(""));
    ASSERT_TRUE(built.ok);
    const std::string* zero = built.target.board()->rules->clearanceTable().className(0);
    // A pointer comes back, so it is checked before the name is pasted into the next design.
    ASSERT_TRUE(zero);
    BuiltLibrary withZero;
    buildLibrary(withZero, placementDesign("(component P (place U1 100 200 front 0 (pin 1 (clearance_class " + *zero +
                                  ")) (keepout top (clearance_class " + *zero + "))))"));
    ASSERT_TRUE(withZero.ok);
    auto& rules = const_cast<board::RuleBook&>(*withZero.target.board()->rules);
    // Here 0 must not be mistaken for a missing class, which would give the default of a through
    // pin.
    EXPECT_EQ(withZero.target.pins()[0].clearanceClass, 0);
    EXPECT_EQ(withZero.target.componentKeepouts()[0].clearanceClass,
              rules.defaultItemClearanceClass(board::ItemTypeRule::AREA));
}

TEST(PlacementBuildTest, ComponentsThatGetNoItems) {
    BuiltLibrary built;
    // U1 has a name but no coordinates, U2 belongs to a package that the library lacks, and Q has
    // an image for the back alone while U3 lies on the front.
    buildLibrary(built, placementDesign("(component P (place U1))\n"
                               "(component Missing (place U2 1 1 front 0))\n"
                               "(component Q (place U3 1 1 front 0))"));
    ASSERT_TRUE(built.ok);
    // The unplaced one is in the table without items; the one of a missing
    // package is left out; the back-only package serves the front too.
    const auto& components = built.target.components();
    // U2 is not in the table at all, whereas the unplaced U1 keeps its entry.
    ASSERT_EQ(components.size(), 2u);
    EXPECT_EQ(components[0].creation.name, "U1");
    EXPECT_FALSE(components[0].creation.location);
    EXPECT_EQ(components[1].creation.name, "U3");
    EXPECT_EQ(components[1].creation.packageFront->name(), "Q");
    // The single pin is that of Q; had U1 been given items, the two pins of P would be here as
    // well.
    ASSERT_EQ(built.target.pins().size(), 1u);
    // U1 holds number 1 although it has no pins, and the dropped U2 uses up no number, so U3 is
    // number 2.
    EXPECT_EQ(built.target.pins()[0].componentNo, 2);
    EXPECT_EQ(built.messages, (std::vector<std::string>{"test.dsn:22: component 'U2' names package 'Missing', which "
                                                        "the library lacks: it is left out"}));
}

// The option has to reach the target even when the placement holds no component.
TEST(PlacementBuildTest, PlacementOptionSetsTheFlag) {
    BuiltLibrary built;
    buildLibrary(built, placementDesign("(place_control (flip_style rotate_first))"));
    ASSERT_TRUE(built.ok);
    EXPECT_TRUE(built.target.placementFlag());
}

TEST(PlacementBuildTest, PinsTakeTheirNetsWhateverTheScopeOrder) {
    // The net list comes first in the file: the pins still get their nets.
    const std::string network = "(network\n"
                                "  (net B (pins U1-1))\n"
                                "  (net A (pins U1-1 U2-2))\n"
                                "  (class tight A (rule (clearance 7))))\n";
    // The whole design is read here, because the checks need the nets and net classes along with
    // the pins.
    testing::ReadDesign design;
    testing::readDesign(design, testing::libraryDesign(network + std::string(LIBRARY) +
                                                       "(placement (component P (place U1 1 1 front 0)"
                                                       " (place U2 50 50 front 0 (pin 2 (clearance_class wide)))))",
                                                       RULES));
    ASSERT_EQ(design.result, DesignReadResult::READ_OK) << design.messages.front();
    const board::NetTable& nets = design.rules().netTable();
    // Looks the number up by name, so the checks do not depend on how nets are numbered. The
    // result is dereferenced unchecked, so the name must be that of a net in the design.
    const auto netNumber = [&](const char* name) { return nets.netNamed(name, 1)->netNumber(); };
    const auto& pins = design.target.pins();
    // Two components with two pins each, one component after the other: U1-1, U1-2, U2-1, U2-2.
    // The network names the first and the last of them, so the two in between must have no nets.
    ASSERT_EQ(pins.size(), 4u);
    // Nets in the order of their names, A before B.
    EXPECT_EQ(pins[0].nets, (std::vector<std::int32_t>{netNumber("A"), netNumber("B")}));
    EXPECT_TRUE(pins[1].nets.empty());
    EXPECT_TRUE(pins[2].nets.empty());
    EXPECT_EQ(pins[3].nets, (std::vector<std::int32_t>{netNumber("A")}));
    // A pin takes the class of its first net's class, unless its place entry names one.
    const board::NetClassPtr tight = nets.netNamed("A", 1)->getNetClass();
    // Makes sure that net A really got the class from the network scope, as the next checks
    // compare with that class.
    ASSERT_EQ(tight->name(), "tight");
    // The first net of U1-1 is A, so the class comes from "tight", although the file lists the pin
    // under B first.
    EXPECT_EQ(pins[0].clearanceClass, tight->itemClearanceClasses().get(board::ItemTypeRule::THROUGH_PIN));
    // Without this, the check above would also pass if the pin had simply kept the default; the
    // clearance rule of "tight" gives it a class of its own.
    EXPECT_NE(pins[0].clearanceClass, design.rules().defaultItemClearanceClass(board::ItemTypeRule::THROUGH_PIN));
    // U2-2 is on net A too, but the class in its place entry comes before that of the net.
    EXPECT_EQ(pins[3].clearanceClass, design.clearances().classIndex("wide"));
}

} // namespace
} // namespace marrowick::designfile
