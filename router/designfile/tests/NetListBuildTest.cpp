// The nets, via types, via rules, net classes and class pairs of the net
// list built into the rule book, and the routed wires into board items.

#include "router/board/ClearanceTable.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/designfile/tests/LibraryBuildTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

using testing::ReadDesign;
using testing::readDesign;

// Board units are 10 per file unit on this board. V1 is the via padstack.
std::string design(std::string_view network, std::string_view wiring = "") {
    // The via entry goes into the structure, where it names V1 as a padstack to use for vias. The
    // wiring follows the net list here; the test with the other order puts its text together
    // itself.
    return testing::libraryDesign("(library (padstack V1 (shape (circle signal 60))))\n(network\n" +
                                      std::string(network) + "\n)\n" + std::string(wiring),
                                  "(via V1)\n");
}

// Throws for an unknown net instead of handing out a null reference, so a missing net ends only
// the running test, with its name in the message.
const board::Net& net(const ReadDesign& read, const std::string& name, int subnet = 1) {
    const board::Net* found = read.rules().netTable().netNamed(name, subnet);
    if (!found) throw std::runtime_error("no net " + name);
    return *found;
}

TEST(NetListBuildTest, NetsWithPlaneFlagFixedTypeAndWidthClasses) {
    ReadDesign read;
    readDesign(read, design("(net GND (pins U1-1)) (net F (type fix)) (net W1 (rule (width 30)))\n"
                            "(net W2 (rule (width 30))) (net n 2 (subnets a-1) (subnets b-1))"));
    ASSERT_EQ(read.result, DesignReadResult::READ_OK) << read.messages.front();
    EXPECT_TRUE(net(read, "GND").alternateCosts());
    EXPECT_TRUE(net(read, "GND").routable());
    // A net of type fix exists like the others but is not to be routed.
    EXPECT_FALSE(net(read, "F").routable());
    const board::NetClassPtr& w1 = net(read, "W1").getNetClass();
    EXPECT_NE(w1, read.rules().defaultNetClass());
    // Both nets ask for width 30 and share one class object, which is not the default class.
    EXPECT_EQ(w1, net(read, "W2").getNetClass());
    // 30 file units are 300 board units, and half of that is 150. The rule names no layer, so it
    // holds on the first and the last layer alike.
    EXPECT_EQ(w1->halfWidth(0), 150);
    EXPECT_EQ(w1->halfWidth(2), 150);
    // The entry starts at subnet 2 and has two groups, so the second group becomes subnet 3.
    EXPECT_EQ(net(read, "n", 2).subnetNumber(), 2);
    EXPECT_EQ(net(read, "n", 3).subnetNumber(), 3);
}

TEST(NetListBuildTest, DefaultViaTypesAndViaRule) {
    ReadDesign read;
    // The net list names no via type or rule, so both have to come from the via padstack of the
    // structure.
    readDesign(read, design("(net a)"));
    ASSERT_EQ(read.result, DesignReadResult::READ_OK) << read.messages.front();
    const board::RuleBook& rules = read.rules();
    ASSERT_EQ(rules.viaTypes().count(), 1);
    EXPECT_EQ(rules.viaTypes().get(0)->name(), "V1");
    ASSERT_EQ(rules.viaPolicyCount(), 1);
    EXPECT_EQ(rules.viaPolicies()[0]->count(), 1);
    // The default class must point to the very rule in the rule book, not to an equal one.
    EXPECT_EQ(read.rules().defaultNetClass()->viaPolicy(), rules.viaPolicies()[0]);
}

TEST(NetListBuildTest, NetClassWithClearanceGetsItsOwnClassViaTypesAndRule) {
    ReadDesign read;
    readDesign(read, design("(net a) (net b)\n"
                            "(class K a (rule (width 40) (clearance 20)) (clearance_class K) (pull_tight off))"));
    ASSERT_EQ(read.result, DesignReadResult::READ_OK) << read.messages.front();
    const board::NetClassPtr k = read.rules().netClasses().findByName("K");
    ASSERT_TRUE(k);
    EXPECT_EQ(net(read, "a").getNetClass(), k);
    EXPECT_NE(net(read, "b").getNetClass(), k);
    const int own = read.clearances().classIndex("K");
    // Asserted because the index is used for table access right below, where the index of a failed
    // lookup would be no use.
    ASSERT_GE(own, 2);
    EXPECT_EQ(k->clearanceClass(), own);
    // A clearance is scaled but not halved: 20 file units give 200. The half width is 200 as well,
    // but from 40 times 10 divided by 2.
    EXPECT_EQ(read.clearances().getValue(own, own, 0), 200);
    EXPECT_EQ(k->halfWidth(0), 200);
    EXPECT_FALSE(k->classSwitch());
    // The class needs vias with its own clearance, so a second via type is made from V1, named by
    // the padstack, a dash and the class.
    const board::ViaTypePtr viaType = read.rules().viaTypes().findByName("V1-K");
    ASSERT_TRUE(viaType);
    // The via type takes the clearance class that the net class keeps for vias, which need not be
    // looked up by the class name.
    EXPECT_EQ(viaType->clearanceClass(), k->itemClearanceClasses().get(board::ItemTypeRule::VIA));
    ASSERT_TRUE(k->viaPolicy());
    EXPECT_EQ(k->viaPolicy()->name(), "K");
}

