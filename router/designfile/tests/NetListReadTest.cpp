// The net list scope read into records: nets and their pin groups, a bad
// net entry skipped to its end, net classes, class pairs, via types and via
// rules, and the pin-to-net index.

#include "router/designfile/NetListData.h"
#include "router/designfile/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

using testing::readRecords;

// The second text lands behind the net list but inside the pcb scope, which lets a test check that
// reading goes on after the net list. The two closing brackets added here matter for entries that
// leave brackets open.
std::string network(std::string_view body, std::string_view after = "") {
    return "(pcb t\n(network\n" + std::string(body) + "\n)\n" + std::string(after) + ")\n";
}

// The pins come from a set, so they appear sorted and without repeats, not in file order. A key
// the table does not know gives a null set and so an empty list.
std::vector<std::string> pinTexts(const NetPinTable& table, const NetKey& key) {
    std::vector<std::string> texts;
    if (const std::set<PinRef>* pins = table.pins(key)) {
        for (const PinRef& pin : *pins) texts.push_back(pin.componentName + "-" + pin.pinName);
    }
    return texts;
}

struct NetCase {
    const char* name;
    const char* entry;
    // Per net made, in order: "name/subnet:pin pin ...".
    std::vector<std::string> nets;
};

TEST(NetListReadTest, NetEntriesAndTheirGroups) {
    // A name alone makes subnet 1 without pins. Subnet groups count up from the number after the
    // name, so 3 with two groups gives 3 and 4. Ordered pins make one net for each neighbouring
    // pair: three pins give two nets that share b-1, and a single pin gives none.
    const NetCase cases[] = {
        {"name only", "(net A)", {"A/1:"}},
        {"plain pins", "(net GND (pins U1-7 C1-2))", {"GND/1:C1-2 U1-7"}},
        {"duplicates collapse, name order", "(net N (pins b-2 a-1 b-2))", {"N/1:a-1 b-2"}},
        {"first subnet and subnet groups", "(net n 3 (subnets a-1 b-1) (subnets c-1))", {"n/3:a-1 b-1", "n/4:c-1"}},
        {"subnet groups win over pins", "(net n (pins x-1 y-1) (subnets a-1))", {"n/1:a-1"}},
        {"ordered pins chain", "(net n (order a-1 b-1 c-1))", {"n/1:a-1 b-1", "n/2:b-1 c-1"}},
        {"one ordered pin makes no net", "(net n (order a-1))", {}},
        {"quoted names", "(net \"Net-(C2-Pad1)\" (pins \"TA-101\"-1 R3-1))", {"Net-(C2-Pad1)/1:R3-1 TA-101-1"}},
        {"unknown items skipped", "(net n (foo (bar 1)) (pins a-1))", {"n/1:a-1"}},
    };
    for (const NetCase& c : cases) {
        SCOPED_TRACE(c.name);
        DesignRecords records;
        std::vector<std::string> messages;
        // A fresh set of records for each entry. An entry that makes no net is still a successful
        // read without messages.
        ASSERT_TRUE(readRecords(network(c.entry), records, &messages));
        EXPECT_TRUE(messages.empty()) << messages.front();
        std::vector<std::string> nets;
        for (const NetCreation& net : records.netList.nets) {
            std::string text = net.key.name + "/" + std::to_string(net.key.subnet) + ":";
            // The pins are not part of the net record. They are looked up in the pin table by the
            // same key, so this also checks that the two agree.
            const std::vector<std::string> pins = pinTexts(records.netList.pinTable, net.key);
            // The blank goes before each pin but the first, so a net without pins ends in the
            // colon, as in A/1:.
            for (std::size_t i = 0; i < pins.size(); ++i) text += (i ? " " : "") + pins[i];
            nets.push_back(text);
        }
        EXPECT_EQ(nets, c.nets);
    }
}

TEST(NetListReadTest, TypeAndRulesOfANet) {
    DesignRecords records;
    ASSERT_TRUE(readRecords(network("(net a (type fix) (pins u-1))\n"
                                    "(net b (rule (width 0.3)) (pins u-2))\n"
                                    "(net c (type route))"),
                            records));
    ASSERT_EQ(records.netList.nets.size(), 3u);
    // Only the type fix sets the flag. A net without a type and one of type route both leave it
    // off.
    EXPECT_TRUE(records.netList.nets[0].fixed);
    EXPECT_FALSE(records.netList.nets[1].fixed);
    ASSERT_EQ(records.netList.nets[1].rules.size(), 1u);
    // Records keep the file's own units: 0.3 is neither scaled nor halved before the build. The
    // get throws if the rule is of another kind, which fails the test too.
    EXPECT_EQ(std::get<WidthRule>(records.netList.nets[1].rules[0]).width, 0.3);
    EXPECT_FALSE(records.netList.nets[2].fixed);
}

