/*
 * Checks the functions that compare in which variants two components are fitted, let components of
 * one variant group share footprint instances, and count the associated parts a variant needs.
 * Each test builds its own small board, sets group ids and fitted flags on it, calls one or more
 * functions and reads the changed components, nets or lists back. Sharing makes one component the
 * owner of the instances while the other gives up its own, so pads must be looked up again after
 * it.
 */
#include "designbasics/designhelpers/ComponentVariants.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/wistram/CAppError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reason codes that CanShareVariants hands back through its last parameter.
constexpr UINT kDifferentSymbols = 17256;
constexpr UINT kDifferentConnectivity = 17257;

// A board with three variants, a two-pad footprint and two nets; components
// are built with one instance of the footprint whose pads 1 and 2 are on
// the nets.
class VariantBoard {
public:
    // The variants are added in a fixed order, so the indices 0, 1 and 2 used by the tests mean
    // V1, V2 and V3.
    VariantBoard() {
        for (const char* name : {"V1", "V2", "V3"}) variants.push_back(design.AddVariant(name));
        footprint = design.NewSymbol("0805");
        otherFootprint = design.NewSymbol("1206");
        net1 = design.NewNet("N1");
        net2 = design.NewNet("N2");
    }

    // Without a symbol the component gets the 0805 footprint. Group 0 is the default, and a
    // component in it finds no partner to share with. Since each component's pad 1 goes on N1 and
    // pad 2 on N2, two components built with defaults have matching nets.
    CComponent* Component(const char* name, int group = 0, CSymbol* symbol = nullptr, bool onNets = true) {
        CComponent* component = design.NewComponent(name);
        component->SetVariantGroupId(group);
        CSymbolInstance* instance = component->AddSymbolInstance(symbol ? symbol : footprint);
        CPad* pad1 = instance->AddPad("1");
        CPad* pad2 = instance->AddPad("2");
        if (onNets) {
            net1->AddNode(pad1);
            net2->AddNode(pad2);
        }
        return component;
    }
    // Fitted only in the variants listed (by index).
    static void FittedIn(CDesignItem* item, const std::vector<CVariant*>& all, std::initializer_list<int> fitted) {
        // Every variant gets an explicit setting, so a second call fully replaces the first. An
        // empty list means the item is fitted nowhere, which differs from an item that was never
        // given a setting and counts as fitted.
        for (std::size_t i = 0; i < all.size(); ++i) {
            bool in = false;
            for (int f : fitted) in = in || f == static_cast<int>(i);
            item->SetFitted(all[i], in);
        }
    }
    void FittedIn(CDesignItem* item, std::initializer_list<int> fitted) { FittedIn(item, variants, fitted); }

    // Looks in the component's first instance at the time of the call. Once the component shares,
    // that is the owner's instance, so a pad fetched earlier may no longer be the one found here.
    static CPad* Pad(const CComponent* component, const char* name) {
        return component->FirstSymbolInstance()->FindPad(name);
    }

    CPcbDesign design;
    std::vector<CVariant*> variants;
    CSymbol* footprint;
    CSymbol* otherFootprint;
    CNet* net1;
    CNet* net2;
};

TEST(ComponentVariants, CommonVariantNeedsAVariantWithBothFitted) {
    VariantBoard board;
    CComponent* a = board.Component("R1");
    CComponent* b = board.Component("R2");
    CPad* padA = VariantBoard::Pad(a, "1");
    CPad* padB = VariantBoard::Pad(b, "1");
    EXPECT_TRUE(IsCommonVariant(&board.design, padA, padB)) << "neither varies";
    board.FittedIn(a, {0});
    board.FittedIn(b, {1, 2});
    // R1 is in V1, R2 in V2 and V3, so no variant holds both. Moving R2 to V1 below gives them one
    // in common.
    EXPECT_FALSE(IsCommonVariant(&board.design, padA, padB));
    EXPECT_FALSE(IsCommonVariant(&board.design, a->FirstSymbolInstance(), padB));
    EXPECT_TRUE(IsCommonVariant(&board.design, padA, VariantBoard::Pad(a, "2"))) << "one component";
    EXPECT_TRUE(IsCommonVariant(&board.design, padA, a)) << "a component is no symbol instance";
    board.FittedIn(b, {0});
    EXPECT_TRUE(IsCommonVariant(&board.design, padA, padB));

    // With a single variant the two always can meet, fitted or not.
    CPcbDesign single;
    CVariant* only = single.AddVariant("Only");
    CSymbol* symbol = single.NewSymbol("0805");
    CComponent* c = single.NewComponent("C1");
    CComponent* d = single.NewComponent("C2");
    CSymbolInstance* ic = c->AddSymbolInstance(symbol);
    CSymbolInstance* id = d->AddSymbolInstance(symbol);
    c->SetFitted(only, false);
    d->SetFitted(only, false);
    EXPECT_TRUE(IsCommonVariant(&single, ic, id));
}

