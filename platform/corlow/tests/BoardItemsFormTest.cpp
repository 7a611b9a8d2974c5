// The board keys of the PCB design form beside the copper (footprints,
// components, other layers, outlines, drawing, texts; zones as pours) and
// the item locator.

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLocateItems.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/corlow/ScmItems.h"

#include <gtest/gtest.h>

namespace {

// One small board that uses the keys together, with numbers the tests trace. Copper comes from
// four places: the zone's fill, the silk line under "drawing", the dimension's line and the
// callout's line. Texts come from two: "REV A" and the dimension's "1000". The footprint's own
// silk line belongs to R0603 and is not counted among the board's coppers.
const char* const kPartsBoard = R"({
  "layers": [{"name": "Top", "number": 1, "bias": 1}, {"name": "Bottom"}],
  "settings": {"units": "mil", "precision": 1, "workingGrid": 2540, "screenGrid": 25400, "trackWidth": 2540,
               "textHeight": 1000, "textWidth": 150},
  "bitmaps": [{"file": "logo one.bmp", "layer": "Silk Top", "at": [10, 20], "width": 300, "height": 200}],
  "otherLayers": [{"name": "Silk Top", "type": "Silk Screen", "side": 0, "number": 26}],
  "classes": {"Power": {"track": 500, "minimum_width": 300, "type": "Power", "via": {"size": 600, "drill": 300}}},
  "nets": [{"name": "GND", "class": "Power"}],
  "footprints": [{"name": "R0603", "pads": [{"number": 1, "at": [-800, 0], "kind": 3, "size": [900, 800], "layers": ["Top"]},
                                           {"number": 2, "at": [800, 0], "kind": 3, "size": [900, 800], "layers": ["Top"]}],
                  "drawing": [{"layer": "Silk Top", "width": 100, "outline": {"points": [[-1500, 600], [1500, 600]], "closed": false}}]}],
  "components": [{"name": "R1", "footprint": "R0603", "reference": "R", "at": [5000, 5000], "rotation": 9000000,
                  "attributes": {"Value": "10k"}},
                 {"name": "R2", "footprint": "R0603", "at": [0, 0], "mirrored": true, "placed": false}],
  "pads": [{"component": "R1", "name": "1", "at": [5000, 4200], "kind": 3, "size": [900, 800], "layers": ["Top"], "net": "GND"},
           {"name": "F", "at": [9000, 0], "kind": 1, "size": [500, 500], "drill": 200}],
  "zones": [{"layer": "Top", "net": "GND", "outline": {"points": [[0, 0], [10000, 0], [10000, 10000], [0, 10000]]},
             "filled": [{"points": [[100, 100], [9900, 100], [9900, 9900], [100, 9900]]}]}],
  "outlines": [{"outline": {"points": [[-100, -100], [11000, -100], [11000, 11000], [-100, 11000]]}}],
  "drawing": [{"layer": "Silk Top", "width": 150, "outline": {"points": [[0, 0], [100, 100]], "closed": false}}],
  "texts": [{"text": "REV A", "at": [200, 300], "layer": "Silk Top", "height": 1000, "width": 150}],
  "dimensions": [{"kind": 1, "units": 4, "precision": 2, "base": [[0, 0], [1000, 0]],
                  "copper": [{"layer": "Silk Top", "kind": 6, "outline": {"points": [[0, 100], [1000, 100]], "closed": false}}],
                  "texts": [{"text": "1000", "at": [500, 150], "layer": "Silk Top", "height": 1000, "width": 150}]}],
  "callouts": [{"style": 2147483656, "first": 10, "second": 20,
                "copper": [{"layer": "Silk Top", "outline": {"points": [[0, 0], [10, 10]], "closed": false}}]}],
  "drillTables": [{"span": ["Top", "Bottom"], "pads": [1]}]
})";

// Read runs only if parsing succeeded, so error keeps the message of the step that failed. The
// name "board.json" is what error messages carry in front of the line number. The parsed document
// is gone on return, so the tests see only what Read stored in the design.
bool ReadBoard(const std::string& text, CDesign& design, std::string& error) {
    CHostJsonDocument document;
    return document.Parse(text, "board.json", error) && PcbDesignForm::Read(document, design, error);
}