TEST(NetListBuildTest, ClassPairSetsTheFirstClassAgainstTheOthers) {
    ReadDesign read;
    // X is not a class, so A counts as the first one. The rule then applies to A with B and A with
    // C, at 7 times 10 board units.
    readDesign(read, design("(class A) (class B) (class C)\n"
                            "(class_class (classes X A B C) (rule (clearance 7)))"));
    ASSERT_EQ(read.result, DesignReadResult::READ_OK);
    // The unknown class X is reported.
    EXPECT_EQ(read.messages.size(), 1u);
    const board::ClearanceTable& table = read.clearances();
    const int a = table.classIndex("A");
    const int b = table.classIndex("B");
    const int c = table.classIndex("C");
    ASSERT_TRUE(a > 0 && b > 0 && c > 0);
    EXPECT_EQ(table.getValue(a, b, 0), 70);
    // Asked with the indices swapped and on another layer: the value is set in both directions and
    // on the layers at both ends.
    EXPECT_EQ(table.getValue(c, a, 2), 70);
    // B and C are both named in the entry but neither is the first, so their clearance to each
    // other stays untouched.
    EXPECT_NE(table.getValue(b, c, 0), 70);
}

TEST(NetListBuildTest, UsableLayersClearTheOtherWidths) {
    ReadDesign read;
    readDesign(read, design("(class K (rule (width 40)) (circuit (use_layer Bottom)))"));
    ASSERT_EQ(read.result, DesignReadResult::READ_OK);
    const board::NetClassPtr k = read.rules().netClasses().findByName("K");
    // A width of zero marks the layer as not usable for the class. Only Bottom, which use_layer
    // names, keeps its 40 times 10 divided by 2.
    EXPECT_EQ(k->halfWidth(0), 0);
    EXPECT_EQ(k->halfWidth(2), 200);
    EXPECT_FALSE(k->isLayerActive(0));
    EXPECT_TRUE(k->isLayerActive(2));
}

// The wiring comes before the net list here, as one writer orders them:
// the wires still get their nets.
TEST(NetListBuildTest, WiresAndViasGetTheirNetsWhateverTheScopeOrder) {
    ReadDesign read;
    const std::string text = testing::libraryDesign(
        "(library (padstack V1 (shape (circle signal 60))))\n"
        "(wiring (wire (path Top 2 10 10 100 10) (net n) (type protect))\n"
        "        (wire (path Bottom 2 10 10 10 100))\n"
        "        (via V1 100 10 (net n)) (via V1 100 10 (net n)) (via V1 200 10 (net x)))\n"
        "(network (net n 1 (subnets a-1) (subnets b-1)))\n",
        "(via V1)\n");
    readDesign(read, text);
    ASSERT_EQ(read.result, DesignReadResult::READ_OK);
    const auto& traces = read.target.traces();
    ASSERT_EQ(traces.size(), 2u);
    // The wire names n without a subnet, so it gets the numbers of both subnets, in subnet order.
    const std::vector<std::int32_t> both{net(read, "n", 1).netNumber(), net(read, "n", 2).netNumber()};
    EXPECT_EQ(traces[0].nets, both);
    EXPECT_EQ(traces[0].layer, 0);
    // Width 2 gives 20 board units and a half width of 10.
    EXPECT_EQ(traces[0].halfWidth, 10);
    EXPECT_EQ(traces[0].lock, ItemLockLevel::USER_LOCKED);
    // A wire that names its net keeps it. One without a net, like the second, is flagged to take
    // it from what it touches.
    EXPECT_FALSE(traces[0].netFromContacts);
    EXPECT_TRUE(traces[1].nets.empty());
    EXPECT_TRUE(traces[1].netFromContacts);
    // The second via at the same place is reported and not made; the one
    // of an unknown net is made without nets.
    ASSERT_EQ(read.target.vias().size(), 2u);
    EXPECT_EQ(read.target.vias()[0].centre, geometry::IntegerPoint(1000, 100));
    EXPECT_EQ(read.target.vias()[0].nets, both);
    EXPECT_TRUE(read.target.vias()[1].nets.empty());
    // One message for the repeated via and one for the unknown net x.
    EXPECT_EQ(read.messages.size(), 2u);
    // Normalizing runs once for the whole read, not after each of the five wiring entries.
    EXPECT_EQ(read.target.normalizeCalls(), 1);
}

TEST(NetListBuildTest, WiresThatCannotBeMadeAreLeftOut) {
    ReadDesign read;
    // Three reasons to leave out a wire: its end at 5000 lies outside the board of 1000, its two
    // corners coincide, and signal names no single layer. Each gives one message, and the read
    // still succeeds.
    readDesign(read, design("(net n)", "(wiring (wire (path Top 2 10 10 5000 10) (net n))\n"
                                       "  (wire (path Top 2 10 10 10 10) (net n))\n"
                                       "  (wire (path signal 2 10 10 20 10) (net n)))"));
    ASSERT_EQ(read.result, DesignReadResult::READ_OK);
    EXPECT_TRUE(read.target.traces().empty());
    EXPECT_EQ(read.messages.size(), 3u);
}

TEST(NetListBuildTest, ViaOfAnUnknownPadstackFailsTheRead) {
    ReadDesign read;
    readDesign(read, design("(net n)", "(wiring (via NOPE 10 10 (net n)))"));
    // Unlike an unknown net, an unknown padstack ends the read, since without it the via has no
    // shape to be made from.
    EXPECT_EQ(read.result, DesignReadResult::READ_ERROR);
    ASSERT_FALSE(read.messages.empty());
    EXPECT_NE(read.messages.back().find("NOPE"), std::string::npos);
}

} // namespace
} // namespace marrowick::designfile
