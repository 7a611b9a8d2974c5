/*
 * Checks how layer spans are classified, which span is chosen for a pair of layers, and when vias
 * at one point count as one composite stack. SpanBoard registers the spans as it is built, so a
 * test begins with the same set on a board of its own. The best-fit tests then switch net styles
 * on and add entries that favour or forbid a span. The stack tests place vias, join them with
 * tracks and read the marks that MarkCompositeVias leaves in a workspace slot, which the test
 * frees after a successful search.
 */
#include "designbasics/rules/LayerSpans.h"

#include "RulesFixtures.h"

#include <gtest/gtest.h>

using rules_fixture::RulesBoard;

namespace {

// Spans of the four-layer board: through, blind Top-Inner1, buried
// Inner1-Inner2, blind Inner2-Bottom and Top-Inner2, and the composite
// stack of the first three short ones.
struct SpanBoard : RulesBoard {
    CLayerSpan* through = items.AddLayerSpan(top, bottom, "Through");
    CLayerSpan* topIn1 = items.AddLayerSpan(top, inner1, "Top-In1");
    CLayerSpan* in1In2 = items.AddLayerSpan(inner1, inner2, "In1-In2");
    CLayerSpan* in2Bottom = items.AddLayerSpan(inner2, bottom, "In2-Bottom");
    CLayerSpan* topIn2 = items.AddLayerSpan(top, inner2, "Top-In2");
    // Members are initialised in the order they are declared, so the stack has to stay below the
    // three spans whose pointers it takes.
    CLayerSpan* stack = items.AddCompositeSpan("Stack", {topIn1, in1In2, in2Bottom});
    CNet* net = Net("N");
    CNetClass* fast = items.AddNetClass("Fast");

};

TEST(LayerSpans, SpanKinds) {
    SpanBoard b;
    struct Case {
        const char* name;
        CLayerSpan* span;
        bool through, blind, buried;
        int layers;
    } const cases[] = {
        {"through", b.through, true, false, false, 4},
        {"blind from the top", b.topIn1, false, true, false, 2},
        {"buried", b.in1In2, false, false, true, 2},
        {"blind from the bottom", b.in2Bottom, false, true, false, 2},
        {"a composite stack runs through", b.stack, true, false, false, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.span->IsThroughHoleSpan(), c.through) << c.name;
        EXPECT_EQ(c.span->IsBlindHoleSpan(), c.blind) << c.name;
        EXPECT_EQ(c.span->IsBuriedHoleSpan(), c.buried) << c.name;
        // The stack counts 4 layers, not 2 + 2 + 2 = 6, because Inner1 and Inner2 are each shared
        // by two of its members.
        EXPECT_EQ(c.span->GetNumberOfLayers(), c.layers) << c.name;
    }
    // The position stands for the span returned last, not for the one after it: stepping back from
    // In2-Bottom gives In1-In2. Stepping back past the first member gives null.
    POSITION pos = nullptr;
    EXPECT_EQ(b.stack->FirstLayerSpan(pos), b.topIn1);
    EXPECT_EQ(b.stack->NextLayerSpan(pos), b.in1In2);
    EXPECT_EQ(b.stack->NextLayerSpan(pos), b.in2Bottom);
    EXPECT_EQ(b.stack->PrevLayerSpan(pos), b.in1In2);
    EXPECT_EQ(b.stack->PrevLayerSpan(pos), b.topIn1);
    EXPECT_EQ(b.stack->PrevLayerSpan(pos), nullptr);
    EXPECT_TRUE(b.stack->ContainsLayerSpan(b.in1In2));
    EXPECT_FALSE(b.in1In2->ContainsLayerSpan(b.topIn1));
    // Both the ordinary through span and the stack count as through here; the ordinary one is the
    // expected answer.
    EXPECT_EQ(b.items.GetThroughHoleSpan(), b.through);
    EXPECT_TRUE(UsingCompositeLayerSpans(&b.design));
    RulesBoard plain;
    EXPECT_FALSE(UsingCompositeLayerSpans(&plain.design));
}

TEST(LayerSpans, BestFit) {
    SpanBoard b;
    CNetStyles* e = nullptr;
    // Top-In1, Top-In2 and Through all reach from Top to Inner1, with 2, 3 and 4 layers; the one
    // with the fewest wins.
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, b.fast, b.top, b.inner1, nullptr, &e), b.topIn1);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, b.fast, b.top, b.bottom, nullptr, &e), b.through);

    // A composite entry as good as the best ordinary span wins with its
    // entry; one with more layers does not.
    b.Styles().SetUsingNetStyles(true);
    CNetStyles* composite =
        b.Styles().AddNetStyles(nullptr, nullptr, b.ViaStyle("S"), "Fast", -1, 3, b.stack, "", "");
    // The stack and Through both have 4 layers, and the tie goes to the composite, with its entry
    // handed back in e.
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, b.fast, b.top, b.bottom, nullptr, &e), b.stack);
    EXPECT_EQ(e, composite);
    // Top-In2 needs 3 layers against the stack's 4. The entry left in e by the call before must be
    // reset to null, or a caller would take it for the reason of this choice.
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, b.fast, b.top, b.inner2, nullptr, &e), b.topIn2);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, nullptr, b.top, b.bottom, nullptr, &e), b.through)
        << "an entry for Fast does not speak for nets of no class";
    CNetClass* slow = b.items.AddNetClass("Slow");
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, slow, b.top, b.bottom, nullptr, &e), b.through) << "not for Slow";

    // An area entry chooses its composite only where its area holds the
    // point.
    composite->areaName = "Z";
    b.Area("Z", 0, 0, 100, 100);
    CPoint in(10, 10), out(500, 500);
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, b.fast, b.top, b.bottom, &in, &e), b.stack);
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, b.fast, b.top, b.bottom, &out, &e), b.through);
    // Without a point the area cannot be matched, so the entry does not apply and the choice falls
    // back to the ordinary span.
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, b.fast, b.top, b.bottom, nullptr, &e), b.through);
}