// Checks the model item by item after one read, then writes it, reads that text into a second
// design and compares.
TEST(BoardItemsForm, ReadsPartsAndDrawingAndWritesThemBack) {
    CPcbDesign design;
    std::string error;
    ASSERT_TRUE(ReadBoard(kPartsBoard, design, error)) << error;
    CPcbItems& items = design.PcbItems();
    CComponent* r1 = design.FindComponent("R1");
    ASSERT_NE(r1, nullptr);
    CSymbolInstance* instance = r1->FirstSymbolInstance();
    EXPECT_EQ(instance->GetSymbol()->GetName(), CString("R0603"));
    // The angle is stored as the number in the text, without conversion.
    EXPECT_EQ(instance->GetRotation(), 9000000);
    EXPECT_EQ(r1->GetDefaultReference(), CString("R"));
    EXPECT_FALSE(design.FindComponent("R2")->FirstSymbolInstance()->IsPlaced());
    EXPECT_TRUE(design.FindComponent("R2")->FirstSymbolInstance()->IsMirrored());
    // The board pad of R1 is R1's; the other pad belongs to no component.
    int own = 0, free = 0;
    // The cast skips nodes that are not pads. The conditional picks the counter to raise, by
    // whether the pad points back to R1's instance.
    for (const auto& n : items.Nodes())
        if (auto* pad = dynamic_cast<CPad*>(n.get())) (pad->GetSymbolInstance() == instance ? own : free) += 1;
    // R0603 has two pads but the board lists just one for R1. Reading must not add board pads from
    // the footprint, or this count would be higher.
    EXPECT_EQ(own, 1);
    EXPECT_EQ(free, 1);
    CLayer* silk = items.FindLayer("Silk Top");
    ASSERT_NE(silk, nullptr);
    CString number;
    // The layer's number 26 is kept as a text attribute, hence the comparison with a string.
    EXPECT_TRUE(silk->GetAttributeValue("(PadsLayerNumber)", number));
    EXPECT_EQ(number, CString("26"));
    // The zone is also a pour outline holding its fill as poured copper.
    CBoardItems& board = items.Board();
    ASSERT_EQ(board.Areas().size(), 1u);
    EXPECT_EQ(board.Areas()[0]->kind, 1);
    // Zone fill, silk line, dimension line and callout line; the fill comes first, at index 0.
    ASSERT_EQ(board.Coppers().size(), 4u);
    EXPECT_EQ(board.Coppers()[0]->kind, 1);
    EXPECT_TRUE(board.Coppers()[0]->fromZone);
    EXPECT_EQ(items.Boards().size(), 1u);
    // "REV A" and the dimension's text, which is listed with the board's other texts as well as
    // being a member of its dimension.
    EXPECT_EQ(items.Texts().size(), 2u);
    EXPECT_EQ(items.FindLayer("Top")->bias, 1);
    EXPECT_EQ(design.GetUnitName(), CString("mil"));
    EXPECT_EQ(board.Settings().workingGrid, 2540);
    // The settings give only a width, 2540; reading has to provide a track style that has it.
    ASSERT_NE(board.Settings().defaultTrackStyle, nullptr);
    EXPECT_EQ(board.Settings().defaultTrackStyle->GetWidth(), 2540);
    // The default text style is the texts' style of the same size.
    EXPECT_EQ(board.Settings().defaultTextStyle, items.Texts()[0]->GetStyle());
    ASSERT_EQ(board.Bitmaps().size(), 1u);
    EXPECT_EQ(board.Bitmaps()[0]->fileName, CString("logo one.bmp"));
    // The style values that other formats read follow the geometry.
    const CPadStyle* rect = instance->GetSymbol()->GetPad(0)->GetStyle();
    EXPECT_EQ(rect->GetShape(), CPadStyle::kRectangle);
    EXPECT_EQ(rect->GetSize(), 900);
    EXPECT_EQ(rect->GetSecondDimension(), 800);

    const CNetClass* power = items.FindNetClass("Power");
    EXPECT_EQ(power->minimumWidth, 300);
    EXPECT_EQ(power->typeText, CString("Power"));
    // The class's "via" object becomes a via style of its own, with "drill" as the hole diameter.
    ASSERT_NE(power->viaStyle, nullptr);
    EXPECT_EQ(power->viaStyle->GetSize(), 600);
    EXPECT_EQ(power->viaStyle->GetHoleDiameter(), 300);
    ASSERT_EQ(board.Dimensions().size(), 1u);
    // The one copper and the one text given inside the dimension.
    EXPECT_EQ(board.Dimensions()[0]->members.size(), 2u);
    EXPECT_EQ(board.Dimensions()[0]->mainCopper->kind, 6);
    // 2147483656 is 2^31 + 8, too large for a signed 32-bit int, so the value must pass through
    // reading unsigned.
    EXPECT_EQ(board.CallOuts()[0]->style, 0x80000008u);
    ASSERT_EQ(board.DrillTables()[0]->members.size(), 1u);
    // The table's "pads": [1] is a zero-based index into the board's pads, so it means the second
    // one, F, and not R1's pad named "1".
    EXPECT_EQ(dynamic_cast<CPad*>(board.DrillTables()[0]->members[0])->GetName(), CString("F"));

    CPcbDesign again;
    ASSERT_TRUE(ReadBoard(PcbDesignForm::Write(design).dump(), again, error)) << error;
    // Comparing two writes shows that reading back loses nothing that was written. A key that
    // Write left out would be missing from both texts, which is why the counts below are checked
    // as well.
    EXPECT_EQ(PcbDesignForm::Write(again).dump(), PcbDesignForm::Write(design).dump());
    EXPECT_EQ(again.PcbItems().Board().Coppers().size(), 4u);
    EXPECT_EQ(again.PcbItems().Texts().size(), 2u);
}

