/*
 * Checks how the display and pick state of item classes is read from the colour sets of layers,
 * via spans and the design, and how toggles write it back. A state is 0 for hidden, 1 for shown
 * and 2 for mixed. Each test prepares words on a fresh board, obtains a CDesignVisibility tied to
 * that board, calls it, then checks the words, the recorded events and the undo steps. Layer sets
 * and spans take their visibility from their members, which the last test covers.
 */
#include "designbasics/visibility/CDesignVisibility.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignDisplay.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/ItemClasses.h"
#include "platform/wistram/CEvt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD kHiddenBit = CColourSet::kHidden;

// A board with its layers in this order: copper (top, inner, bottom), a
// layer set over the two outer copper layers, a mask, an assembly drawing,
// a drill drawing; and two via spans.
class VisibilityBoard {
public:
    // The layer set is added behind the copper layers, so a walk meets Top first; tests that need
    // the set in front change its order to 0. Top and Bottom name each other as swap layers, which
    // gives SwapDisplayedSide its pair.
    VisibilityBoard() {
        CPcbItems& items = design.PcbItems();
        top = Layer("Top", 2, 0);
        inner = Layer("Inner", 2, 2);
        bottom = Layer("Bottom", 2, 1);
        set = Layer("All copper", 1, 0);
        mask = Layer("Mask", 4, 0);
        assembly = Layer("Assembly", 32, 0);
        drill = Layer("Drill", 64, 0);
        set->AddMemberLayer(top);
        set->AddMemberLayer(bottom);
        top->SetSwapLayer(bottom);
        bottom->SetSwapLayer(top);
        through = items.AddLayerSpan(top, bottom, "Through");
        buried = items.AddLayerSpan(inner, inner, "Buried");
        // Records each event the listener receives, so tests can check both how many were sent and
        // what they carried.
        m_listener = CEvt::AddListener([this](const CEvtMessage& m) {
            events.push_back(m);
            return true;
        });
    }
    // The listener holds a pointer to this board, so it has to go before the board does; a later
    // event would otherwise write into a destroyed vector.
    ~VisibilityBoard() { CEvt::RemoveListener(m_listener); }

    CLayer* Layer(const char* name, int type, int key) {
        CLayer* layer = design.PcbItems().AddLayer(name, nullptr, type, 5);
        layer->key = key;
        return layer;
    }
    DWORD Word(CLayer* layer, CRuntimeClass* itemClass, int category) {
        return layer->GetColourSet(true)->GetVisibility(itemClass, category, false);
    }
    // Adds the hidden bit to the word already there, so other bits of the entry survive.
    void Hide(CColourSet* colours, CRuntimeClass* itemClass, int category) {
        colours->SetVisibility(itemClass, colours->GetVisibility(itemClass, category) | kHiddenBit, category);
    }
    // Replaces the whole general word of the layer, unlike Hide, which changes the entry of one
    // item class.
    void HideLayer(CLayer* layer) { layer->GetColourSet(true)->SetGeneralVisibility(kHiddenBit); }
    // The address of eventValue goes in through Init and comes back as the second value of toggle
    // events. The result refers to the board's design, so the board has to outlive it.
    CDesignVisibility Visibility() {
        CDesignVisibility v(&design);
        v.Init(&design, &eventValue);
        return v;
    }

    CPcbDesign design;
    CLayer *set, *top, *inner, *bottom, *mask, *assembly, *drill;
    CLayerSpan *through, *buried;
    std::vector<CEvtMessage> events;
    int eventValue = 0;

private:
    int m_listener;
};