// One bad net entry must not end the net list: the nets after it and the
// scopes after the net list are still read.
TEST(NetListReadTest, BadNetEntryIsSkippedToItsEnd) {
    const char* bad[] = {
        "(net (pins a-1))",                  // no name
        "(net A (pins a-1 (x y) b-2))",      // a bracket among the pins
        "(net A (pins a-))",                 // no pin name
        "(net A (type fix extra) (pins a-1))", // a stray value in the type
    };
    for (const char* entry : bad) {
        SCOPED_TRACE(entry);
        DesignRecords records;
        std::vector<std::string> messages;
        // Behind the bad entry stand a good net, a class, a structure and a wiring scope. If the
        // skip stopped too early or ran too far, one of them would be lost or the read would fail.
        ASSERT_TRUE(readRecords(network(std::string(entry) + "\n(net B (pins c-1))\n(class K B)",
                                        "(structure (layer Top (type signal)) (boundary (rect pcb 0 0 9 9)))\n"
                                        "(wiring (via V 1 2))\n"),
                                records, &messages));
        EXPECT_FALSE(messages.empty());
        // Needed before back() is called. The number of nets is left open, so the test does not
        // settle whether a bad entry leaves a net of its own.
        ASSERT_FALSE(records.netList.nets.empty());
        EXPECT_EQ(records.netList.nets.back().key.name, "B");
        ASSERT_EQ(records.netList.netClasses.size(), 1u);
        // The via stands in a scope after the net list, so it is found only if the brackets of the
        // bad entry were matched correctly.
        EXPECT_EQ(records.wiring.vias.size(), 1u);
    }
}

TEST(NetListReadTest, EndOfInputInsideTheNetListFails) {
    // Written without the network helper, whose closing brackets would end the scopes. A bad entry
    // can be skipped to its bracket, but here there is none to skip to, so the read has to fail.
    for (const char* text : {"(pcb t (network (net A (pins a-1", "(pcb t (network (net A", "(pcb t (network"}) {
        SCOPED_TRACE(text);
        DesignRecords records;
        std::vector<std::string> messages;
        EXPECT_FALSE(readRecords(text, records, &messages));
        EXPECT_FALSE(messages.empty());
    }
}

