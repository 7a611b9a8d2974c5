/*
 * Pins down how nets and net classes are numbered, named, looked up and described, and what they
 * answer to arguments out of range. The fixture's rule book supplies the net table and the default
 * class that new nets start in; the class tests build NetClass objects or a separate NetClassTable
 * by hand instead. Questions about a net's items are answered by the board set on the net table,
 * for which FakeBoard stands in. Diagnostics are counted with DiagnosticsCapture, and info text is
 * read back through RecordingInfoOutput.
 */
#include "router/board/NetTable.h"

#include "RuleFixtures.h"
#include "router/board/NetClassTable.h"
#include "router/board/RuleBook.h"
#include "router/board/output/RecordingInfoOutput.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <thread>

namespace marrowick::board {
namespace {

using geometry::DiagnosticsCapture;
using testing::layerStack;

// Four layers, of which layer 2 is a plane. The members depend on their order of declaration: the
// clearance table needs the layers, the rule book needs both, and nets refers into the rule book.
struct NetFixture : ::testing::Test {
    LayerStructurePtr layers = layerStack(4, {2});
    std::shared_ptr<ClearanceTable> table = ClearanceTable::createDefault(layers, 0);
    RuleBook rules{layers, table};
    NetTable& nets = rules.netTable();
};

TEST_F(NetFixture, NetsAreNumberedFromOneInInsertionOrder) {
    // The last two arguments are the alternate costs flag and the routable flag, as VCC shows
    // below with true and false. The number after the name is the subnet, which has no part in the
    // net number.
    Net* gnd = nets.addNet("GND", 1, false, true);
    Net* vcc = nets.addNet("VCC", 1, true, false);
    Net* gnd2 = nets.addNet("GND", 2, false, true);
    EXPECT_EQ(gnd->netNumber(), 1);
    EXPECT_EQ(vcc->netNumber(), 2);
    EXPECT_EQ(gnd2->netNumber(), 3);
    EXPECT_EQ(nets.count(), 3);
    EXPECT_TRUE(vcc->alternateCosts());
    EXPECT_FALSE(vcc->routable());
    EXPECT_EQ(gnd->getNetClass(), rules.defaultNetClass()) << "new nets start in the default class";
    EXPECT_EQ(&gnd->netTable(), &nets);
}

TEST_F(NetFixture, GetNetAnswersNullOutsideOneToCount) {
    nets.addNet("A", 1, false, true);
    nets.addNet("B", 1, false, true);
    struct Case {
        std::int32_t netNo;
        const char* expected; // null for none
    };
    const Case cases[] = {{0, nullptr}, {-1, nullptr}, {1, "A"}, {2, "B"}, {3, nullptr}, {INT32_MAX, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.netNo);
        Net* net = nets.getNet(c.netNo);
        if (!c.expected) {
            EXPECT_EQ(net, nullptr);
        } else {
            ASSERT_NE(net, nullptr);
            EXPECT_EQ(net->name(), c.expected);
        }
    }
}

TEST(NetTable, ValidNetNumbers) {
    struct Case {
        std::int32_t n;
        bool valid;
    };
    // Validity is a fixed range from 1 to 9999999 and is asked without a table, so a valid number
    // need not belong to an existing net.
    const Case cases[] = {{0, false}, {-5, false}, {1, true}, {9999999, true}, {10000000, false}, {INT32_MIN, false}};
    for (const auto& c : cases) EXPECT_EQ(NetTable::isValidNetNumber(c.n), c.valid) << c.n;
}

TEST_F(NetFixture, LookupByNameFindsEverySubnet) {
    nets.addNet("GND", 1, false, true);
    nets.addNet("VCC", 1, false, true);
    nets.addNet("GND", 2, false, true);
    // The pointers are the table's own objects, since netNamed gives the same one for subnet 2.
    // Names are matched with case, so gnd finds nothing.
    auto all = nets.netsNamed("GND");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->subnetNumber(), 1);
    EXPECT_EQ(all[1]->subnetNumber(), 2);
    EXPECT_EQ(nets.netNamed("GND", 2), all[1]);
    EXPECT_EQ(nets.netNamed("GND", 3), nullptr);
    EXPECT_EQ(nets.netNamed("gnd", 1), nullptr);
    EXPECT_TRUE(nets.netsNamed("none").empty());
}

TEST_F(NetFixture, NewNetsTakeAFreeLocalisedName) {
    nets.addNet("net2", 1, false, true);
    Net* first = nets.addNewNet(Locale::english());
    EXPECT_EQ(first->name(), "net3") << "net2 is taken";
    EXPECT_EQ(first->netNumber(), 2);
    EXPECT_EQ(first->subnetNumber(), 1);
    EXPECT_TRUE(first->routable());
    // The search starts at the next net number, not at 1: two nets exist by now, so Netz3 is
    // chosen although Netz1 and Netz2 are free.
    EXPECT_EQ(nets.addNewNet(Locale::german())->name(), "Netz3");
}

TEST_F(NetFixture, NetsCompareByName) {
    Net* b = nets.addNet("B", 1, false, true);
    Net* a = nets.addNet("A", 1, false, true);
    Net* a2 = nets.addNet("A", 2, false, true);
    EXPECT_GT(b->compareTo(*a), 0);
    EXPECT_LT(Net::compare(*a, *b), 0);
    // Only the name counts. Two subnets of one net name compare as equal, so a result of 0 does
    // not mean the same net.
    EXPECT_EQ(a->compareTo(*a2), 0);
}

// A board that reports fixed answers for net 1.
class FakeBoard final : public NetItemQueries {
public:
    // The lists are built from a length alone, so tests may look at their size but not at their
    // entries.
    ItemList itemsOfNet(int netNo) const override { return ItemList(netNo == 1 ? 3 : 0); }
    PinList pinsOfNet(int netNo) const override { return PinList(netNo == 1 ? 2 : 0); }
    ItemList fixedMembersOfNet(int netNo) const override { return ItemList(netNo == 1 ? 1 : 0); }
    double traceLengthOfNet(int netNo) const override { return netNo == 1 ? 125.0 : 0.0; }
    int viaCountOfNet(int netNo) const override { return netNo == 1 ? 4 : 0; }
};

TEST_F(NetFixture, NetAsksItsBoardAndAnswersEmptyWithoutOne) {
    Net* net = nets.addNet("SIG", 1, false, true);
    EXPECT_TRUE(net->items().empty());
    EXPECT_TRUE(net->pins().empty());
    EXPECT_EQ(net->traceLength(), 0.0);
    EXPECT_EQ(net->viaCount(), 0);

    FakeBoard board;
    nets.setBoard(&board);
    EXPECT_EQ(nets.board(), &board);
    EXPECT_EQ(net->items().size(), 3u);
    EXPECT_EQ(net->pins().size(), 2u);
    EXPECT_EQ(net->fixedMembers().size(), 1u);
    EXPECT_EQ(net->traceLength(), 125.0);
    EXPECT_EQ(net->viaCount(), 4);

    RecordingInfoOutput out;
    net->printInfo(out, Locale::english());
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{"net SIG, net class [default], pins 2, vias 4, trace length 125"}));
    out.clear();
    nets.printInfo(out, Locale::english());
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"1 nets"}));
}

