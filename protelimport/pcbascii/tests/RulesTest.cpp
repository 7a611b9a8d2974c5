/*
 * Reads boards with Rule, DXPRule and Class records and checks the net classes, spacing rules,
 * thermal rules and layer settings they lead to. Small builders put the record lines together, and
 * Board adds the layers and three nets that most tests start from. Board-wide rules reach every
 * net class, and nets without a class are gathered into a new one so that they get the rule as
 * well. Rules scoped to a single net wait for the second phase, when the nets are known.
 */
#include "protelimport/pcbascii/tests/PcbReadFixture.h"

#include "platform/corlow/DesignStyles.h"
#include "platform/corlow/ScmItems.h"

#include <string>
#include <vector>

namespace {

// A Rule record of the kind that passes the guard strings.
std::string RuleLine(const std::string& kind, const std::string& fields) {
    // NETSCOPE and LAYERKIND are the guard strings: a Width rule that lacks one is passed over.
    // The fields are added as they stand and so must start with "|".
    return "|RECORD=Rule|RULEKIND=" + kind + "|NETSCOPE=DifferentNets|LAYERKIND=SameLayer" + fields;
}

std::string BoardScope() {
    return "|SCOPE1KIND=Board|SCOPE2KIND=Board";
}

std::string AllClearanceDxp() {
    // One expression is written "All" and the other "all", so the reader has to compare them
    // without regard to case.
    return "|RECORD=DXPRule|RULEKIND=Clearance|NETSCOPE=DifferentNets|LAYERKIND=SameLayer"
           "|SCOPE1EXPRESSION=All|SCOPE2EXPRESSION=all";
}

// Adds net classes and spacing lookups to the fixture. Every Board has the nets VCC, GND and SIG
// with IDs 0, 1 and 2.
class Rules : public PcbRead {
protected:
    std::vector<std::string> Board(std::vector<std::string> records) {
        std::vector<std::string> lines = {TwoLayerBoard(), "|RECORD=Net|ID=0|NAME=VCC", "|RECORD=Net|ID=1|NAME=GND",
                                          "|RECORD=Net|ID=2|NAME=SIG"};
        lines.insert(lines.end(), records.begin(), records.end());
        return lines;
    }
    CNetClass* Class(const char* name) { return Items().FindNetClass(name); }
    long BoardSpacing(EItemClass a, EItemClass b) {
        // Null classes ask for the spacing of the board itself; the result is -1 when no board
        // spacing was set.
        return Items().SpacingRules().GetSpacing(a, nullptr, b, nullptr, -1, CString(), CString());
    }
};

// VCC is in POWER and NetClass1 is there without members, so GND and SIG are the nets without a
// class. All three classes, the empty one too, must get the 10 mil style and the limits of 8 and
// 12 mil.
TEST_F(Rules, BoardWideWidthGivesClassesAndClasslessNetsTheStyle) {
    ASSERT_EQ(Read(Board({"|RECORD=Class|NAME=POWER|KIND=0|M0=VCC", "|RECORD=Class|NAME=NetClass1|KIND=0",
                          RuleLine("Width", BoardScope() + "|MINLIMIT=8mil|PREFEREDWIDTH=10mil|MAXLIMIT=12mil"
                                                           "|ENABLED=TRUE")})),
              MerrowbyComplete);
    // NetClass1 exists already: the classless nets go into NetClass2.
    CNetClass* collector = Class("NetClass2");
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(Net("GND")->GetNetClass(), collector);
    EXPECT_EQ(Net("SIG")->GetNetClass(), collector);
    EXPECT_EQ(Net("VCC")->GetNetClass(), Class("POWER"));
    for (const char* name : {"POWER", "NetClass1", "NetClass2"}) {
        const CNetClass* c = Class(name);
        ASSERT_NE(c, nullptr) << name;
        ASSERT_NE(c->trackStyle, nullptr) << name;
        EXPECT_EQ(c->trackStyle->GetWidth(), 10 * kMil) << name;
        // The rule gives one preferred width, so the necked style is the very same object as the
        // normal one, not a copy.
        EXPECT_EQ(c->neckedTrackStyle, c->trackStyle) << name;
        ASSERT_TRUE(c->trackLayerRules.has_value()) << name;
        EXPECT_EQ(c->trackLayerRules->minimumTrackWidth, 8 * kMil) << name;
        EXPECT_EQ(c->trackLayerRules->maximumTrackWidth, 12 * kMil) << name;
    }
}

// A rule counts only when ENABLED=TRUE is there: leaving the field out has the same effect as
// FALSE. Not even the class for nets without one may be made, which is why the list of classes
// must stay empty.
TEST_F(Rules, DisabledOrUnflaggedRulesDoNothing) {
    const std::string cases[] = {
        RuleLine("Width", BoardScope() + "|MINLIMIT=8mil|PREFEREDWIDTH=10mil|MAXLIMIT=12mil|ENABLED=FALSE"),
        RuleLine("Width", BoardScope() + "|MINLIMIT=8mil|PREFEREDWIDTH=10mil|MAXLIMIT=12mil"),
        RuleLine("RoutingVias", BoardScope() + "|WIDTH=30mil|HOLEWIDTH=15mil|NAME=V|ENABLED=FALSE"),
        RuleLine("RoutingVias", BoardScope() + "|WIDTH=30mil|HOLEWIDTH=15mil|NAME=V"),
        // Without the guard strings the record is passed over.
        "|RECORD=Rule|RULEKIND=Width|LAYERKIND=SameLayer" + BoardScope() +
            "|MINLIMIT=8mil|PREFEREDWIDTH=10mil|MAXLIMIT=12mil|ENABLED=TRUE",
    };
    for (const std::string& rule : cases) {
        ASSERT_EQ(Read(Board({rule})), MerrowbyComplete) << rule;
        EXPECT_TRUE(Items().NetClasses().empty()) << rule;
    }
}

// WIDTH becomes the via's diameter, HOLEWIDTH its hole and the rule's NAME the style's name.
TEST_F(Rules, RoutingViasMakesARoundStyle) {
    ASSERT_EQ(Read(Board({"|RECORD=Class|NAME=POWER|KIND=0|M0=VCC",
                          RuleLine("RoutingVias", BoardScope() + "|WIDTH=30mil|HOLEWIDTH=15mil|NAME=Via30|ENABLED=TRUE")})),
              MerrowbyComplete);
    const CNetClass* power = Class("POWER");
    ASSERT_NE(power, nullptr);
    ASSERT_NE(power->viaStyle, nullptr);
    EXPECT_EQ(power->viaStyle->GetName(), "Via30");
    EXPECT_EQ(power->viaStyle->GetShape(), CPadStyle::kRound);
    EXPECT_EQ(power->viaStyle->GetSize(), 30 * kMil);
    EXPECT_EQ(power->viaStyle->GetHoleDiameter(), 15 * kMil);
    // NetClass1 is the class made for GND and SIG; it points to the same style as POWER.
    EXPECT_EQ(Class("NetClass1")->viaStyle, power->viaStyle);
}

// A rule for one net must not change the other nets of its class, so VCC moves from POWER into a
// new class named after the net, which starts as a copy of POWER.
TEST_F(Rules, NetScopedRuleInPhaseTwoCopiesTheNetsClass) {
    // The net-scoped rule stands before the Net records: read in Phase 1 it
    // would not find VCC.
    ASSERT_EQ(Read({TwoLayerBoard(),
                    RuleLine("Width", "|SCOPE1KIND=Net|SCOPE1VALUE=VCC|SCOPE2KIND=Board|MINLIMIT=15mil"
                                      "|PREFEREDWIDTH=15mil|MAXLIMIT=15mil|ENABLED=TRUE"),
                    "|RECORD=Net|ID=0|NAME=VCC", "|RECORD=Class|NAME=POWER|KIND=0|M0=VCC",
                    RuleLine("PlaneClearance", "|SCOPE1KIND=NetClass|SCOPE1VALUE=POWER|SCOPE2KIND=Board"
                                               "|CLEARANCE=20mil")}),
              MerrowbyComplete);
    // No "not found" warning may appear, although the rule stands above the Net record it depends
    // on.
    EXPECT_TRUE(MessagesOf(21645).empty());
    const CNetClass* vcc = Class("VCC");
    ASSERT_NE(vcc, nullptr);
    EXPECT_EQ(Net("VCC")->GetNetClass(), vcc);
    ASSERT_NE(vcc->trackStyle, nullptr);
    EXPECT_EQ(vcc->trackStyle->GetWidth(), 15 * kMil);
    // The copy took POWER's thermal rules; POWER keeps its own and no style.
    ASSERT_TRUE(vcc->thermalRules.has_value());
    // PlaneClearance is the last record of the file, yet the copy has its 20 mil. The copy is
    // therefore made only after the class rules have been read.
    EXPECT_EQ(vcc->thermalRules->isolationGap, 20 * kMil);
    ASSERT_NE(Class("POWER"), nullptr);
    EXPECT_TRUE(Class("POWER")->thermalRules.has_value());
}

// A missing net is a warning and not an error: the read completes, and no class is made for the
// unknown name.
TEST_F(Rules, NetScopeNamingNoNetWarns) {
    ASSERT_EQ(Read(Board({RuleLine("Width", "|SCOPE1KIND=Net|SCOPE1VALUE=NOPE|SCOPE2KIND=Board|MINLIMIT=15mil"
                                            "|PREFEREDWIDTH=15mil|MAXLIMIT=15mil|ENABLED=TRUE")})),
              MerrowbyComplete);
    ASSERT_EQ(MessagesOf(21645).size(), 1u);
    EXPECT_EQ(MessagesOf(21645)[0]->text, "Net NOPE not found.");
    EXPECT_TRUE(Items().NetClasses().empty());
}

// The same gaps come as 10 then 8 and as 8 then 10, so neither "the first wins" nor "the last
// wins" would pass both orders.
TEST_F(Rules, SmallestBoardClearanceWinsInEitherOrder) {
    const auto clearance = [](int mil) {
        return RuleLine("Clearance", BoardScope() + "|GAP=" + std::to_string(mil) + "mil");
    };
    const std::vector<std::vector<std::string>> orders = {
        {AllClearanceDxp(), clearance(10), AllClearanceDxp(), clearance(8)},
        {AllClearanceDxp(), clearance(8), AllClearanceDxp(), clearance(10)},
    };
    for (const auto& order : orders) {
        ASSERT_EQ(Read(Board(order)), MerrowbyComplete);
        // Each pair of item kinds is asked for both ways round, since a spacing must not depend on
        // which item is named first.
        for (const auto& [a, b] : CDesignSpacingRules::SpacingPairs()) {
            EXPECT_EQ(BoardSpacing(a, b), 8 * kMil);
            EXPECT_EQ(BoardSpacing(b, a), 8 * kMil);
        }
    }
    // Without an All/All clearance DXPRule the board rule is not the board's.
    ASSERT_EQ(Read(Board({clearance(10)})), MerrowbyComplete);
    // The gap of 10 mil was read but no board spacing was set, hence -1.
    EXPECT_EQ(BoardSpacing(kTrackItem, kPadItem), -1);
}

// The rule between POWER and SIGS gives 20 mil in either order of the two classes, not the 12 mil
// that SIGS has towards the board. Against an item without a class SIGS falls back to those 12
// mil.
TEST_F(Rules, ClassClearances) {
    ASSERT_EQ(Read(Board({"|RECORD=Class|NAME=POWER|KIND=0|M0=VCC", "|RECORD=Class|NAME=SIGS|KIND=8|M0=SIG",
                          RuleLine("Clearance", "|SCOPE1KIND=NetClass|SCOPE1VALUE=POWER|SCOPE2KIND=NetClass"
                                                "|SCOPE2VALUE=SIGS|GAP=20mil"),
                          RuleLine("Clearance", "|SCOPE1KIND=NetClass|SCOPE1VALUE=SIGS|SCOPE2KIND=Board|GAP=12mil")})),
              MerrowbyComplete);
    const CNetClass* power = Class("POWER");
    const CNetClass* sigs = Class("SIGS");
    ASSERT_TRUE(power && sigs);
    const CDesignSpacingRules& rules = Items().SpacingRules();
    EXPECT_EQ(rules.GetSpacing(kTrackItem, power, kPadItem, sigs, -1, CString(), CString()), 20 * kMil);
    EXPECT_EQ(rules.GetSpacing(kViaItem, sigs, kViaItem, power, -1, CString(), CString()), 20 * kMil);
    EXPECT_EQ(rules.GetSpacing(kTrackItem, sigs, kTrackItem, nullptr, -1, CString(), CString()), 12 * kMil);
}

// KIND 0 and 8 make a net class; KIND 1 and a superclass do not.
TEST_F(Rules, ClassRecords) {
    struct Case {
        const char* record;
        bool made;
    };
    const Case cases[] = {
        {"|RECORD=Class|NAME=POWER|KIND=0|M0=VCC|M1=GND", true},
        {"|RECORD=Class|NAME=POWER|KIND=8|M0=VCC|M1=GND", true},
        {"|RECORD=Class|NAME=POWER|KIND=1|M0=VCC", false},
        {"|RECORD=Class|NAME=POWER|KIND=0|SUPERCLASS=TRUE|M0=VCC", false},
        // KIND must be the very next field.
        {"|RECORD=Class|NAME=POWER|ID=3|KIND=0|M0=VCC", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read(Board({c.record})), MerrowbyComplete) << c.record;
        EXPECT_EQ(Class("POWER") != nullptr, c.made) << c.record;
        // GND is the last member in both accepted records, so this also shows that the list is
        // read past M0. The unbraced else is fine here because the macros of GoogleTest are built
        // to stand in an if with an else.
        if (c.made) EXPECT_EQ(Net("GND")->GetNetClass(), Class("POWER"));
        else EXPECT_EQ(Net("VCC")->GetNetClass(), nullptr) << c.record;
    }
    // A member named before its Net record is the net that record gives.
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Class|NAME=POWER|KIND=0|M0=LATE", "|RECORD=Net|ID=7|NAME=LATE",
                    "|RECORD=Pad|LAYER=TOP|X=0|Y=0|NAME=P|NET=7|XSIZE=10mil|YSIZE=10mil"}),
              MerrowbyComplete);
    ASSERT_NE(Net("LATE"), nullptr);
    EXPECT_EQ(Net("LATE")->GetNetClass(), Class("POWER"));
    EXPECT_EQ(Pads()[0]->GetNet(), Net("LATE"));
    // The class names LATE before the net has an ID. The Net record must fill in that same net, or
    // there would be two called LATE and the pad with ID 7 would be on the wrong one.
    int late = 0;
    for (const auto& n : Items().Nets()) late += n->GetName() == "LATE";
    EXPECT_EQ(late, 1);
}

