/*
 * Exercises the model that routing rules work on: nets followed from node to node, values kept per
 * item in workspace slots, spacing rules and differential pairs. A fixture builds a net with two
 * ways between the same pads, and the path and slot tests run on it. Slots are a resource shared
 * between items: each test allocates one, marks tracks through it and frees it at the end. The
 * rule tests add records for areas and layers and look up which one wins, and the last test reads
 * pairs from a design text to see which pads become their ends.
 */
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/PcbDesignForm.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// A net of pads a and b joined two ways: directly by a long detour (three
// tracks through two junctions) and by a short track through junction m.
struct TwoWays {
    // Members are initialised in the order they are declared, and each one uses those above it:
    // the net needs items, the nodes need the net, and the tracks need placed nodes. Moving a line
    // up would use a member before it is set.
    CDesign design;
    CPcbItems& items = design.PcbItems();
    CNet* net = items.AddNet("N", true);
    CPad* a = Add<CPad>(0, 0);
    CPad* b = Add<CPad>(1000, 0);
    CJunction* m = Add<CJunction>(500, 0);
    CJunction* up = Add<CJunction>(0, 800);
    CJunction* over = Add<CJunction>(1000, 800);
    // The detour measures 800 + 1000 + 800 = 2600 and the way through m 500 + 500 = 1000. The
    // short way also has fewer tracks, two against three, so both measures favour it.
    CTrack* detour1 = Track(a, up);
    CTrack* detour2 = Track(up, over);
    CTrack* detour3 = Track(over, b);
    CTrack* short1 = Track(a, m);
    CTrack* short2 = Track(m, b);

    template <typename Kind>
    Kind* Add(int x, int y) {
        Kind* node = nullptr;
        // AddNode takes an argument for a pad and none for the other kinds. The test has to be
        // made at compile time, as the call that does not fit the kind might not compile.
        if constexpr (std::is_same_v<Kind, CPad>) node = items.AddNode<CPad>(nullptr);
        else node = items.AddNode<Kind>();
        node->SetPosition(CPoint(x, y));
        items.AddNodeToNet(net, node);
        return node;
    }
    CTrack* Track(CConnectPoint* from, CConnectPoint* to) {
        CTrack* t = items.AddTrack(net, from, to, 10);
        // The shape is drawn from the nodes' positions at this moment, so both nodes must be
        // placed before the call. Moving a node later does not redraw it here.
        t->shape.Start(from->GetPosition());
        t->shape.LineTo(to->GetPosition());
        return t;
    }
};

TEST(RoutingRulesModel, FollowNodeToNodeMarksTheShortestWay) {
    TwoWays w;
    const int slot = CWorkspace::Allocate();
    // The value 7 is written into the slot of the tracks on the way found. Tracks off that way
    // must hold no value at all, which is more than holding another number.
    ASSERT_TRUE(w.net->FollowNodeToNode(w.a, w.b, slot, 7, -1));
    for (CTrack* t : {w.short1, w.short2}) EXPECT_EQ(t->Workspace().GetValue(slot), 7);
    for (CTrack* t : {w.detour1, w.detour2, w.detour3}) EXPECT_FALSE(t->Workspace().HasValue(slot));
    // The pad belongs to the net but has no track, so membership alone must not count as a
    // connection.
    CPad* loose = w.items.AddNode<CPad>(nullptr);
    w.items.AddNodeToNet(w.net, loose);
    EXPECT_FALSE(w.net->FollowNodeToNode(w.a, loose, slot, 0, -1)) << "no tracks lead there";
    CWorkspace::Free(slot);
}

TEST(RoutingRulesModel, FreeingASlotOfManyValuesForgetsThemAll) {
    TwoWays w;
    std::vector<CTrack*> tracks;
    // These tracks all run straight from a to b; they are there to give one slot thousands of
    // holders.
    for (int i = 0; i < 5000; ++i) tracks.push_back(w.Track(w.a, w.b));
    const int slot = CWorkspace::Allocate();
    for (CTrack* t : tracks) t->Workspace().SetValue(slot, 1, false);
    // One value is taken out singly before the slot is freed, so Free also has to cope with a
    // holder that has already left.
    tracks[10]->Workspace().Reset(slot);
    CWorkspace::Free(slot);
    const int again = CWorkspace::Allocate();
    // The freed slot must be handed out again at once. That is what gives the next checks their
    // force: a value left behind would now show up under the new owner.
    EXPECT_EQ(again, slot);
    POSITION pos = nullptr;
    EXPECT_EQ(CWorkspace::First(again, pos), nullptr);
    EXPECT_FALSE(tracks[0]->Workspace().HasValue(again));
    CWorkspace::Free(again);
}