TEST_F(NetFixture, NetsAddedFromSeveralThreadsGetDistinctNumbers) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 100; ++i) nets.addNet(testing::numbered("n", t), i, false, true);
        });
    for (auto& t : threads) t.join();
    // An assertion, because getNet answers null past the count and the loop below dereferences its
    // result. Finding numbers 1 to 400 each in place shows that no call was lost and no number was
    // given twice.
    ASSERT_EQ(nets.count(), 400);
    for (int n = 1; n <= 400; ++n) EXPECT_EQ(nets.getNet(n)->netNumber(), n);
    EXPECT_EQ(rules.netClasses().count(), 1) << "one default class, however many threads asked";
}

// ---- net classes ------------------------------------------------------------

TEST(ItemClearanceClasses, NewSetHoldsZeroForNoneAndOneElsewhere) {
    ItemClearanceClasses classes;
    for (ItemTypeRule rule : itemTypeRuleValues())
        EXPECT_EQ(classes.get(rule), rule == ItemTypeRule::NONE ? 0 : 1) << name(rule);
    classes.setAll(4);
    EXPECT_EQ(classes.get(ItemTypeRule::NONE), 0);
    EXPECT_EQ(classes.get(ItemTypeRule::AREA), 4);
    classes.set(ItemTypeRule::VIA, 7);
    classes.set(ItemTypeRule::NONE, 9);
    ItemClearanceClasses copy(classes);
    EXPECT_EQ(copy.get(ItemTypeRule::VIA), 7);
    EXPECT_EQ(copy.get(ItemTypeRule::TRACE), 4);
    EXPECT_EQ(copy.get(ItemTypeRule::NONE), 0) << "the copy takes the item kinds only";
}