TEST(ComponentVariants, IdenticalVariantsCompareEveryVariant) {
    VariantBoard board;
    CComponent* a = board.Component("R1");
    CComponent* b = board.Component("R2");
    EXPECT_TRUE(IsIdenticalVariants(&board.design, a, b)) << "neither varies";
    board.FittedIn(a, {0, 1});
    EXPECT_FALSE(IsIdenticalVariants(&board.design, a, b));
    board.FittedIn(b, {0, 1});
    EXPECT_TRUE(IsIdenticalVariants(&board.design, a, b));
    board.FittedIn(b, {0, 2});
    // Both are fitted in two variants, but {V1, V2} and {V1, V3} differ at V2 and V3: equal counts
    // are not enough.
    EXPECT_FALSE(IsIdenticalVariants(&board.design, a, b));
    EXPECT_TRUE(IsIdenticalVariants(&board.design, a, a));
}

TEST(ComponentVariants, CopyingAndExclusiveFitting) {
    VariantBoard board;
    CComponent* from = board.Component("R1");
    CComponent* to = board.Component("R2");
    // from knows a variant of another design too: it is skipped.
    CVariant stranger("Prototype");
    from->SetFitted(board.variants[1], false);
    from->SetFitted(board.variants[2], true);
    from->SetFitted(&stranger, false);
    CopyCompVariants(&board.design, to, from);
    // The source has no setting for V1 and so counts as fitted there, and the target must read the
    // same after the copy.
    EXPECT_TRUE(to->IsFitted(board.variants[0]));
    EXPECT_FALSE(to->IsFitted(board.variants[1]));
    EXPECT_TRUE(to->IsFitted(board.variants[2]));
    CopyCompVariants(nullptr, from, to); // ignored

    from->SetAttribute("Value", 0, "10k");
    CAttribute* value = from->FindAttribute("Value");
    // One call fits the item in the given variant and takes it out of the others. It works on an
    // attribute as well as on a component.
    SetFittedExclusive(&board.design, value, board.variants[1]);
    EXPECT_FALSE(value->IsFitted(board.variants[0]));
    EXPECT_TRUE(value->IsFitted(board.variants[1]));
    EXPECT_FALSE(value->IsFitted(board.variants[2]));
}

TEST(ComponentVariants, SharingNeedsTheSameSymbolsAndNets) {
    VariantBoard board;
    CComponent* a = board.Component("R1");
    CComponent* b = board.Component("R2");
    UINT reason = 0;
    EXPECT_TRUE(CanShareVariants(a, b, reason));

    // A pad of a's that b lacks does not count.
    a->FirstSymbolInstance()->AddPad("3");
    EXPECT_TRUE(CanShareVariants(a, b, reason));
    EXPECT_EQ(reason, 0u);

    CComponent* swapped = board.Component("R3");
    // R3 now has pad 1 on N2 where R1 has it on N1. The symbols still match, so the reason must be
    // the connectivity one.
    board.net2->AddNode(VariantBoard::Pad(swapped, "1"));
    EXPECT_FALSE(CanShareVariants(a, swapped, reason));
    EXPECT_EQ(reason, kDifferentConnectivity);

    CComponent* larger = board.Component("R4", 0, board.otherFootprint);
    EXPECT_FALSE(CanShareVariants(a, larger, reason));
    EXPECT_EQ(reason, kDifferentSymbols);

    // b runs out of instances first: false, reason untouched.
    a->AddSymbolInstance(board.footprint);
    // 99 is neither reason code, so finding it unchanged shows that nothing was written.
    reason = 99;
    EXPECT_FALSE(CanShareVariants(a, b, reason));
    EXPECT_EQ(reason, 99u);
}