TEST(DesignVisibilityTest, PadGroupReadsMixedAndTogglesToAllHidden) {
    VisibilityBoard b;
    // Bond pads belong to the pad group, so hiding one of their categories on one layer is enough
    // to make the group mixed.
    b.Hide(b.top->GetColourSet(), ItemClass<CBondPad>(), 1);
    CDesignVisibility v = b.Visibility();
    EXPECT_EQ(v.GetDisplay(ItemClass<CPad>()), 2);

    v.ToggleDisplay(ItemClass<CPad>(), 4711);
    // A mixed state goes to hidden, not to shown.
    EXPECT_EQ(v.GetDisplay(ItemClass<CPad>()), 0);
    // The toggle writes every class of the group on the copper layers, on the layer set and on the
    // mask, not just on the layer the state was read from.
    for (CLayer* layer : {b.set, b.top, b.inner, b.bottom, b.mask}) {
        EXPECT_TRUE(b.Word(layer, ItemClass<CPad>(), 2) & kHiddenBit) << layer->GetName().str();
        EXPECT_TRUE(b.Word(layer, ItemClass<CMountingHole>(), 1) & kHiddenBit) << layer->GetName().str();
        EXPECT_TRUE(b.Word(layer, ItemClass<CBondPad>(), 1) & kHiddenBit) << layer->GetName().str();
    }
    // Assembly and drill drawings keep their pads.
    EXPECT_EQ(b.Word(b.assembly, ItemClass<CPad>(), 0), 0u);
    EXPECT_EQ(b.Word(b.drill, ItemClass<CPad>(), 0), 0u);

    // One undo level with the description, closed, then the event.
    EXPECT_FALSE(b.design.IsRecordingUndo());
    // Many words changed, but they form one step, so a single Undo restores them all.
    EXPECT_EQ(b.design.CountUndoSteps(), 1);
    EXPECT_EQ(b.design.GetUndoDescription(), 4711u);
    ASSERT_EQ(b.events.size(), 1u);
    EXPECT_EQ(std::string(b.events[0].name), "DesignColoursChanged");
    EXPECT_EQ(b.events[0].value1, reinterpret_cast<INT_PTR>(&b.design));
    EXPECT_EQ(b.events[0].value2, reinterpret_cast<INT_PTR>(&b.eventValue));

    ASSERT_TRUE(b.design.Undo());
    // Undo restores the one hidden bond pad entry, so the state is mixed again rather than fully
    // shown.
    EXPECT_EQ(v.GetDisplay(ItemClass<CPad>()), 2);
    // Off toggles on.
    v.ToggleDisplay(ItemClass<CPad>(), 0);
    // The first call takes the mixed state to hidden and this one takes hidden to shown. The
    // earlier step was undone and a description of 0 records none, so the count is 0.
    v.ToggleDisplay(ItemClass<CPad>(), 0);
    EXPECT_EQ(v.GetDisplay(ItemClass<CPad>()), 1);
    EXPECT_EQ(b.design.CountUndoSteps(), 0); // no description: no level
}

TEST(DesignVisibilityTest, PadShapesHaveOneFlagForBothModes) {
    VisibilityBoard b;
    CColourSet* colours = b.design.GetDesignColours();
    CDesignVisibility v = b.Visibility();
    EXPECT_EQ(v.GetPick(ItemClass<CPadShape>()), 1);
    // Flag 31 of the design colours serves both modes: clearing it turns the pick state and the
    // display state to 0 together.
    colours->SetVisible(31, false);
    EXPECT_EQ(v.GetPick(ItemClass<CPadShape>()), 0);
    EXPECT_EQ(v.GetDisplay(ItemClass<CPadShape>()), 0);

    v.TogglePick(ItemClass<CPadShape>(), 12);
    // Toggling the pick state leaves the flag as it was, though the event is still sent and an
    // undo step recorded.
    EXPECT_FALSE(colours->IsVisible(31));
    ASSERT_EQ(b.events.size(), 1u);
    EXPECT_EQ(std::string(b.events[0].name), "DesignPickingChanged");
    EXPECT_EQ(b.design.CountUndoSteps(), 1);

    v.ToggleDisplay(ItemClass<CPadShape>(), 13);
    EXPECT_TRUE(colours->IsVisible(31));
    ASSERT_TRUE(b.design.Undo());
    // Undo takes back the display toggle, the one call that changed the flag.
    EXPECT_FALSE(colours->IsVisible(31));
}