TEST(ItemTypeRule, OrdinalsAndNames) {
    auto values = itemTypeRuleValues();
    ASSERT_EQ(values.size(), 6u);
    // Position, ordinal and name have to agree, and each name has to lead back to its value.
    // Lookup by name is strict about case, so via in lower case throws below.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ordinal(values[static_cast<std::size_t>(i)]), i);
        EXPECT_EQ(itemTypeRuleFromName(name(values[static_cast<std::size_t>(i)])), values[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(values[2], ItemTypeRule::VIA);
    EXPECT_THROW(itemTypeRuleFromName("via"), std::invalid_argument);
}

TEST_F(NetFixture, NewClassStartsWithZeroWidthsAndTheSignalLayersUsable) {
    NetClass netClass("c", layers, table);
    EXPECT_EQ(netClass.layerCount(), 4);
    for (int layer = 0; layer < 4; ++layer) {
        EXPECT_EQ(netClass.halfWidth(layer), 0);
        EXPECT_EQ(netClass.isLayerActive(layer), layer != 2) << "layer 2 is a plane";
    }
    EXPECT_EQ(netClass.clearanceClass(), 0);
    EXPECT_EQ(netClass.viaPolicy(), nullptr);
    EXPECT_FALSE(netClass.pushLocked());
    EXPECT_TRUE(netClass.classSwitch());
    EXPECT_FALSE(netClass.contactSwitch());
    EXPECT_EQ(netClass.minTraceLength(), 0.0);
    EXPECT_EQ(netClass.maxTraceLength(), 0.0);
}

TEST_F(NetFixture, LayersOutsideTheClassGiveZeroFalseOrNoChange) {
    NetClass netClass("c", layers, table);
    // A width other than 0 on every layer, so that the zeros below cannot be stored values.
    netClass.setHalfWidthAllLayers(100);
    DiagnosticsCapture capture;
    EXPECT_EQ(netClass.halfWidth(-1), 0);
    EXPECT_EQ(netClass.halfWidth(4), 0);
    EXPECT_EQ(capture.count(), 2u);
    EXPECT_FALSE(netClass.isLayerActive(-1));
    EXPECT_FALSE(netClass.isLayerActive(4));
    netClass.setHalfWidth(4, 7);
    netClass.setLayerActive(-1, true);
    // The two reports come from the halfWidth reads. An unchanged count shows that the
    // isLayerActive reads are quiet as well as the setters.
    EXPECT_EQ(capture.count(), 2u) << "setters ignore a bad layer quietly";
}

TEST_F(NetFixture, InnerAndAllLayerSetters) {
    NetClass netClass("c", layers, table);
    netClass.setHalfWidthAllLayers(100);
    // Inner means every layer but the first and the last, here 1 and 2, whether signal or plane.
    // The call has to follow the one for all layers, which would otherwise overwrite it.
    netClass.setHalfWidthInnerLayers(50);
    EXPECT_EQ(netClass.halfWidth(0), 100);
    EXPECT_EQ(netClass.halfWidth(1), 50);
    EXPECT_EQ(netClass.halfWidth(2), 50);
    EXPECT_EQ(netClass.halfWidth(3), 100);
    netClass.setAllLayersActive(false);
    netClass.setInnerLayersActive(true);
    EXPECT_FALSE(netClass.isLayerActive(0));
    EXPECT_TRUE(netClass.isLayerActive(1));
    EXPECT_TRUE(netClass.isLayerActive(2));
    EXPECT_FALSE(netClass.isLayerActive(3));
}

TEST(NetClass, WidthDifferencesLookAtSignalLayersOnly) {
    struct Case {
        const char* name;
        int layers;
        std::vector<int> planes;
        std::vector<std::int32_t> widths;
        // Whether the signal layers differ at all: {5, 0, 5, 5} does not when layer 1 is a plane.
        bool layerDependent;
        // Whether the inner signal layers differ among themselves: {5, 7, 7, 7, 5} does not, as
        // the 7s agree, but {5, 5, 7, 5, 5} does. A single inner layer has nothing to differ from.
        bool innerDiffer;
    };
    const Case cases[] = {
        {"uniform", 4, {}, {5, 5, 5, 5}, false, false},
        {"bottom differs", 4, {}, {5, 5, 5, 9}, true, false},
        {"inner differs", 5, {}, {5, 5, 7, 5, 5}, true, true},
        {"first inner is the reference", 5, {}, {5, 7, 7, 7, 5}, true, false},
        {"plane ignored", 4, {1}, {5, 0, 5, 5}, false, false},
        {"inner plane ignored", 5, {2}, {5, 5, 0, 5, 5}, false, false},
        {"three layers never differ inside", 3, {}, {5, 9, 5}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layers = layerStack(c.layers, c.planes);
        NetClass netClass("c", layers, ClearanceTable::createDefault(layers, 0));
        for (int layer = 0; layer < c.layers; ++layer)
            netClass.setHalfWidth(layer, c.widths[static_cast<std::size_t>(layer)]);
        EXPECT_EQ(netClass.isLayerDependentWidth(), c.layerDependent);
        EXPECT_EQ(netClass.innerWidthsDiffer(), c.innerDiffer);
    }
}

TEST_F(NetFixture, AppendNewPicksTheFirstFreeNumber) {
    NetClassTable classes;
    classes.add("class1", layers, table);
    classes.add("class2", layers, table);
    EXPECT_EQ(classes.appendNew(Locale::english(), table, layers)->name(), "class3");
    classes.add("class5", layers, table);
    // The search goes up from 1 and takes the first gap, which is 4 here; the next call finds 5
    // taken and gives 6. Klasse1 is free because the German prefix makes different names.
    EXPECT_EQ(classes.appendNew(Locale::english(), table, layers)->name(), "class4");
    EXPECT_EQ(classes.appendNew(Locale::english(), table, layers)->name(), "class6");
    EXPECT_EQ(classes.appendNew(Locale::german(), table, layers)->name(), "Klasse1");
    EXPECT_EQ(classes.count(), 7);
}

TEST_F(NetFixture, FindMatchingWantsTheSamePolicyObjectClassAndWidths) {
    NetClassTable classes;
    auto policy = std::make_shared<ViaPolicy>("p");
    auto twin = std::make_shared<ViaPolicy>("p");
    auto a = classes.add("a", layers, table);
    a->setHalfWidthAllLayers(100);
    a->setClearanceClass(1);
    a->setViaPolicy(policy);
    auto b = classes.add("b", layers, table);
    b->setHalfWidthAllLayers(100);
    // Layer 3 is what sets b apart from a. It keeps b from matching a uniform 100, and one layer
    // of 80 is not enough to match a uniform 80.
    b->setHalfWidth(3, 80);
    b->setClearanceClass(1);
    b->setViaPolicy(policy);

    EXPECT_EQ(classes.findMatching(100, 1, policy.get()), a);
    EXPECT_EQ(classes.findMatching(100, 1, twin.get()), nullptr) << "a policy of the same name is not the same";
    EXPECT_EQ(classes.findMatching(100, 2, policy.get()), nullptr);
    EXPECT_EQ(classes.findMatching(80, 1, policy.get()), nullptr);

    const std::int32_t perLayer[] = {100, 100, 100, 80};
    EXPECT_EQ(classes.findMatchingPerLayer(perLayer, 1, policy.get()), b);
    const std::int32_t tooShort[] = {100, 100};
    DiagnosticsCapture capture;
    EXPECT_EQ(classes.findMatchingPerLayer(tooShort, 1, policy.get()), nullptr);
    EXPECT_EQ(capture.count(), 1u);
}

TEST_F(NetFixture, ClassTableLookupsAndRemoval) {
    NetClassTable classes;
    auto a = classes.add("a", layers, table);
    auto b = classes.add("b", layers, table);
    EXPECT_EQ(classes.get(1), b);
    EXPECT_THROW(classes.get(2), std::out_of_range);
    EXPECT_EQ(classes.findByName("a"), a);
    EXPECT_EQ(classes.findByName("A"), nullptr);
    EXPECT_EQ(a->number(), 1);
    EXPECT_EQ(b->number(), 2);
    EXPECT_TRUE(classes.remove(*a));
    EXPECT_FALSE(classes.remove(*a));
    // Positions start at 0 and close up after a removal, while numbers start at 1 and leave gaps:
    // b moves to position 0, number 1 finds nothing any more, and c gets 3 although only two
    // classes are left.
    EXPECT_EQ(classes.get(0), b);
    auto c = classes.add("c", layers, table);
    EXPECT_EQ(c->number(), 3) << "numbers are never reused";
    EXPECT_EQ(classes.findByNumber(3), c);
    EXPECT_EQ(classes.findByNumber(1), nullptr);
}

TEST_F(NetFixture, ClassDescribesItself) {
    // A default clearance table already holds classes 0 and 1, so the new one gets number 2, which
    // the rest of the test relies on.
    table->addClass("wide");
    auto policy = std::make_shared<ViaPolicy>("vias");
    NetClass netClass("power", layers, table);
    netClass.setClearanceClass(2);
    netClass.setViaPolicy(policy);
    netClass.setHalfWidthAllLayers(50);
    RecordingInfoOutput out;
    netClass.printInfo(out, Locale::english());
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"net class power", "clearance class [wide]", "via rule [vias]",
                                                     "trace width 100"}));
    ASSERT_EQ(out.links().size(), 2u);
    // Links follow the order of the lines and carry the very objects, the clearance row and the
    // via policy, not just their names.
    EXPECT_EQ(out.links()[0].objects.at(0).get(), table->row(2).get());
    EXPECT_EQ(out.links()[1].objects.at(0).get(), policy.get());

    netClass.setPushLocked(true);
    // One differing width switches the text from a single line to one line per layer, the plane L2
    // included. Widths are printed in full, so the half width 30 shows as 60.
    netClass.setHalfWidth(1, 30);
    out.clear();
    netClass.printInfo(out, Locale::english());
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{"net class power", "clearance class [wide]", "traces are not pushed",
                                        "via rule [vias]", "trace widths per layer", "L0 100", "L1 60", "L2 100",
                                        "L3 100"}));
}

} // namespace
} // namespace marrowick::board