TEST(ComponentVariants, ShareVariantsTakesAnotherComponentOfTheGroup) {
    VariantBoard board;
    CComponent* first = board.Component("R1", 7);
    CComponent* second = board.Component("R1A", 7);
    CComponent* lone = board.Component("R9", 0);

    // The group's first member is never its own partner.
    EXPECT_EQ(ShareVariants(first), second);
    // After sharing, both components return the very same instance object, and R1A is its owner.
    EXPECT_EQ(first->FirstSymbolInstance(), second->FirstSymbolInstance());
    EXPECT_EQ(first->GetSymbolInstanceOwner(), second);
    // The flag is set on both sides, on the borrower as well as on the owner.
    EXPECT_TRUE(first->GetFlags() & CComponent::kSharingFlag);
    EXPECT_TRUE(second->GetFlags() & CComponent::kSharingFlag);
    // Its own instance went, off its nets first.
    POSITION pos = nullptr;
    int nodes = 0;
    for (CNode* n = board.net1->FirstNode(pos); n; n = board.net1->NextNode(pos)) ++nodes;
    // Three components put their pad 1 on N1. R1's own pad left the net along with its instance,
    // which leaves two.
    EXPECT_EQ(nodes, 2) << "the pads of R1A and R9";
    EXPECT_EQ(ShareVariants(lone), nullptr);

    // The partner is found from either side: from the borrower to the owner and back.
    EXPECT_EQ(GetOtherSharedInstanceComponent(first), second);
    EXPECT_EQ(GetOtherSharedInstanceComponent(second), first);
    EXPECT_EQ(GetOtherSharedInstanceComponent(lone), nullptr);
}

TEST(ComponentVariants, SharedInstancesAreKeptAndOnlyMarkedPartnersCount) {
    VariantBoard board;
    CComponent* a = board.Component("R1", 3);
    CComponent* b = board.Component("R1A", 3);
    CComponent* c = board.Component("R1B", 3);
    CSymbolInstance* aInstance = a->FirstSymbolInstance();
    c->ShareSymbolInstances(a); // c uses a's instances

    const int slot = CWorkspace::Allocate();
    // R1B gets a mark in the slot and R1A gets none, although all three are in group 3.
    c->Workspace().SetValue(slot, 1, true);
    // b is no candidate without a mark; c is, and a's instances stay as c uses them.
    EXPECT_EQ(ShareVariantsWithWs(a, slot), c);
    // R1B borrowed these instances beforehand. Dropping them to make R1 a borrower would pull them
    // from under R1B, so R1 stays the owner.
    EXPECT_EQ(a->FirstSymbolInstance(), aInstance);
    // Slot -1 stands for no workspace, so there are no marks and no partner is found.
    EXPECT_EQ(ShareVariantsWithWs(b, -1), nullptr);
    CWorkspace::Free(slot);
}

TEST(ComponentVariants, UpdateSharedVariantsKeepsTheRoutedComponentsInstances) {
    VariantBoard board;
    CComponent* first = board.Component("R1", 5);
    CComponent* routed = board.Component("R1A", 5);
    CComponent* elsewhere = board.Component("R1B", 5);
    // All three components of group 5 have the same symbol and nets; the position is what keeps
    // this one from being merged.
    elsewhere->FirstSymbolInstance()->SetPosition(CPoint(100, 0));
    CComponent* otherGroup = board.Component("R2", 6);

    // A track ends on routed's pad 1; a ratsnest line on first's pad 2.
    CNode via;
    board.net1->AddNode(&via);
    // The track makes R1A the one whose instances have to survive, as routed copper ends on its
    // pad.
    board.net1->AddConnection(ConnectionKind::kRouted, &via, VariantBoard::Pad(routed, "1"));
    CNode far;
    board.net2->AddNode(&far);
    // The pointer is kept because R1's pad 2 goes away in the update, and the test then has to see
    // where this line starts.
    CConnection* line = board.net2->AddConnection(ConnectionKind::kUnrouted, VariantBoard::Pad(first, "2"), &far);

    const int slot = CWorkspace::Allocate();
    // R1 alone is marked. R1A is still found as its partner, through the group.
    first->Workspace().SetValue(slot, 1, true);
    UpdateSharedVariants(&board.design, slot);
    CWorkspace::Free(slot);

    EXPECT_EQ(first->GetSymbolInstanceOwner(), routed);
    EXPECT_TRUE(routed->IsSymbolInstanceOwner());
    EXPECT_TRUE(elsewhere->IsSymbolInstanceOwner()) << "placed elsewhere";
    EXPECT_TRUE(otherGroup->IsSymbolInstanceOwner());
    // The line that began at R1's pad 2 now begins at the pad of the same name on R1A; its far end
    // is unchanged.
    EXPECT_EQ(line->GetStartNode(), VariantBoard::Pad(routed, "2"));
    EXPECT_EQ(line->GetEndNode(), &far);
    UpdateSharedVariants(&board.design, -1); // nothing
}