TEST(DesignVisibilityTest, PickModeTakesItsOwnBits) {
    VisibilityBoard b;
    CDesignVisibility v = b.Visibility();
    v.TogglePick(ItemClass<CTrack>(), 0);
    EXPECT_EQ(v.GetPick(ItemClass<CTrack>()), 0);
    EXPECT_EQ(v.GetDisplay(ItemClass<CTrack>()), 1);
    // The pick toggle sets two bits, 0x4000000 and 0x2000000, and leaves the hidden bit alone, so
    // the display state stays 1.
    EXPECT_EQ(b.Word(b.top, ItemClass<CTrack>(), 0), 0x6000000u);
    EXPECT_EQ(b.Word(b.inner, ItemClass<CBreakout>(), 1), 0x6000000u);
    // Tracks, breakouts and vias toggle as one group, so the words of the via spans change along
    // with those of the copper layers.
    EXPECT_EQ(b.through->GetColourSet()->GetVisibility(ItemClass<CVia>(), 1), 0x6000000u);
    EXPECT_EQ(b.Word(b.mask, ItemClass<CTrack>(), 0), 0u);
    ASSERT_EQ(b.events.size(), 1u);
    EXPECT_EQ(std::string(b.events[0].name), "DesignPickingChanged");

    v.TogglePick(ItemClass<CTrack>(), 0);
    // The second toggle clears both bits, which brings the word back to 0.
    EXPECT_EQ(b.Word(b.top, ItemClass<CTrack>(), 0), 0u);
}

TEST(DesignVisibilityTest, StatesByClass) {
    // Each case gets a fresh board, changes it through prepare and names the state expected for
    // one item class. The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* name;
        void (*prepare)(VisibilityBoard&);
        CRuntimeClass* itemClass;
        int expected;
    };
    const Case cases[] = {
        {"all shown", [](VisibilityBoard&) {}, ItemClass<CTrack>(), 1},
        {"a via span hidden: routing mixed",
         [](VisibilityBoard& b) { b.Hide(b.buried->GetColourSet(), ItemClass<CVia>(), 0); }, ItemClass<CTrack>(), 2},
        {"tracks and vias hidden",
         [](VisibilityBoard& b) {
             // For a hidden result each part of the group must be hidden: tracks and breakouts on
             // Top and both categories of both spans. Inner and Bottom keep theirs shown, yet the
             // result is 0, as the first copper layer speaks for the rest.
             b.Hide(b.top->GetColourSet(), ItemClass<CTrack>(), 0);
             b.Hide(b.top->GetColourSet(), ItemClass<CBreakout>(), 1);
             for (CLayerSpan* s : {b.through, b.buried})
                 for (int c : {0, 1}) b.Hide(s->GetColourSet(), ItemClass<CVia>(), c);
         },
         ItemClass<CTrack>(), 0},
        {"copper category 2 hidden: mixed",
         [](VisibilityBoard& b) { b.Hide(b.top->GetColourSet(), ItemClass<CCopper>(), 2); }, ItemClass<CCopper>(), 2},
        {"templates read category 0 only",
         [](VisibilityBoard& b) { b.Hide(b.top->GetColourSet(), ItemClass<CTemplate>(), 1); },
         ItemClass<CTemplate>(), 1},
        {"areas: the first copper layer",
         [](VisibilityBoard& b) {
             // Areas read categories 0 and 1, so both have to be hidden for a state of 0.
             b.Hide(b.top->GetColourSet(), ItemClass<CArea>(), 0);
             b.Hide(b.top->GetColourSet(), ItemClass<CArea>(), 1);
         },
         ItemClass<CArea>(), 0},
        {"areas: a layer set that comes first",
         [](VisibilityBoard& b) {
             // With the set in front, areas are read from it. Category 1 is still shown there,
             // which makes the state mixed rather than hidden.
             b.set->order = 0;
             b.Hide(b.set->GetColourSet(), ItemClass<CArea>(), 0);
         },
         ItemClass<CArea>(), 2},
        {"coppers ignore a layer set that comes first",
         [](VisibilityBoard& b) {
             // Coppers pass over the set and read Top, which is untouched, so they count as shown.
             b.set->order = 0;
             b.Hide(b.set->GetColourSet(), ItemClass<CCopper>(), 0);
         },
         ItemClass<CCopper>(), 1},
        {"only the first copper layer counts",
         [](VisibilityBoard& b) { b.Hide(b.inner->GetColourSet(), ItemClass<CCopper>(), 0); }, ItemClass<CCopper>(),
         1},
        {"construction lines on the mask",
         [](VisibilityBoard& b) { b.Hide(b.mask->GetColourSet(), ItemClass<CConstructionLine>(), 0); },
         ItemClass<CConstructionLine>(), 0},
        {"connections in the design colours",
         [](VisibilityBoard& b) { b.Hide(b.design.GetDesignColours(), ItemClass<CConnection>(), 0); },
         ItemClass<CConnection>(), 0},
        {"a class the display does not know", [](VisibilityBoard&) {}, ItemClass<CLayer>(), 0},
    };
    for (const Case& c : cases) {
        VisibilityBoard b;
        c.prepare(b);
        CDesignVisibility v = b.Visibility();
        EXPECT_EQ(v.GetDisplay(c.itemClass), c.expected) << c.name;
    }
    // An object that was given no design answers 0 instead of failing.
    CDesignVisibility none;
    EXPECT_EQ(none.GetDisplay(ItemClass<CTrack>()), 0);
}

