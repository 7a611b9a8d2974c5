// Net edits of a schematic hierarchy and the stacking of unplaced
// components.
#include "platform/ambridge/CArrangeComps.h"
#include "platform/ambridge/HierNets.h"

#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/ScmItems.h"

#include <gtest/gtest.h>

namespace {

// Walks the design's own net list, so an emptied net that was not deleted still counts.
int NetCount(const CDesign& design) {
    int count = 0;
    POSITION pos = nullptr;
    for (CNet* net = design.FirstNet(pos); net; net = design.NextNet(pos)) ++count;
    return count;
}

// Each case puts one pad on each of two nets and joins them. The survivor must then hold both
// pads, and a count of 1 shows that the other net has left the design.
TEST(HierNets, JoinNetsKeepsTheSurvivorAndFreesTheOther) {
    struct Case {
        const char* name;
        bool firstNamed;
        bool secondNamed;
        int survivorArg; // 0 none, 1 first, 2 second
        const char* survivor;
    };
    // An explicit survivor wins even over a named net: the first case keeps A although only B is
    // named. Without one, a named net beats an unnamed one, and of two named nets the first
    // argument stays.
    const Case cases[] = {
        {"survivor given", false, true, 1, "A"},
        {"the named one without a survivor", false, true, 0, "B"},
        {"the first when both are named", true, true, 0, "A"},
    };
    for (const Case& c : cases) {
        CScmDesign design;
        CNet* a = design.NewNet("A", c.firstNamed);
        CNet* b = design.NewNet("B", c.secondNamed);
        CBlockInstance* block = design.NewBlockInstance();
        CPad* p1 = block->AddPad("1");
        CPad* p2 = block->AddPad("2");
        a->AddNode(p1);
        b->AddNode(p2);
        CNet* survivor = JoinNets(&design, a, b, c.survivorArg == 1 ? a : c.survivorArg == 2 ? b : nullptr, true, false, true);
        ASSERT_NE(survivor, nullptr) << c.name;
        EXPECT_EQ(survivor->GetName(), c.survivor) << c.name;
        EXPECT_EQ(p1->GetNet(), survivor) << c.name;
        EXPECT_EQ(p2->GetNet(), survivor) << c.name;
        EXPECT_EQ(NetCount(design), 1) << c.name;
    }
}

TEST(HierNets, NodesLeaveAndJoinNets) {
    CScmDesign design;
    CNet* a = design.NewNet("A");
    CNet* b = design.NewNet("B");
    CBlockInstance* block = design.NewBlockInstance();
    CPad* pad = block->AddPad("1");
    AddNodeToNet(&design, pad, a);
    EXPECT_EQ(pad->GetNet(), a);
    // The pad is still on a here, so joining b must also take it off a: a pad has one net at a
    // time.
    AddNodeToNet(&design, pad, b);
    EXPECT_EQ(pad->GetNet(), b);
    EXPECT_TRUE(a->Nodes().empty());
    RemoveNodeFromNet(&design, pad);
    EXPECT_EQ(pad->GetNet(), nullptr);
    // Emptied nets stay until the design deletes them.
    EXPECT_EQ(NetCount(design), 2);
    // Both nets have lost their only node by now, so the sweep reports 2.
    EXPECT_EQ(design.DeleteEmptyNets(), 2);
    EXPECT_EQ(NetCount(design), 0);
}

TEST(HierNets, BusesAcrossABlockCarryEachOthersNames) {
    CScmDesign design;
    CBus* outside = design.ScmItems().AddBus(CShape(), nullptr, nullptr);
    CBus* inside = design.ScmItems().AddBus(CShape(), nullptr, nullptr);
    outside->AddNetName("D0", -1);
    inside->AddNetName("D1", -1);
    inside->AddNetName("D0", -1);
    // Missing names are appended and present ones are not repeated: outside grows from D0 to D0,
    // D1, while inside already holds both and keeps its own order, D1 before D0.
    JoinHierBuses(&design, outside, inside, true);
    EXPECT_EQ(outside->NetNames(), (std::vector<CString>{"D0", "D1"}));
    EXPECT_EQ(inside->NetNames(), (std::vector<CString>{"D1", "D0"}));
}

// The net joins a pad on the top page to one on the inner page named like the block. The split
// must move the inner pad to a new net owned by the block instance and leave the outer pad on the
// original net.
TEST(HierNets, SubNetOfABlockInstanceIsSplitOff) {
    CScmDesign design;
    CPage* top = design.AddPage("Top");
    CPage* inner = design.AddPage("Amp");
    CBlock* block = design.NewBlock("Amp");
    CBlockInstance* instance = design.AddBlockInstance("Block1", block, nullptr);
    instance->SetPage(top);
    CBlockInstance* other = design.NewBlockInstance();
    other->SetPage(inner);
    CNet* net = design.NewNet("IN");
    CPad* outside = instance->AddPad("IN");
    CPad* port = other->AddPad("IN");
    net->AddNode(outside);
    net->AddNode(port);
    CSubNets subNets(&design);
    subNets.GenerateSubNetsFromBlockInstance(net, instance, false, -1);
    CNet* split = subNets.SplitBlockInstanceSubNet(net, CString(), instance, -1);
    ASSERT_NE(split, net);
    EXPECT_EQ(port->GetNet(), split);
    EXPECT_EQ(outside->GetNet(), net);
    EXPECT_EQ(split->GetOwner(), instance);
    EXPECT_FALSE(split->IsUserDefinedName());
}

TEST(ArrangeComps, StackPlacesTheUnplacedInARow) {
    CPcbDesign design;
    CSymbol* footprint = design.NewSymbol("F");
    footprint->AddPad(nullptr, CPoint(-100, 0), nullptr);
    footprint->AddPad(nullptr, CPoint(100, 0), nullptr);
    std::vector<CSymbolInstance*> instances;
    for (const char* name : {"A", "B", "C"}) {
        CComponent* component = design.NewComponent(name);
        CSymbolInstance* instance = design.AddSymbolInstance(footprint, component);
        ASSERT_NE(instance, nullptr);
        // Pads give the instance its width in the row; they are added only when it came without
        // any, so that none are doubled.
        if (instance->Pads().empty())
            for (const CPad* pad : footprint->Pads()) instance->AddPad(nullptr, pad->GetPosition(), nullptr);
        instance->SetPlaced(false);
        instances.push_back(instance);
    }
    instances[1]->SetPosition(CPoint(5, 5));
    instances[1]->SetPlaced(true);
    CArrangeComps(&design).Stack(-1, false, true, true);
    // The pads reach from -100 to 100, so the first centre sits at 100 with its left edge at 0.
    // Its right edge is 200; a gap of 254000 and another half width of 100 put C at 254300. B is
    // already placed and takes no room in the row.
    EXPECT_EQ(instances[0]->GetPosition(), CPoint(100, 0));
    EXPECT_EQ(instances[1]->GetPosition(), CPoint(5, 5));
    EXPECT_EQ(instances[2]->GetPosition(), CPoint(100 + 200 + 254000, 0));
    EXPECT_TRUE(instances[2]->IsPlaced());
}

} // namespace