TEST(ComponentVariants, ValidateVariantChecksTheOtherPartsFootprints) {
    VariantBoard board;
    CPart* resistor = board.design.NewPart("RES");
    CPart* wide = board.design.NewPart("RES-WIDE");
    wide->AddFootprintName("1206");
    CComponent* component = board.Component("R1", 2);
    component->SetPart(resistor);
    CComponent* variant = board.Component("R1A", 2);
    variant->SetPart(wide);
    // Errors left by earlier code are dropped first, so the text compared below comes from this
    // call.
    CAppError::ClearLastError();

    EXPECT_FALSE(ValidateVariant(component));
    // The check takes the footprint of the component passed in, 0805, and asks the part of each
    // other component in the group. RES-WIDE lists just 1206 so far. The message names the other
    // component, not the one passed in.
    EXPECT_EQ(CAppError::GetLastErrorText().str(), "Component 'R1A' uses part 'RES-WIDE' which does not support footprint '0805'.");
    wide->AddFootprintName("0805");
    EXPECT_TRUE(ValidateVariant(component));

    // A variant component without an instance has no footprint to conflict.
    CPart* bare = board.design.NewPart("BARE");
    CComponent* empty = board.design.NewComponent("R1B");
    empty->SetVariantGroupId(2);
    // BARE lists no footprint at all, so it is the lack of an instance that lets R1B pass.
    empty->SetPart(bare);
    EXPECT_TRUE(ValidateVariant(component));
    CAppError::ClearLastError();
}

TEST(ComponentVariants, MostFittedVariantComponent) {
    VariantBoard board;
    CComponent* a = board.Component("R1", 4);
    CComponent* b = board.Component("R1A", 4);
    CComponent* c = board.Component("R1B", 4);
    EXPECT_EQ(GetMostFittedVariantComponent(a), a) << "a does not vary";
    // Fitted in no variant: from here on R1 varies, and the search goes on to the other members of
    // the group.
    board.FittedIn(a, {});
    board.FittedIn(b, {1, 2});
    board.FittedIn(c, {0, 2});
    // R1A is in V2 and V3, R1B in V1 and V3. With two each, the earlier first variant decides, and
    // V1 comes before V2.
    EXPECT_EQ(GetMostFittedVariantComponent(a), c) << "two variants each; c's first comes earlier";
    board.FittedIn(b, {0, 2});
    // Both now have {V1, V3}, so neither count nor first variant separates them, and R1A was added
    // to the group before R1B.
    EXPECT_EQ(GetMostFittedVariantComponent(a), b) << "a complete tie keeps the one met first";
    board.FittedIn(b, {});
    board.FittedIn(c, {});
    // With no fitted count above zero the component passed in comes back.
    EXPECT_EQ(GetMostFittedVariantComponent(a), a) << "none is fitted anywhere";
    EXPECT_EQ(GetMostFittedVariantComponent(nullptr), nullptr);
}

TEST(ComponentVariants, AssociatedPartsOfAVariant) {
    VariantBoard board;
    // The numbers are quantity, then minimum quantity. The two screw entries differ just in letter
    // case and are merged: 8 + 2 = 10 and a minimum of 8 + 0 = 8.
    board.design.AssocParts().AddAssocPart("Screw", 8, 8);
    board.design.AssocParts().AddAssocPart("Socket", 2, 1);
    board.design.AssocParts().AddAssocPart("screw", 2, 0); // the same part name
    CPart* part = board.design.NewPart("RELAY");
    // One screw per relay comes from the body of the part and one socket from the footprint, so
    // both sources have to be counted.
    part->AddBody()->AddAssocPart("Screw", 1, 1);
    board.footprint->AddAssocPart("Socket", 1, 1);
    board.footprint->AddAssocPart("Washer", 5, 5); // no entry: ignored

    // Four relays that one component stands for, left out of V2.
    CComponent* relays = board.Component("K1-K4");
    relays->SetPart(part);
    relays->SetFitted(board.variants[1], false);

    CList<CAssocPart, CAssocPart&> list;
    GetVariantAssocParts(&board.design, board.variants[0], list);
    // V1 has the relays fitted, so nothing is deducted and both kinds remain, screws and sockets.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead().GetQuantity(), 10);
    EXPECT_EQ(list.GetHead().GetMinQuantity(), 8);
    POSITION src = nullptr;
    // The merged entry refers back to the first screw entry in the design's own list, not to a
    // copy of it.
    EXPECT_EQ(list.GetHead().GetSource(), board.design.FirstAssocPart(src));

    CList<CAssocPart, CAssocPart&> without;
    GetVariantAssocParts(&board.design, board.variants[1], without);
    // Four sockets are deducted from a quantity of 2, and an entry with nothing left is dropped
    // from the list rather than kept at zero or below.
    ASSERT_EQ(without.GetCount(), 1) << "the sockets are all taken away";
    EXPECT_EQ(without.GetHead().GetPartName().str(), "Screw");
    // 10 - 4 = 6 screws, and the minimum falls by the same four, from 8 to 4.
    EXPECT_EQ(without.GetHead().GetQuantity(), 6);
    EXPECT_EQ(without.GetHead().GetMinQuantity(), 4);
}

} // namespace
