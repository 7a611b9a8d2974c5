/*
 * Reads footprint texts into a CDesign and checks the symbol that results. A text is first parsed
 * as JSON and then turned into layers, pads, drawing shapes, areas and mounting holes, which the
 * first test follows through to their styles, attributes and extents. The second test feeds texts
 * with one fault each and looks for the matching message. Both go through one helper, and each
 * read gets a fresh design.
 */
#include "platform/corlow/FootprintDesign.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/FootprintExtents.h"

#include <gtest/gtest.h>

namespace {

// Runs the two stages in order. If the parse fails, the && keeps the footprint reader from running
// on a document that was not filled. Either stage reports through the same error text, and
// "fp.json" is merely the name shown in messages, not a file on disk.
bool ReadFootprint(const std::string& text, CDesign& design, std::string& error) {
    CHostJsonDocument document;
    return document.Parse(text, "fp.json", error) && FootprintDesign::Read(document, design, error);
}

TEST(FootprintDesign, ReadsPadsDrawingAreasAndHoles) {
    CDesign design;
    std::string error;
    // Optional keys are left out on purpose here and there: pad "A" has no offset or drill, the
    // second drawing has no layer, and the notes layer has no class. The read must succeed all the
    // same.
    ASSERT_TRUE(ReadFootprint(R"({"footprintDesign": {"name": "SOT", "symbolType": 7,
        "layers": [{"name": "Body", "class": "3D"}, {"name": "Notes"}],
        "pads": [{"name": "1", "at": [0, 0], "kind": 3, "size": [1000, 600], "offset": [200, 0], "drill": 300},
                 {"name": "A", "at": [5000, 0], "kind": 1, "size": [0, 800]}],
        "drawing": [{"layer": "Body", "outline": {"points": [[-1000, -1000], [6000, -1000], [6000, 1000], [-1000, 1000]]}},
                    {"outline": {"points": [[0, 0], [10, 10]], "closed": false}}],
        "areas": [{"flags": 131072, "layer": "Notes", "height": "3mm", "baseHeight": "1mm",
                   "attributes": {"Comment": "lid"}, "outline": {"points": [[0, 0], [100, 0], [100, 100]]}}],
        "holes": [{"at": [2500, 3000], "drill": 1200}]}})",
                              design, error))
        << error;
    POSITION pos = nullptr;
    CSymbol* symbol = design.FirstSymbol(pos);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetName(), "SOT");
    EXPECT_EQ(symbol->GetSymbolType(), SymbolType::kEmbeddedComponent);
    ASSERT_EQ(symbol->GetPadCount(), 2);
    CPad* one = symbol->FindPad("1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetDrillPosition(), CPoint(0, 0));
    EXPECT_EQ(one->GetStyle()->GetHoleDiameter(), 300);
    // Size [1000, 600] gives 1000 here, while pad "A" with [0, 800] gives 800 below, so a zero
    // first number does not make the size zero.
    EXPECT_EQ(one->GetStyle()->GetSize(), 1000);
    // The outline stands off the drill by the offset: 600 wide, 1000 tall.
    EXPECT_EQ(GetBasicExtents(*one), CBox(-100, -500, 500, 500));
    EXPECT_EQ(symbol->FindPad("A")->GetStyle()->GetSize(), 800);
    ASSERT_EQ(symbol->DocShapes().size(), 2u);
    EXPECT_EQ(symbol->DocShapes()[0]->layer->GetLayerClass()->name, "3D");
    // A drawing that names no layer is kept with a null layer, so code that walks the shapes has
    // to test for it before using the layer.
    EXPECT_EQ(symbol->DocShapes()[1]->layer, nullptr);
    EXPECT_FALSE(symbol->DocShapes()[1]->IsClosed());
    CArea* area = symbol->FirstArea(pos);
    ASSERT_NE(area, nullptr);
    // The flags are decimal in the text: 131072 is 0x20000.
    EXPECT_EQ(area->GetPropertyFlags(), 0x20000u);
    EXPECT_EQ(area->GetLayer()->GetName(), "Notes");
    // Both heights are kept as attributes in the wording of the text, unit included. They sit
    // beside the free attributes such as "Comment" and do not displace them.
    EXPECT_EQ(area->FindAttribute(DesignAttributeId::kHeight)->GetValue(), "3mm");
    EXPECT_EQ(area->FindAttribute(DesignAttributeId::kBaseHeight)->GetValue(), "1mm");
    EXPECT_EQ(area->FindAttribute("Comment")->GetValue(), "lid");
    EXPECT_EQ(symbol->NextArea(pos), nullptr);
    CMountingHole* hole = symbol->FirstMountingHole(pos);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->GetStyle()->GetHoleDiameter(), 1200);
    // Everything: the drawing, the pads' outlines and the hole's drill.
    EXPECT_EQ(GetBasicExtents(*symbol), CBox(-1000, -1000, 6000, 3600));
    // Pads of one geometry and drill share a style.
    EXPECT_EQ(design.PcbItems().PadStyles().size(), 3u);
}

TEST(FootprintDesign, RefusesWhatIsNotInTheForm) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text breaks one rule and is otherwise acceptable, so the message can be tied to that
    // rule. A layer must be declared before a drawing can name it, and a height is a text with its
    // unit, not a number. A hole must have a drill above 0, whereas a pad may leave its drill out,
    // as pad "A" does in the test above.
    const Case cases[] = {
        {R"({"footprint": {}})", "fp.json:1: unknown key \"footprint\""},
        {R"({"footprintDesign": {"pads": []}})", "needs a \"name\""},
        {R"({"footprintDesign": {"name": ""}})", "must be new and not empty"},
        {R"({"footprintDesign": {"name": "X", "pads": [{"name": "1", "at": [0, 0], "kind": 0, "size": [1, 1]}]}})",
         "kind 0 is out of range"},
        {R"({"footprintDesign": {"name": "X", "pads": [{"name": "1", "at": [0, 0]}]}})", "needs \"name\", \"at\""},
        {R"({"footprintDesign": {"name": "X", "drawing": [{"layer": "Silk", "outline": {"points": [[0, 0]]}}]}})",
         "no layer \"Silk\""},
        {R"({"footprintDesign": {"name": "X", "areas": [{"height": 3, "outline": {"points": [[0, 0]]}}]}})",
         "a height must be a text"},
        {R"({"footprintDesign": {"name": "X", "holes": [{"at": [0, 0], "drill": 0}]}})", "drill 0 is out of range"},
        {R"({"footprintDesign": {"name": "X", "layers": [{"name": "A"}, {"name": "A"}]}})", "unique"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new design for each case keeps a symbol left by an earlier one from setting off the
        // "must be new" message.
        CDesign design;
        std::string error;
        EXPECT_FALSE(ReadFootprint(c.text, design, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