TEST(NetListReadTest, NetClassEntry) {
    DesignRecords records;
    std::vector<std::string> messages;
    // Each kind of entry occurs in one class. The unknown scope at the end must be passed over
    // without a message.
    ASSERT_TRUE(readRecords(network("(class K a \"b c\" (via_rule R) (clearance_class K)\n"
                                    "  (rule (width 0.4) (clearance 0.2))\n"
                                    "  (layer_rule Top (rule (width 0.5)))\n"
                                    "  (circuit (use_via V1 V2) (use_layer Top) (length 5 10))\n"
                                    "  (shove_fixed on) (pull_tight off) (unknown 1))"),
                            records, &messages));
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(records.netList.netClasses.size(), 1u);
    const NetClassRecord& k = records.netList.netClasses[0];
    EXPECT_EQ(k.name, "K");
    // The bare values after the class name are its nets, up to the first scope. The quoted name
    // with a blank stays one net.
    EXPECT_EQ(k.memberNetNames, (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(k.viaRuleName, "R");
    EXPECT_EQ(k.clearanceClassName, "K");
    // One rule scope holds two rules, a width and a clearance, and gives two records. The width
    // for Top is kept apart under the layer rules.
    EXPECT_EQ(k.rules.size(), 2u);
    ASSERT_EQ(k.layerRules.size(), 1u);
    EXPECT_EQ(k.layerRules[0].layerNames, std::vector<std::string>{"Top"});
    // Via padstacks, usable layers and lengths all come out of the one circuit scope. The length
    // gives the minimum first, then the maximum.
    EXPECT_EQ(k.viaPadstackNames, (std::vector<std::string>{"V1", "V2"}));
    EXPECT_EQ(k.usableLayerNames, std::vector<std::string>{"Top"});
    EXPECT_EQ(k.minimumLength, 5.0);
    EXPECT_EQ(k.maximumLength, 10.0);
    // The first flag follows shove_fixed and the second pull_tight. Opposite values in the text
    // show that the two are not mixed up.
    EXPECT_TRUE(k.firstRoutingFlag);
    EXPECT_FALSE(k.secondRoutingFlag);
}

TEST(NetListReadTest, ViaTypesViaRulesAndClassPairs) {
    DesignRecords records;
    ASSERT_TRUE(readRecords(network("(via T1 V1 default) (via T2 V2 wide attach)\n"
                                    "(via_rule R T1 T2) (via_rule lonely)\n"
                                    "(class_class (classes A B C) (rule (clearance 3)))"),
                            records));
    const NetListData& data = records.netList;
    ASSERT_EQ(data.viaTypes.size(), 2u);
    EXPECT_EQ(data.viaTypes[0].padstackName, "V1");
    // The word attach is optional after the clearance class, and without it the flag stays off.
    EXPECT_FALSE(data.viaTypes[0].attach);
    EXPECT_EQ(data.viaTypes[1].clearanceClassName, "wide");
    EXPECT_TRUE(data.viaTypes[1].attach);
    // A via rule that lists no via type is kept as well.
    ASSERT_EQ(data.viaRules.size(), 2u);
    // The list starts with the name of the rule itself, so the via types begin at index 1.
    EXPECT_EQ(data.viaRules[0].names, (std::vector<std::string>{"R", "T1", "T2"}));
    ASSERT_EQ(data.classPairs.size(), 1u);
    // The order is kept as written. The build relies on it, since it sets the first class against
    // the others.
    EXPECT_EQ(data.classPairs[0].classNames, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(NetListReadTest, MalformedRuleEntriesFailTheRead) {
    // Bad entries other than nets are not skipped: they end the read. Here a via type lacks its
    // clearance class, another has a value after attach, a rule holds a bracket, and a class has
    // no name. The last entry leaves two brackets open, which use up the two that network adds, so
    // the text ends inside the net list.
    for (const char* entry : {"(via T1 V1)", "(via T1 V1 c attach x)", "(via_rule R (x))", "(class)",
                              "(class K (circuit (length 5)) (x"}) {
        SCOPED_TRACE(entry);
        DesignRecords records;
        std::vector<std::string> messages;
        EXPECT_FALSE(readRecords(network(entry), records, &messages));
        EXPECT_FALSE(messages.empty());
    }
}

TEST(NetListReadTest, PinIndexFollowsThePins) {
    NetPinTable table;
    const NetKey a{"A", 1};
    const NetKey b{"B", 1};
    const NetKey a2{"A", 2};
    // Added out of order on purpose: the lookups below must give the nets sorted by name and then
    // by subnet, not as they were added.
    ASSERT_TRUE(table.addNet(b));
    ASSERT_TRUE(table.addNet(a));
    ASSERT_TRUE(table.addNet(a2));
    // A key that is already there is refused, and the table keeps the net it has.
    EXPECT_FALSE(table.addNet(a));
    // A pin may belong to several nets, so the index from pin to nets holds a list. Pin 1 of U1
    // goes into all three nets.
    table.setPins(b, {{"U1", "1"}});
    table.setPins(a2, {{"U1", "1"}, {"U2", "3"}});
    table.setPins(a, {{"U1", "1"}});
    EXPECT_EQ(table.netsOfPin("U1", "1"), (std::vector<NetKey>{a, a2, b}));
    // Replacing the pins of a net takes it out of the old pins' lists.
    table.setPins(a2, {{"U2", "3"}});
    // Net A/2 had this pin before and gave it up with the new set. If the index were only added
    // to, the net would still be listed here.
    EXPECT_EQ(table.netsOfPin("U1", "1"), (std::vector<NetKey>{a, b}));
    EXPECT_EQ(table.netsOfPin("U2", "3"), std::vector<NetKey>{a2});
    EXPECT_TRUE(table.netsOfPin("U9", "1").empty());
    // Pins can be set only for a net added before. For an unknown key the call returns false.
    EXPECT_FALSE(table.setPins({"none", 1}, {}));
}

} // namespace
} // namespace marrowick::designfile