// Written out by hand because this kind of rule is read without NETSCOPE. The keys contain a
// space, "TOP LAYER", and the values turn into the bias numbers 2 for vertical and 1 for
// horizontal.
TEST_F(Rules, RoutingLayersBias) {
    ASSERT_EQ(Read(Board({"|RECORD=Rule|RULEKIND=RoutingLayers|LAYERKIND=SameLayer|TOP LAYER=Vertical"
                          "|BOTTOM LAYER=Horizontal"})),
              MerrowbyComplete);
    EXPECT_EQ(Layer("TopLayer")->bias, 2);
    EXPECT_EQ(Layer("BottomLayer")->bias, 1);
}

// Mixes class and board rules to show which one holds. A board value fills only what a class has
// not set itself, whereas a board-wide plane clearance goes to the design's own thermal rules.
TEST_F(Rules, LimitsThermalsAndMasks) {
    ASSERT_EQ(Read(Board({"|RECORD=Class|NAME=POWER|KIND=0|M0=VCC",
                          RuleLine("MaximumViaCount", "|SCOPE1KIND=NetClass|SCOPE1VALUE=POWER|SCOPE2KIND=Board|LIMIT=2"),
                          RuleLine("MaximumViaCount", BoardScope() + "|LIMIT=5"),
                          RuleLine("Length", BoardScope() + "|MAXLIMIT=1000mil"),
                          RuleLine("PlaneClearance", BoardScope() + "|CLEARANCE=25mil"),
                          RuleLine("PolygonConnect", "|SCOPE1KIND=NetClass|SCOPE1VALUE=POWER|SCOPE2KIND=Board"
                                                     "|ReliefConductorWidth=12mil|ReliefEntries=2|PolygonReliefAngle=45"),
                          RuleLine("SolderMaskExpansion", "|EXPANSION=4mil"),
                          RuleLine("PasteMaskExpansion", "|EXPANSION=-2mil")})),
              MerrowbyComplete);
    const CNetClass* power = Class("POWER");
    ASSERT_TRUE(power && power->trackRules);
    // The class's own via limit stays; it takes the board's length.
    EXPECT_EQ(power->trackRules->maximumPinToPinVias, 2);
    // The via limit and the length share one set of track rules, so taking over the board's length
    // must leave the class's via limit of 2 alone.
    EXPECT_EQ(power->trackRules->maximumTrackLength, 1000L * kMil);
    const CNetClass* rest = Class("NetClass1");
    ASSERT_TRUE(rest && rest->trackRules);
    EXPECT_EQ(rest->trackRules->maximumPinToPinVias, 5);
    EXPECT_EQ(Items().ThermalRules().isolationGap, 25 * kMil);
    ASSERT_TRUE(power->thermalRules);
    EXPECT_EQ(power->thermalRules->spokeWidth, 12 * kMil);
    EXPECT_EQ(power->thermalRules->spokeCount, 2);
    // The angle is stored in hundred-thousandths of a degree, so 45 becomes 4500000.
    EXPECT_EQ(power->thermalRules->firstSpokeAngle.Value(), 4500000);
    // The mask expansions name no scope and are kept on the layer class. A negative value is
    // allowed and makes the opening smaller than the pad.
    EXPECT_EQ(Items().FindLayerClass("Solder")->padOversize, 4 * kMil);
    EXPECT_EQ(Items().FindLayerClass("Paste")->padOversize, -2 * kMil);
}