TEST(DesignVisibilityTest, TogglesSetEveryLayerOfTheirKind) {
    VisibilityBoard b;
    // One hidden category out of three makes the state mixed, so the toggle below hides all three.
    b.Hide(b.top->GetColourSet(), ItemClass<CCopper>(), 2);
    CDesignVisibility v = b.Visibility();
    v.ToggleDisplay(ItemClass<CCopper>(), 0); // mixed: hidden
    // Reading stops at the first copper layer, but writing reaches each copper layer and the layer
    // set too.
    for (CLayer* layer : {b.set, b.top, b.inner, b.bottom})
        for (int category : {0, 1, 2})
            EXPECT_TRUE(b.Word(layer, ItemClass<CCopper>(), category) & kHiddenBit) << layer->GetName().str();
    EXPECT_EQ(b.Word(b.mask, ItemClass<CCopper>(), 0), 0u);

    v.ToggleDisplay(ItemClass<CConstructionLine>(), 0);
    // Construction lines are switched on the mask and the assembly drawing; the copper layer Top
    // keeps its word.
    EXPECT_TRUE(b.Word(b.mask, ItemClass<CConstructionLine>(), 0) & kHiddenBit);
    EXPECT_TRUE(b.Word(b.assembly, ItemClass<CConstructionLine>(), 0) & kHiddenBit);
    EXPECT_EQ(b.Word(b.top, ItemClass<CConstructionLine>(), 0), 0u);

    v.ToggleDisplay(ItemClass<CConnection>(), 0);
    EXPECT_EQ(v.GetDisplay(ItemClass<CConnection>()), 0);
    v.ToggleDisplay(ItemClass<CConnection>(), 0);
    EXPECT_EQ(v.GetDisplay(ItemClass<CConnection>()), 1);
    // Four toggles were made, and each sent its event although a description of 0 records no undo
    // step.
    EXPECT_EQ(b.events.size(), 4u);
}

TEST(DesignVisibilityTest, SwapDisplayedSide) {
    // Shown alike: nothing changes, no event.
    {
        VisibilityBoard b;
        CDesignVisibility v = b.Visibility();
        // Top and Bottom are both shown, so an exchange would change nothing; the undo record must
        // not be left open either.
        v.SwapDisplayedSide(21);
        EXPECT_TRUE(b.events.empty());
        EXPECT_FALSE(b.design.IsRecordingUndo());
    }
    VisibilityBoard b;
    b.set->order = 0; // first, before the walk stops at a layer of key 1 or 2
    b.HideLayer(b.bottom);
    b.HideLayer(b.set);
    // The set's own entry is hidden as well. An update from the members keeps a hidden entry, so
    // the swap has to clear it or the set would stay hidden.
    b.set->GetColourSet()->SetVisibility(ItemClass<CLayer>(), kHiddenBit, 0);
    CDesignVisibility v = b.Visibility();
    v.SwapDisplayedSide(21);
    // Top was shown and Bottom hidden; the two states change places.
    EXPECT_FALSE(b.top->GetVisible());
    EXPECT_TRUE(b.bottom->GetVisible());
    // The layer set is shown again and follows its members.
    EXPECT_TRUE(b.set->GetVisible());
    EXPECT_EQ(b.Word(b.set, ItemClass<CLayer>(), 0), 0u);
    ASSERT_EQ(b.events.size(), 1u);
    EXPECT_EQ(std::string(b.events[0].name), "DesignColoursChanged");
    EXPECT_EQ(b.events[0].value1, reinterpret_cast<INT_PTR>(&b.design));
    // Unlike a toggle, the swap sends 0 here and not the address given to Init.
    EXPECT_EQ(b.events[0].value2, 0);
    EXPECT_EQ(b.design.GetUndoDescription(), 21u);
    ASSERT_TRUE(b.design.Undo());
    EXPECT_TRUE(b.top->GetVisible());
    EXPECT_FALSE(b.bottom->GetVisible());
}