TEST(RoutingRulesModel, SpacingAndGapRecordsByAreaAndLayer) {
    CDesign design;
    CPcbItems& items = design.PcbItems();
    CNetClass* fast = items.AddNetClass("Fast");
    // One rule object is changed and added three times. The results 8, 12 and 20 below hold only
    // if each call stores the values as they are at that time.
    CSpacingRule rule;
    rule.firstNetClass = fast;
    rule.spacing = 8;
    items.SpacingRules().AddRule(rule);
    rule.spacing = 12;
    items.SpacingRules().AddAreaRule(rule, "A", "");
    rule.spacing = 20;
    items.SpacingRules().AddAreaRule(rule, "", "Inner");
    const CDesignSpacingRules& r = items.SpacingRules();
    EXPECT_EQ(r.GetSpacingInArea(kTrackItem, fast, kTrackItem, fast, 1, "Top", ""), 8);
    EXPECT_EQ(r.GetSpacingInArea(kTrackItem, fast, kTrackItem, fast, 1, "Top", "a"), 12) << "area names without case";
    // An area without rules gives -1 and does not fall back to the general 8; the caller has to
    // handle that.
    EXPECT_EQ(r.GetSpacingInArea(kTrackItem, fast, kTrackItem, fast, 1, "Top", "B"), -1) << "no rule in B";
    EXPECT_EQ(r.GetSpacingInArea(kTrackItem, fast, kTrackItem, fast, 2, "Inner", ""), 20) << "a rule of the layer name";
    EXPECT_EQ(r.GetSpacing(kTrackItem, fast, kTrackItem, fast, 1, "", ""), 8) << "area rules stay out of GetSpacing";

    CDifferentialPair pair(nullptr, nullptr);
    // The record is reused as well, and what is not set again stays: the second one has gap 14 for
    // layer key 2, while the first keeps the default key and serves as the record of all layers.
    CDifferentialGap record;
    record.gap = 10;
    pair.AddGap(record);
    record.gap = 14;
    record.layerKey = 2;
    pair.AddGap(record);
    record.gap = -2;
    record.layerKey = 3;
    record.areaName = "A";
    pair.AddGap(record);
    // Starts as false, so that the true expected below must have been set by the call.
    bool areaSpecific = false;
    EXPECT_EQ(pair.GetMinimumGap(1, "Top", ""), 10);
    EXPECT_EQ(pair.GetMinimumGap(2, "Inner", ""), 14) << "the record of the key before the one of every layer";
    EXPECT_EQ(pair.GetMinimumGap(1, "Top", "A"), -2);
    // As with spacing, an area without a record gives -1 and not the general gap of 10.
    EXPECT_EQ(pair.GetMinimumGap(1, "Top", "B"), -1);
    EXPECT_EQ(pair.GetWorstMinimumGap(2, "Inner", areaSpecific), 14);
    EXPECT_TRUE(areaSpecific);
}

TEST(RoutingRulesModel, TheDesignFormGivesPairsTheirEndPads) {
    // The order of the pads is chosen so that file order gives the wrong answer: the D+ pad listed
    // second is not the farthest, and the D- pad listed first is the one at the far end.
    const char* const text = R"({
      "layers": [{"name": "Top"}],
      "nets": [{"name": "D+"}, {"name": "D-"}, {"name": "E+"}, {"name": "E-"}],
      "pads": [
        {"at": [0, 0], "kind": 1, "size": [10, 10], "net": "D+"},
        {"at": [500, 0], "kind": 1, "size": [10, 10], "net": "D+"},
        {"at": [1000, 0], "kind": 1, "size": [10, 10], "net": "D+"},
        {"at": [1000, 100], "kind": 1, "size": [10, 10], "net": "D-"},
        {"at": [0, 100], "kind": 1, "size": [10, 10], "net": "D-"},
        {"at": [0, 500], "kind": 1, "size": [10, 10], "net": "E+"},
        {"at": [900, 500], "kind": 1, "size": [10, 10], "net": "E+"},
        {"at": [0, 600], "kind": 1, "size": [10, 10], "net": "E-"}
      ],
      "pairs": [{"nets": ["D+", "D-"], "gap": 12}, {"nets": ["E+", "E-"], "gap": 12}]
    })";
    CHostJsonDocument document;
    std::string error;
    ASSERT_TRUE(document.Parse(text, "pairs.json", error)) << error;
    CDesign design;
    ASSERT_TRUE(PcbDesignForm::Read(document, design, error)) << error;
    const auto& pairs = design.PcbItems().DifferentialPairs();
    ASSERT_EQ(pairs.size(), 2u);
    CPad *p1, *q1, *p2, *q2;
    // From (0, 0) the other D+ pads are 500 and 1000 away, so the one at 1000 becomes the end. For
    // D-, the pad at (0, 100) is 100 away from that start and the other about 1005, so it becomes
    // the start.
    ASSERT_TRUE(pairs[0]->GetPads(p1, q1, p2, q2));
    EXPECT_EQ(p1->GetPosition(), CPoint(0, 0));
    EXPECT_EQ(q1->GetPosition(), CPoint(1000, 0)) << "the first net's pad farthest from its first";
    EXPECT_EQ(p2->GetPosition(), CPoint(0, 100)) << "the second net's pad nearest the first start";
    EXPECT_EQ(q2->GetPosition(), CPoint(1000, 100));
    POSITION pos = nullptr;
    // The link works both ways: the pad can name the pair that it is an end of.
    EXPECT_EQ(p1->FirstDifferentialPair(pos), pairs[0].get());
    int index = 0;
    // The single "gap" number of the text becomes a gap record of the pair.
    EXPECT_EQ(pairs[0]->FirstGap(index)->gap, 12);
    // The pair itself is still read, as the count of two above shows; it just has no end pads,
    // because a net needs two pads to have both ends.
    EXPECT_FALSE(pairs[1]->GetPads(p1, q1, p2, q2)) << "E- has one pad";
}

} // namespace