// After NAME the Width reader does not take the value, so the next key starts right there and
// ENABLED=TRUE switches the rule on. The via count reader takes the whole of "LIMIT=3" as the
// value of COMMENT, so no limit is ever seen.
TEST_F(Rules, UnreadValuesAreReadAsKeys) {
    // Width leaves keys it does not know unread: NAME's value is read as
    // the key ENABLED. MaximumViaCount drops them: COMMENT hides LIMIT.
    ASSERT_EQ(Read(Board({RuleLine("Width", BoardScope() + "|MINLIMIT=8mil|PREFEREDWIDTH=10mil|MAXLIMIT=12mil"
                                                           "|NAME=ENABLED=TRUE"),
                          RuleLine("MaximumViaCount", BoardScope() + "|COMMENT=LIMIT=3")})),
              MerrowbyComplete);
    const CNetClass* c = Class("NetClass1");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->trackStyle, nullptr);
    EXPECT_EQ(c->trackStyle->GetWidth(), 10 * kMil);
    // The class exists because of the Width rule, so the missing track rules show that the via
    // limit alone was not found.
    EXPECT_FALSE(c->trackRules.has_value());
}

// An illegal unit in a length and a Boolean that is neither TRUE nor FALSE both keep the read from
// completing; they are not skipped as unknown keys are.
TEST_F(Rules, FailedFieldEndsThePass) {
    ASSERT_NE(Read(Board({RuleLine("Width", BoardScope() + "|MINLIMIT=8um|PREFEREDWIDTH=10mil|MAXLIMIT=12mil"
                                                           "|ENABLED=TRUE")})),
              MerrowbyComplete);
    ASSERT_NE(Read(Board({"|RECORD=Class|NAME=POWER|KIND=0|SUPERCLASS=maybe"})), MerrowbyComplete);
}

// No rule gives POWER a style here. It gets its track and via styles from the 20 mil track and the
// 40 mil via on its member VCC, which both records name by ID 0.
TEST_F(Rules, ClassesTakeStylesFromTheirNets) {
    ASSERT_EQ(Read(Board({"|RECORD=Class|NAME=POWER|KIND=0|M0=VCC",
                          "|RECORD=Track|LAYER=TOP|NET=0|X1=0|Y1=0|X2=100mil|Y2=0|WIDTH=20mil",
                          "|RECORD=Via|NET=0|X=100mil|Y=0|DIAMETER=40mil|HOLESIZE=20mil"})),
              MerrowbyComplete);
    const CNetClass* power = Class("POWER");
    ASSERT_NE(power, nullptr);
    ASSERT_NE(power->trackStyle, nullptr);
    EXPECT_EQ(power->trackStyle->GetWidth(), 20 * kMil);
    ASSERT_NE(power->viaStyle, nullptr);
    EXPECT_EQ(power->viaStyle->GetSize(), 40 * kMil);
}

} // namespace
