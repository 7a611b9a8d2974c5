/*
 * Tests the static functions of CItemDistance that tell how far apart items must be and which
 * outline of an item counts on a layer. SpacedBoard provides nets, net classes and spacing rules
 * for the first half, where rules, guard spacings and differential pair gaps are combined.
 * PadBoard adds pads and styles for the second half, where a land, a drill, a changed outline or
 * nothing at all is chosen. Some outlines are owned by their item and others by the caller, so the
 * tests also follow who frees what.
 */
#include "designbasics/clearance/CItemDistance.h"

#include "designbasics/clearance/ClearanceShapes.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A board with two net classes, three nets and a rule per class.
struct SpacedBoard {
    // The members are built in the order of declaration, and each uses earlier ones: items needs
    // the design, the layer needs its class.
    CDesign design;
    CPcbItems& items = design.PcbItems();
    CLayerClass* copper = items.AddLayerClass("Copper", CLayer::kElectricalType);
    CLayer* top = items.AddLayer("Top", copper, CLayer::kElectricalType, 0);
    CNetClass* power = items.AddNetClass("Power");
    CNetClass* signal = items.AddNetClass("Signal");
    CNet* vcc = items.AddNet("VCC", true);
    CNet* data = items.AddNet("D0", true);
    CNet* loose = items.AddNet("X", true);

    SpacedBoard() {
        // The third rule below is limited to key 1, so it applies on this layer.
        top->key = 1;
        // The loose net gets no class, which leaves it without a matching rule.
        vcc->SetNetClass(power);
        data->SetNetClass(signal);
        // A null second class leaves the other side open, so this rule also covers power against
        // signal or against a net without a class. The -1 leaves the layer open in the same way.
        items.SpacingRules().AddRule(CSpacingRule{kAnyItem, kAnyItem, power, nullptr, -1, {}, {}, 30});
        items.SpacingRules().AddRule(CSpacingRule{kAnyItem, kAnyItem, signal, nullptr, -1, {}, {}, 10});
        items.SpacingRules().AddRule(CSpacingRule{kPadItem, kTrackItem, signal, signal, 1, {}, {}, 12});
    }
};