TEST(LayerSpans, RestrictedModeSkipsForbiddenBlindSpans) {
    SpanBoard b;
    b.Styles().SetUsingNetStyles(true);
    CNetStyles* noBlind = b.Styles().AddNetStyles(nullptr, nullptr, nullptr, "Fast", -1, 3, b.topIn1, "", "");
    noBlind->viasAllowed = false;
    // With the 2-layer span ruled out, Top-In2 with 3 layers comes before Through with 4.
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, b.fast, b.top, b.inner1, nullptr, nullptr), b.topIn2)
        << "Top-In1 is forbidden for Fast: the next smallest";
    CNetClass* slow = b.items.AddNetClass("Slow");
    // The ban belongs to the entry for Fast, so another class still gets the 2-layer span.
    EXPECT_EQ(GetBestFitLayerSpan(&b.design, slow, b.top, b.inner1, nullptr, nullptr), b.topIn1);
}

TEST(LayerSpans, CompositeStacks) {
    struct Case {
        const char* name;
        bool upperLink, lowerLink; // the zero-length tracks present
        bool longUpper;            // the upper link has length
        bool found;
    } const cases[] = {
        {"a middle via joined both ways", true, true, false, true},
        {"no way up", false, true, false, false},
        {"no way down", true, false, false, false},
        {"a link with length is no stack link", true, true, true, false},
    };
    for (const Case& c : cases) {
        // A new board for each case keeps the vias and tracks of one case from completing the
        // stack of the next.
        SpanBoard b;
        CVia* upper = b.Via(b.net, 0, 0, b.topIn1);
        CVia* middle = b.Via(b.net, 0, 0, b.in1In2);
        CVia* lower = b.Via(b.net, 0, 0, b.in2Bottom);
        CTrack* up = nullptr;
        CTrack* down = nullptr;
        // The link lies on Inner1, the layer that Top-In1 and In1-In2 share. An empty point list
        // gives a track of zero length; the extra point (50, 0) gives it length, so it no longer
        // joins two vias at one place.
        if (c.upperLink) up = b.Track(b.net, middle, upper, b.inner1, 10, c.longUpper ? std::initializer_list<CPoint>{CPoint(50, 0)} : std::initializer_list<CPoint>{});
        if (c.lowerLink) down = b.Track(b.net, middle, lower, b.inner2);
        EXPECT_EQ(IsViaInCompositeStack(&b.design, middle), c.found) << c.name;
        // Starts at a value other than -1, so that the check for -1 below proves the failed call
        // wrote it.
        int slot = 99;
        CLayerSpan* found = MarkCompositeVias(&b.design, middle, slot, false);
        EXPECT_EQ(found, c.found ? b.stack : nullptr) << c.name;
        if (!c.found) {
            EXPECT_EQ(slot, -1) << c.name << ": the slot is freed";
            continue;
        }
        EXPECT_EQ(middle->Workspace().GetValue(slot), 1) << c.name;
        EXPECT_TRUE(upper->Workspace().HasValue(slot) && lower->Workspace().HasValue(slot)) << c.name;
        EXPECT_TRUE(up->Workspace().HasValue(slot) && down->Workspace().HasValue(slot)) << c.name;
        // The next call stores a new slot number in the same variable, so this slot must be freed
        // first or its number is lost.
        CWorkspace::Free(slot);
        // The connections stay unmarked when asked so.
        found = MarkCompositeVias(&b.design, upper, slot, true);
        EXPECT_EQ(found, b.stack) << c.name << ": found from the top via too";
        EXPECT_FALSE(up->Workspace().HasValue(slot)) << c.name;
        CWorkspace::Free(slot);
    }
}

TEST(LayerSpans, FailedStackLeavesNoMarksAndTheSearchGoesOn) {
    SpanBoard b;
    // A second stack of the same middle span, in two members, listed after
    // the three-member one.
    CLayerSpan* pairStack = b.items.AddCompositeSpan("Pair", {b.in1In2, b.in2Bottom});
    CVia* middle = b.Via(b.net, 0, 0, b.in1In2);
    CVia* lower = b.Via(b.net, 0, 0, b.in2Bottom);
    CTrack* down = b.Track(b.net, middle, lower, b.inner2);
    int slot = -1;
    // The three-member stack fails (no via of Top-In1) after marking the
    // lower via; its marks go before the two-member stack is tried.
    EXPECT_EQ(MarkCompositeVias(&b.design, middle, slot, false), pairStack);
    // The walk and the release below need a real slot, so the test stops here if there is none.
    ASSERT_NE(slot, -1);
    int marked = 0;
    POSITION pos = nullptr;
    // A mark left over from the failed attempt, or an item entered twice, would raise the count
    // above 3.
    for (CDesignItem* item = CWorkspace::First(slot, pos); item; item = CWorkspace::Next(slot, pos)) ++marked;
    EXPECT_EQ(marked, 3) << "the two vias and their link, once each";
    EXPECT_TRUE(down->Workspace().HasValue(slot));
    CWorkspace::Free(slot);

    // These vias stand away from the others. The span of the first belongs to neither stack, and
    // the second has no span at all, which must give a plain false.
    CVia* through = b.Via(b.net, 50, 50, b.through);
    CVia* noSpan = b.Via(b.net, 60, 60, nullptr);
    EXPECT_FALSE(IsViaInCompositeStack(&b.design, through));
    EXPECT_FALSE(IsViaInCompositeStack(&b.design, noSpan));
}

} // namespace
