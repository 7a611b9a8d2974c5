/*
 * Checks what post-processing gathers from small boards written as JSON: counts by kind, outlines,
 * drills, line widths, clipping, variants and the side of mirrored footprints. Each test goes
 * through the fixture's Gather, which marks one layer in a workspace slot, runs CPostProcess over
 * the board and counts the items. The fixture holds the last run, so a test can look at its items
 * until it gathers again.
 */
#include "platform/lindqvale/CPostProcess.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/corlow/PcbDesignForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace {

// One item of every kind on Top, drawing and text on the silk screen, a
// component R1 with a pad and silk drawing.
const char* const kLayerBoard = R"({
 "layers": [{"name": "Top"}, {"name": "Bottom"}],
 "otherLayers": [{"name": "Silk Top", "type": "Silk Screen", "side": 0}],
 "nets": [{"name": "GND"}],
 "footprints": [{"name": "R", "pads": [{"number": 1, "at": [0, 0], "kind": 1, "size": [1000, 1000]}],
                 "drawing": [{"layer": "Silk Top", "width": 100, "outline": {"points": [[-500, -500], [500, -500]]}}]}],
 "components": [{"name": "R1", "footprint": "R", "at": [10000, 0]}],
 "pads": [{"component": "R1", "name": "1", "at": [10000, 0], "kind": 1, "size": [1000, 1000], "layers": ["Top"]},
          {"name": "7", "at": [0, 0], "kind": 1, "size": [1600, 1600], "drill": 800}],
 "vias": [{"at": [5000, 5000], "size": 600, "drill": 300, "net": "GND"}],
 "tracks": [{"points": [[0, 0], [5000, 0], [5000, 5000]], "width": 200, "layer": "Top", "net": "GND"}],
 "drawing": [{"layer": "Top", "width": 0, "filled": true, "outline": {"points": [[20000, 0], [24000, 0], [24000, 4000], [20000, 4000]]}},
             {"layer": "Silk Top", "width": 100, "outline": {"points": [[0, 10000], [4000, 10000]]}}],
 "texts": [{"text": "T", "at": [0, 20000], "layer": "Silk Top", "height": 1000, "width": 100}]
})";

// A footprint drawn on the top silk screen and the top copper, placed as
// drawn (R1) and mirrored (R2); a third layer on the bottom for the swap.
const char* const kMirrorBoard = R"({
 "layers": [{"name": "Top"}, {"name": "Bottom"}],
 "otherLayers": [{"name": "Silk Top", "type": "Silk Screen", "side": 0},
                 {"name": "Silk Bottom", "type": "Silk Screen", "side": 1},
                 {"name": "Notes Bottom", "type": "Notes", "side": 1}],
 "footprints": [{"name": "S", "drawing": [
     {"layer": "Silk Top", "width": 100, "outline": {"points": [[0, -500], [1000, -500]]}},
     {"layer": "Top", "width": 0, "filled": true, "outline": {"points": [[0, 0], [400, 0], [400, 400], [0, 400]]}}]}],
 "components": [{"name": "R1", "footprint": "S", "at": [10000, 0]},
                {"name": "R2", "footprint": "S", "at": [20000, 0], "mirrored": true}]
})";

// Uses EXPECT and not ASSERT, because ASSERT can return only from a void function. After a failed
// read the design is still returned, and the test is already marked as failed.
std::unique_ptr<CPcbDesign> LoadBoard(const char* text = kLayerBoard) {
    auto design = std::make_unique<CPcbDesign>();
    CHostJsonDocument document;
    std::string error;
    EXPECT_TRUE(document.Parse(text, "layers.json", error)) << error;
    EXPECT_TRUE(PcbDesignForm::Read(document, *design, error)) << error;
    return design;
}

// Counts of gathered items by kind.
struct Kinds {
    // The order matters for the short forms in the tables: {2, 3, 0} is two shapes, three pads and
    // no text.
    int shapes = 0, pads = 0, texts = 0;
    bool operator==(const Kinds&) const = default;
};

// Every test gets its own board and a workspace slot of its own, given back in TearDown.
class PostProcessTest : public ::testing::Test {
protected:
    void SetUp() override { m_slot = CWorkspace::Allocate(); }
    void TearDown() override { CWorkspace::Free(m_slot); }

    // Runs one layer and returns the counts; keep receives the run for a closer look. The run
    // stays owned by the fixture, and the next Gather destroys it, so pointers to its items must
    // not be held across calls.
    Kinds Gather(const char* layerName, const CCAMSelections& selections, const CString& variant = CString(),
                 const CBoundaryShape* clip = nullptr, CPostProcess** keep = nullptr) {
        CLayer* layer = m_design->PcbItems().FindLayer(CString(layerName));
        EXPECT_NE(layer, nullptr);
        layer->Workspace().SetValue(m_slot, 1, true);
        m_run = std::make_unique<CPostProcess>(m_slot, selections, 12671, variant);
        if (clip) m_run->SetClipShape(*clip, CBox());
        m_run->AddItem(m_design.get());
        // The mark is removed after the run, so that a later Gather with another layer does not
        // collect this one too.
        layer->Workspace().Reset(m_slot);
        Kinds kinds;
        for (const auto& item : m_run->Items()) {
            if (item->GetKind() == CPPRItem::kShapes) ++kinds.shapes;
            if (item->GetKind() == CPPRItem::kPad) ++kinds.pads;
            if (item->GetKind() == CPPRItem::kText) ++kinds.texts;
        }
        if (keep) *keep = m_run.get();
        // Fails if an item has a kind other than the three counted above.
        EXPECT_EQ(m_run->CountItems(), kinds.shapes + kinds.pads + kinds.texts);
        return kinds;
    }