TEST(DesignVisibilityTest, ShowItemLayer) {
    VisibilityBoard b;
    CTrack track;
    track.layer = b.inner;
    CDesignVisibility v = b.Visibility();
    // Nothing is selected yet, so the command is disabled, and calling it all the same changes
    // nothing and sends no event.
    EXPECT_FALSE(v.IsShowItemLayerEnabled());
    v.ShowItemLayer(5);
    EXPECT_TRUE(b.events.empty());

    b.design.GetSelectionOverview()->Add(&track);
    EXPECT_TRUE(v.IsShowItemLayerEnabled());
    v.ShowItemLayer(5);
    // The selected track lies on Inner, so that layer stays shown while the other copper layers,
    // the mask and both drawings are hidden.
    EXPECT_TRUE(b.inner->GetVisible());
    for (CLayer* layer : {b.top, b.bottom, b.mask, b.assembly, b.drill})
        EXPECT_FALSE(layer->GetVisible()) << layer->GetName().str();
    EXPECT_TRUE(b.set->GetVisible()); // layer sets are not of the kinds shown
    ASSERT_EQ(b.events.size(), 1u);
    EXPECT_EQ(b.design.GetUndoDescription(), 5u);

    CTrack other;
    b.design.GetSelectionOverview()->Add(&other);
    // The command needs exactly one selected item; a second one disables it again.
    EXPECT_FALSE(v.IsShowItemLayerEnabled());
}

TEST(DesignVisibilityTest, LayerSetsAndSpansFollowTheirMembers) {
    constexpr DWORD kNoPick = CColourSet::kNotPickable;
    constexpr DWORD kFlag = CColourSet::kSetFlag;
    struct Case {
        const char* name;
        DWORD entry;       // the set's own entry
        DWORD top, bottom; // the members' general words
        DWORD expected;
    };
    // The result starts from the set's own entry. Not-pickable is added when every shown member
    // has it: with one of two it is left out, and a hidden member has no say. The flag follows the
    // same rule but also stays when the entry already has it. If no member is shown, the entry is
    // taken as it is.
    const Case cases[] = {
        {"members shown", 0, 0, 0, 0},
        {"no member shown: the set keeps its word", kNoPick, kHiddenBit, kHiddenBit, kNoPick},
        {"a hidden entry is kept", kHiddenBit | kFlag, 0, 0, kHiddenBit | kFlag},
        {"one member not pickable is not enough", 0, kNoPick, 0, 0},
        {"every shown member not pickable", 0, kNoPick, kNoPick | kHiddenBit, kNoPick},
        {"the flag holds while every shown member holds it", 0, kFlag, kFlag, kFlag},
        {"the flag of the set's entry stays", kFlag, 0, 0, kFlag},
    };
    for (const Case& c : cases) {
        VisibilityBoard b;
        b.set->GetColourSet()->SetVisibility(ItemClass<CLayer>(), c.entry, 0);
        // The general word starts at an arbitrary value, so the check shows that the update
        // replaces it instead of adding to it.
        b.set->GetColourSet()->SetGeneralVisibility(0x12345);
        b.top->GetColourSet()->SetGeneralVisibility(c.top);
        b.bottom->GetColourSet()->SetGeneralVisibility(c.bottom);
        CDesignVisibility v = b.Visibility();
        v.UpdateLayerSetVisibility();
        EXPECT_EQ(b.set->GetColourSet()->GetGeneralVisibility(), c.expected) << c.name;
    }

    VisibilityBoard b;
    b.HideLayer(b.inner);
    // 0x100 is an extra bit on both spans, there to show that an update changes the hidden bit
    // without clearing the rest of the word.
    b.buried->GetColourSet()->SetGeneralVisibility(0x100);
    b.through->GetColourSet()->SetGeneralVisibility(kHiddenBit | 0x100);
    CDesignVisibility v = b.Visibility();
    v.UpdateLayerSetVisibility();
    // The buried span's only layer is hidden; the through span has shown
    // layers.
    EXPECT_EQ(b.buried->GetColourSet()->GetGeneralVisibility(), 0x100u);
    // Top and Bottom are shown, so the hidden bit goes and 0x100 remains. The buried span, with no
    // shown layer, keeps its word and does not gain a hidden bit.
    EXPECT_EQ(b.through->GetColourSet()->GetGeneralVisibility(), 0x100u);
}

} // namespace