TEST(BoardItemsForm, RefusesComponentsOfUnknownFootprintsNamingTheLine) {
    CPcbDesign design;
    std::string error;
    EXPECT_FALSE(ReadBoard("{\"layers\": [{\"name\": \"Top\"}],\n \"components\": [{\"name\": \"U1\", \"footprint\": \"NONE\"}]}",
                           design, error));
    EXPECT_NE(error.find("board.json:2"), std::string::npos) << error;
    EXPECT_NE(error.find("no footprint \"NONE\""), std::string::npos) << error;
}

// Runs three searches: a box on the silk line, a box inside the zone's fill and a box off the
// board.
TEST(LocateItems, ListsTheItemsOfALayerMeetingABoxInBoardOrder) {
    CPcbDesign design;
    std::string error;
    ASSERT_TRUE(ReadBoard(kPartsBoard, design, error)) << error;
    CPcbItems& items = design.PcbItems();
    const CLocateItems locator(&design, false, false, false);
    std::vector<CDesignItem*> found;
    // The silk line from (0, 0) to (100, 100) runs through this box. The dimension's line at y =
    // 100 and the callout's line, which ends at (10, 10), miss it. The board outline's edges are
    // far off at -100 and 11000, so it is found for enclosing the box.
    locator.Locate(items.FindLayer("Silk Top"), CBox(50, 50, 60, 60), found);
    // The silk line and the board outline of no layer; not the copper on Top.
    ASSERT_EQ(found.size(), 2u);
    // Index 1 is the silk line, as the zone's fill takes index 0. Coppers are expected ahead of
    // board outlines.
    EXPECT_EQ(found[0], items.Board().Coppers()[1].get());
    EXPECT_EQ(found[1], items.Boards()[0].get());
    // Emptied between searches so that each result is checked by itself.
    found.clear();
    locator.Locate(items.FindLayer("Top"), CBox(5000, 5000, 5001, 5001), found);
    // The fill spans 100 to 9900 and so covers (5000, 5000). Only its presence is checked, since
    // other items may meet the box too.
    EXPECT_NE(std::find(found.begin(), found.end(), items.Board().Coppers()[0].get()), found.end());
    found.clear();
    // Beyond the outline's far edge at 11000, so not even the board outline may turn up.
    locator.Locate(items.FindLayer("Top"), CBox(20000, 20000, 20001, 20001), found);
    EXPECT_TRUE(found.empty());
}

} // namespace