    // Declared before m_run, so it is destroyed after it: the run's items point into the design.
    std::unique_ptr<CPcbDesign> m_design = LoadBoard();
    std::unique_ptr<CPostProcess> m_run;
    int m_slot = -1;
};

TEST_F(PostProcessTest, SelectedClassesAreLeftOut) {
    // Count stands for no selection at all. Selecting pads on Top drops the two pads and leaves
    // the via, so 3 becomes 1. Bottom has 2: the drilled pad 7 and the via, as R1's pad lies on
    // Top alone.
    const struct {
        const char* name;
        const char* layer;
        ECAMItemClass selected;
        Kinds kinds;
    } cases[] = {
        // Top: two pads and the via; the track and the copper; no text.
        {"nothing selected", "Top", ECAMItemClass::Count, {2, 3, 0}},
        {"pads", "Top", ECAMItemClass::Pad, {2, 1, 0}},
        {"vias", "Top", ECAMItemClass::Via, {2, 2, 0}},
        {"tracks", "Top", ECAMItemClass::Track, {1, 3, 0}},
        {"copper", "Top", ECAMItemClass::Copper, {1, 3, 0}},
        // Silk: the board's drawing, the footprint's drawing and the text.
        {"silk", "Silk Top", ECAMItemClass::Count, {2, 0, 1}},
        {"silk without drawing", "Silk Top", ECAMItemClass::DocShape, {0, 0, 1}},
        {"silk without text", "Silk Top", ECAMItemClass::Text, {2, 0, 0}},
        {"bottom", "Bottom", ECAMItemClass::Count, {0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that one case's selected class does not carry over into the
        // next.
        CCAMSelections selections;
        if (c.selected != ECAMItemClass::Count) selections.SetSelected(c.selected, true);
        EXPECT_EQ(Gather(c.layer, selections), c.kinds);
    }
}

TEST_F(PostProcessTest, PadsCarryTheirOutlineAndDrill) {
    CPostProcess* run = nullptr;
    Gather("Top", CCAMSelections(), CString(), nullptr, &run);
    const CPPRPadShape* drilled = nullptr;
    // The hole of 800 tells pad 7 from the via, which is drilled 300.
    for (const auto& item : run->Items())
        if (item->GetKind() == CPPRItem::kPad && static_cast<const CPPRPadShape&>(*item).IsDrilled() &&
            static_cast<const CPPRPadShape&>(*item).GetHoleDiameter() == 800)
            drilled = static_cast<const CPPRPadShape*>(item.get());
    ASSERT_NE(drilled, nullptr);
    EXPECT_EQ(drilled->GetDrillPosition(), CPoint(0, 0));
    // A round pad of size 1600 has the radius 800 and an area of about 2010619; the tolerance of
    // 0.2 percent, about 4021, leaves room for an outline that is not an exact circle.
    EXPECT_NEAR(drilled->GetOutline().RegionArea(), std::numbers::pi * 800 * 800, std::numbers::pi * 800 * 800 * 2e-3);
    EXPECT_EQ(run->GetOptions(), 12671);
    // Items come in design order: pads and vias, then the track.
    EXPECT_EQ(run->Items().front()->GetKind(), CPPRItem::kPad);
    // Places 0 to 2 hold the two pads and the via, so the track is item 3 and the filled copper
    // item 4.
    EXPECT_EQ(run->Items()[3]->GetLineWidth(), 200);
    EXPECT_FALSE(run->Items()[3]->IsFilled());
    EXPECT_EQ(run->Items()[4]->CountShapes(), 1);
    EXPECT_TRUE(run->Items()[4]->IsFilled());
}

TEST_F(PostProcessTest, ComponentsNotFittedInTheVariantAreLeftOut) {
    // The new variant is not yet the current one, which the "current variant unset" case below
    // depends on.
    CVariant* variant = m_design->AddVariant("Lite");
    m_design->FindComponent("R1")->SetFitted(variant, false);
    // Without R1 the top layer loses its pad (3 to 2) and the silk screen its footprint drawing (2
    // to 1); the text and the board's own drawing stay. With no variant R1 counts as fitted.
    const struct {
        const char* name;
        const char* variantName;
        const char* layer;
        Kinds kinds;
    } cases[] = {
        {"named variant, top", "Lite", "Top", {2, 2, 0}},
        {"named variant, silk", "Lite", "Silk Top", {1, 0, 1}},
        {"no variant", "", "Top", {2, 3, 0}},
        {"current variant unset", CPostProcess::kCurrentVariant, "Top", {2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Gather(c.layer, CCAMSelections(), CString(c.variantName)), c.kinds);
    }
    // The same name now resolves to Lite, so R1's pad goes missing as it does when Lite is named.
    m_design->SetCurrentVariant(variant);
    EXPECT_EQ(Gather("Top", CCAMSelections(), CString(CPostProcess::kCurrentVariant)), (Kinds{2, 2, 0}));
}

TEST_F(PostProcessTest, ClipKeepsWhatMeetsItCutToIt) {
    // The right half of the copper square and nothing else.
    CBoundaryShape clip(CShape(CBox(22000, -1000, 30000, 5000)));
    CPostProcess* run = nullptr;
    // R1's pad ends at x = 10500 and the track at 5100, well short of the clip's left edge at
    // 22000, so one shape is left.
    EXPECT_EQ(Gather("Top", CCAMSelections(), CString(), &clip, &run), (Kinds{1, 0, 0}));
    std::size_t pos = 0;
    const CShape* piece = run->Items()[0]->FirstShape(pos);
    ASSERT_NE(piece, nullptr);
    // The square runs from x = 20000 to 24000, of which 22000 to 24000 lies in the clip, over the
    // full height of 4000. The sign of the area is dropped, so the direction of the outline does
    // not matter.
    EXPECT_NEAR(std::fabs(piece->Area()), 2000.0 * 4000.0, 1.0);

    // A clip across the track: its strokes become filled outlines cut there.
    CBoundaryShape across(CShape(CBox(1000, -1000, 2000, 1000)));
    // The clip begins at x = 1000, just past the pad at the origin, which reaches 800. The run is
    // asked for again because the earlier one is gone.
    EXPECT_EQ(Gather("Top", CCAMSelections(), CString(), &across, &run), (Kinds{1, 0, 0}));
    const CPPRItem& track = *run->Items()[0];
    EXPECT_TRUE(track.IsFilled());
    // The track has two strokes. The one along y = 0 crosses the clip and leaves a piece 1000 long
    // and 200 wide; the upright one at x = 5000 misses it.
    ASSERT_EQ(track.CountShapes(), 1);
    pos = 0;
    EXPECT_NEAR(std::fabs(track.FirstShape(pos)->Area()), 1000.0 * 200.0, 2.0);
}

TEST_F(PostProcessTest, MirroredFootprintsDrawOnTheOtherSide) {
    // Replaced before the first Gather, while no run yet points into the old design.
    m_design = LoadBoard(kMirrorBoard);
    const CDesignItem* asDrawn = m_design->FindComponent("R1")->FirstSymbolInstance();
    const CDesignItem* mirrored = m_design->FindComponent("R2")->FirstSymbolInstance();
    // Mirroring turns x into 20000 - x for R2: the silk line from 0 to 1000 lands on 19000 to
    // 20000, and the copper from 0 to 400 on 19600 to 20000. The silk line adds 50 at both ends
    // for its width of 100; the copper has width 0. Notes Bottom is on the right side but of
    // another class, so it gets nothing.
    const struct {
        const char* layer;
        const CDesignItem* owner; // of the one item; null: none
        int left, right;          // its x extent
    } cases[] = {
        {"Silk Top", asDrawn, 10000 - 50, 11000 + 50},
        {"Silk Bottom", mirrored, 19000 - 50, 20000 + 50},
        {"Top", asDrawn, 10000, 10400},
        {"Bottom", mirrored, 19600, 20000},
        {"Notes Bottom", nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        CPostProcess* run = nullptr;
        const Kinds kinds = Gather(c.layer, CCAMSelections(), CString(), nullptr, &run);
        if (!c.owner) {
            EXPECT_EQ(kinds, Kinds{});
            continue;
        }
        ASSERT_EQ(kinds, (Kinds{1, 0, 0}));
        const CPPRItem& item = *run->Items()[0];
        EXPECT_EQ(item.GetDesignItem(), c.owner);
        std::size_t pos = 0;
        CBox box = item.FirstShape(pos)->Box();
        // The shape's box leaves out the line width, which the item carries separately, so half of
        // it is added left and right.
        box.Inflate(item.GetLineWidth() / 2, 0, item.GetLineWidth() / 2, 0);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.right, c.right);
    }
    // A layer the drawn one swaps with takes the mirrored drawing instead.
    m_design->PcbItems().FindLayer(CString("Silk Top"))->SetSwapLayer(m_design->PcbItems().FindLayer(CString("Notes Bottom")));
    // The swap layer is taken before a layer of the same class is looked for, so R2's silk line
    // moves here from Silk Bottom, which is then empty. R1 is not mirrored and adds nothing to
    // either layer.
    EXPECT_EQ(Gather("Notes Bottom", CCAMSelections()), (Kinds{1, 0, 0}));
    EXPECT_EQ(Gather("Silk Bottom", CCAMSelections()), Kinds{});
}

} // namespace