// Guard spacings of two nets are not added up: 5 and 8 give 8. A null net counts as having none,
// and a net needs no guard against itself.
TEST(ItemDistance, GuardSpacings) {
    SpacedBoard b;
    b.vcc->SetGuardSpacing(5);
    b.data->SetGuardSpacing(8);
    struct Case {
        const char* name;
        CNet *first, *second;
        long guard;
    } const cases[] = {
        {"a net with itself", b.vcc, b.vcc, 0},
        {"both null", nullptr, nullptr, 0},
        {"with a null net", b.vcc, nullptr, 5},
        {"null first", nullptr, b.vcc, 5},
        {"the larger of two", b.vcc, b.data, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(CItemDistance::GetGuardSpacing(c.first, c.second), c.guard) << c.name;
    EXPECT_EQ(CItemDistance::GetWorstGuardSpacing(&b.design), 8);
    CDesign empty;
    EXPECT_EQ(CItemDistance::GetWorstGuardSpacing(&empty), 0);
    CTrack* t = b.items.AddTrack(b.vcc, nullptr, nullptr, 10);
    // The cast picks the overload for items, since a bare nullptr could stand for a net as well.
    // The track takes the guard of its net.
    EXPECT_EQ(CItemDistance::GetGuardSpacing(t, static_cast<CDesignItem*>(nullptr)), 5);
}

// The spacing is the largest matching rule plus the guard of the pair. For VCC against D0 that is
// the larger of 30 and 10, plus 5, which makes 35. When no rule matches, the result stays -1 and
// the guard is not added.
TEST(ItemDistance, SpacingsFromRulesAndGuards) {
    SpacedBoard b;
    b.vcc->SetGuardSpacing(5);
    struct Case {
        const char* name;
        CNet* first;
        EItemClass firstClass;
        CNet* second;
        EItemClass secondClass;
        long spacing;
    } const cases[] = {
        {"power and signal: larger rule plus guard", b.vcc, kTrackItem, b.data, kTrackItem, 35},
        {"signal pad and signal track on the key: the named rule", b.data, kPadItem, b.data, kTrackItem, 12},
        {"the named rule either way round", b.data, kTrackItem, b.data, kPadItem, 12},
        {"no rule stays -1, guard or not", b.loose, kViaItem, nullptr, kViaItem, -1},
        {"no rule with a guarded net", b.vcc, kViaItem, b.loose, kViaItem, 35},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CItemDistance::GetSpacing(&b.design, c.first, c.firstClass, c.second, c.secondClass, b.top), c.spacing)
            << c.name;
    // Without any rule for either net, a guard of 5 must not turn -1 into 4.
    CDesign bare;
    CNet* guarded = bare.PcbItems().AddNet("G", true);
    guarded->SetGuardSpacing(5);
    EXPECT_EQ(CItemDistance::GetSpacing(&bare, guarded, kTrackItem, nullptr, kTrackItem, nullptr), -1);

    // The guard of 5 on VCC is not part of this figure, which comes from the rules alone.
    EXPECT_EQ(CItemDistance::GetWorstSpacing(&b.design, kPadItem), 30);
    // A signal pad keeps 30 from power copper: the power rule names no
    // class for its other side.
    EXPECT_EQ(CItemDistance::GetWorstSpacing(&b.design, kPadItem, b.data, b.top), 30);
    // A design with a single rule, so that each result below can only come from that rule or from
    // none.
    CDesign lone;
    CNetClass* signal = lone.PcbItems().AddNetClass("Signal");
    CNet* net = lone.PcbItems().AddNet("D", true);
    net->SetNetClass(signal);
    lone.PcbItems().SpacingRules().AddRule(CSpacingRule{kPadItem, kTrackItem, signal, nullptr, 1, {}, {}, 12});
    // A layer with key 2, which the rule for key 1 does not cover. The layer b.top belongs to the
    // other design but matches through its key.
    CLayer other("Other");
    other.key = 2;
    EXPECT_EQ(CItemDistance::GetWorstSpacing(&lone, kPadItem, net, b.top), 12);
    EXPECT_EQ(CItemDistance::GetWorstSpacing(&lone, kJunctionItem, net, b.top), 12); // as a track
    // No rule names a via here, and the worst spacing is then 0, not the -1 that GetSpacing gives.
    EXPECT_EQ(CItemDistance::GetWorstSpacing(&lone, kViaItem, net, b.top), 0);
    EXPECT_EQ(CItemDistance::GetWorstSpacing(&lone, kPadItem, net, &other), 0);
    // A bus terminal is looked up in the rules as a pad.
    EXPECT_EQ(CDesignSpacingRules::AdjustClass(kBusTerminalItem), kPadItem);
}

// The result is the largest gap over all pairs, here 15 rather than 9. It is -1 when there is no
// pair or no usable gap, and a negative gap such as -2 counts as none.
TEST(ItemDistance, DifferentialPairGaps) {
    SpacedBoard b;
    EXPECT_EQ(CItemDistance::GetWorstDiffPairSpacing(&b.design), -1);
    CDifferentialPair* pair = b.items.AddDifferentialPair(b.vcc, b.data);
    pair->AddGap(-2);
    EXPECT_EQ(CItemDistance::GetWorstDiffPairSpacing(&b.design), -1);
    pair->AddGap(15);
    b.items.AddDifferentialPair(b.data, b.loose)->AddGap(9);
    EXPECT_EQ(CItemDistance::GetWorstDiffPairSpacing(&b.design), 15);
}

// Adds helpers that place pads, so that a test needs only a size, a drill and a position.
struct PadBoard : SpacedBoard {
    // Makes a rectangular style and hands it over to the board. The second length runs along x and
    // the first along y: 100 and 200 give a box from (-100, -50) to (100, 50). A drill of 0 stands
    // for a surface pad.
    CPadStyle* Style(long first, long second, int drill) {
        auto style = std::make_unique<CPadStyle>("S", CPadShapeValues{}, drill, drill > 0);
        style->SetGeometry(CPadShapeGeometry{kRectangle, first, second, 0, CAngle(), CPoint()});
        return items.AddPadStyle(std::move(style));
    }
    // Adds a node of the given type. A pad is created with two more arguments than other nodes,
    // and the constexpr test keeps the unsuitable call from being compiled. The outline is placed
    // last, once style and position are known.
    template <typename Point = CPad>
    Point* At(CPadStyle* style, CPoint at) {
        Point* p = nullptr;
        if constexpr (std::is_same_v<Point, CPad>) p = items.AddNode<CPad>(nullptr, "1");
        else p = items.AddNode<Point>();
        p->SetStyle(style);
        p->SetPosition(at);
        p->PlaceShape();
        return p;
    }
};

TEST(ItemDistance, ItemShapesOnALayer) {
    PadBoard b;
    CPad* plain = b.At(b.Style(100, 200, 50), CPoint(0, 0));
    // The land of 40 lies wholly within the hole of 60, so only the drill is left to keep clear
    // of.
    CPad* wideHole = b.At(b.Style(40, 40, 60), CPoint(1000, 0));
    CPad* surface = b.At(b.Style(100, 200, 0), CPoint(2000, 0));
    CBusTerminal* terminal = b.At<CBusTerminal>(b.Style(100, 200, 50), CPoint(3000, 0));
    // Without a drill, hiding the land leaves nothing on this layer. The hidden pad with a drill
    // of 50 still has its hole.
    surface->SetLandShown(b.top, false);
    terminal->SetLandShown(b.top, false);
    CPad* hiddenLand = b.At(b.Style(100, 200, 50), CPoint(4000, 0));
    hiddenLand->SetLandShown(b.top, false);

    struct Case {
        const char* name;
        CDesignItem* item;
        // An own outline has an owner, a drill is a CDrill without one, and none is a null
        // pointer. The checks in the loop tell the three apart by these marks.
        const char* expect; // "own", "drill", "none"
    } const cases[] = {
        {"a pad shows its land", plain, "own"},
        {"a drill wider than the land gives the drill", wideHole, "drill"},
        {"a hidden land of a surface pad gives nothing", surface, "none"},
        {"a bus terminal keeps its shape with its land hidden", terminal, "own"},
        {"a hidden land gives the drill", hiddenLand, "drill"},
    };
    for (const Case& c : cases) {
        // The last argument asks for hidden lands to be respected.
        CBoundaryShape* shape = CItemDistance::GetItemShapeForLayer(c.item, b.top, true);
        const std::string expect = c.expect;
        if (expect == "none") {
            EXPECT_EQ(shape, nullptr) << c.name;
            continue;
        }
        ASSERT_TRUE(shape) << c.name;
        EXPECT_EQ(dynamic_cast<CDrill*>(shape) != nullptr, expect == "drill") << c.name;
        EXPECT_EQ(shape->GetOwner() != nullptr, expect == "own") << c.name;
        CItemDistance::FreeItemShapeForLayer(shape); // leaves the own ones alone
    }
    EXPECT_TRUE(plain->GetShape(nullptr, false)->GetOwner());
    // Asked without the land flag, a hidden land counts as shown.
    EXPECT_EQ(CItemDistance::GetItemShapeForLayer(hiddenLand, b.top, false), hiddenLand->GetShape(nullptr, false));
}

// The function may replace the outline passed by reference. A grown outline is a new object
// returned through the fourth argument as well, and the caller deletes it; a drill is written into
// the caller's own object.
TEST(ItemDistance, AdjustedConnectPointShapes) {
    PadBoard b;
    CLayerClass* maskClass = b.items.AddLayerClass("Mask", CLayer::kMaskType);
    maskClass->padOversize = 10;
    CLayer* mask = b.items.AddLayer("Mask", maskClass, CLayer::kMaskType, 0);
    CLayerClass* shrinkClass = b.items.AddLayerClass("Shrink", CLayer::kMaskType);
    // Far more than the pad's 100 by 200, so that nothing of the outline would remain.
    shrinkClass->padOversize = -300;
    CLayer* shrink = b.items.AddLayer("Shrink", shrinkClass, CLayer::kMaskType, 0);
    CPad* pad = b.At(b.Style(100, 200, 50), CPoint(0, 0));
    CPad* wide = b.At(b.Style(40, 40, 60), CPoint(500, 0));

    CDrill drill;
    CBoundaryShape* grown = nullptr;
    CBoundaryShape* shape = pad->GetShape(nullptr, false);
    CItemDistance::AdjustConnectPointShape(pad, shape, drill, grown, mask);
    ASSERT_TRUE(grown);
    EXPECT_EQ(shape, grown);
    // The oversize of 10 is added on each side: 100 becomes 110 along x and 50 becomes 60 along y.
    EXPECT_EQ(shape->Box(), CBox(-110, -60, 110, 60));
    delete grown;

    // Cleared after the delete, so that the null check below shows that no new outline was made.
    grown = nullptr;
    shape = pad->GetShape(nullptr, false);
    CItemDistance::AdjustConnectPointShape(pad, shape, drill, grown, shrink);
    EXPECT_EQ(grown, nullptr) << "shrunk away completely: unchanged";
    EXPECT_EQ(shape, pad->GetShape(nullptr, false));

    shape = wide->GetShape(nullptr, false);
    CItemDistance::AdjustConnectPointShape(wide, shape, drill, grown, mask);
    EXPECT_EQ(shape, &drill);
    // The hole of 60 around (500, 0) reaches from 470 to 530. The layer's oversize of 10 is not
    // added to a drill.
    EXPECT_EQ(drill.Box(), CBox(470, -30, 530, 30));

    // Anything but a pad outline is left as it is.
    CBoundaryShape other(CShape(CBox(0, 0, 10, 10)));
    shape = &other;
    CItemDistance::AdjustConnectPointShape(pad, shape, drill, grown, mask);
    EXPECT_EQ(shape, &other);

    EXPECT_TRUE(CItemDistance::IsOversizedPad(pad, mask));
    EXPECT_FALSE(CItemDistance::IsOversizedPad(pad, b.top));
    EXPECT_FALSE(CItemDistance::IsExceptionPad(pad));
    // The pad gives out its style as const, hence the cast. An exception for the layer takes
    // precedence over the oversize of its class, so the pad no longer counts as oversized there.
    const_cast<CPadStyle*>(pad->GetStyle())->AddException(mask, CPadShapeValues{});
    EXPECT_TRUE(CItemDistance::IsExceptionPad(pad));
    EXPECT_FALSE(CItemDistance::IsOversizedPad(pad, mask));
}

} // namespace
