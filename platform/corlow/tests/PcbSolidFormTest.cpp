/*
 * Checks the parts of a PCB design that give the board its solid shape: the layer stack, board
 * outlines, areas, mounting holes and the origin. A JSON text is parsed and read into a
 * CPcbDesign, whose stack is then asked for thickness, layer types and the kind of a layer span.
 * The design is written as JSON, compared with the source text and read once more to show that
 * nothing is lost. Texts with a bad stack, span or component name must be refused with file and
 * line.
 */
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/PcbDesignForm.h"

#include <gtest/gtest.h>

namespace {

using SolidJson = CHostJsonDocument::Json;

// A copper layer enters the stack through "layer", which refers to the list above, while a
// dielectric has a "name" of its own. The second hole has drill 0 and takes its opening from the
// slot.
const char* const kSolidBoard = R"({
 "layers": [{"name": "Top"}, {"name": "Inner"}, {"name": "Bottom"}],
 "components": [],
 "stack": [{"layer": "Top", "thickness": 3500}, {"name": "Prepreg", "thickness": 20000},
           {"layer": "Inner", "thickness": 3500}, {"name": "Core", "thickness": 130000},
           {"layer": "Bottom", "thickness": 3500}],
 "boards": [{"outline": {"points": [[0, 0], [1000, 0], [1000, 500]]}, "span": ["Top", "Inner"]}],
 "areas": [{"outline": {"points": [[10, 10], [20, 10], [20, 20]]}, "flags": 1024, "span": ["Top", "Inner"]}],
 "mountingHoles": [{"at": [5, 5], "drill": 300}, {"at": [50, 5], "drill": 0,
                    "slot": {"width": 100, "length": 300, "turned": true}}],
 "origin": [7, 8],
 "designFlags": 32768
})";

// Read runs only after a successful parse, so error comes from the first step that failed. The
// label "solid.json" is what the expected messages begin with.
bool ReadSolid(const std::string& text, CDesign& design, std::string& error) {
    CHostJsonDocument document;
    return document.Parse(text, "solid.json", error) && PcbDesignForm::Read(document, design, error);
}

TEST(PcbSolidForm, StackBoardsAreasAndHolesAreReadAndWrittenBack) {
    CPcbDesign design;
    std::string error;
    ASSERT_TRUE(ReadSolid(kSolidBoard, design, error)) << error;
    CBoardStack& stack = design.PcbItems().Stack();
    ASSERT_EQ(stack.Layers().size(), 5u);
    // Copper and dielectrics both count: 3 * 3500 + 20000 + 130000 = 160500.
    EXPECT_EQ(stack.GetThickness(), 160500);
    EXPECT_EQ(stack.Layers()[1]->GetType(), CBoardStack::kDielectricType);
    ASSERT_EQ(stack.CountBoards(), 1);
    // The span is checked for null before the next lines dereference it; "span" in the text names
    // its first and last layer.
    const CLayerSpan* span = stack.Boards()[0]->GetSpan();
    ASSERT_NE(span, nullptr);
    // Top to Inner starts at an outer layer but stops short of Bottom, so it is blind and not
    // through.
    EXPECT_TRUE(stack.IsBlindHoleSpan(*span));
    EXPECT_FALSE(stack.IsThroughHoleSpan(*span));
    EXPECT_TRUE(stack.IgnoreSTEPTransformations());
    EXPECT_EQ(design.GetCoordinateOriginPosition(), CPoint(7, 8));

    const SolidJson written = PcbDesignForm::Write(design);
    const SolidJson original = SolidJson::parse(kSolidBoard);
    // These keys must come back exactly as they stand in the source. Boards and areas are compared
    // below by single members, so other members that Write may add do not matter there.
    for (const char* key : {"stack", "origin", "designFlags"}) EXPECT_EQ(written[key], original[key]) << key;
    EXPECT_EQ(written["boards"][0]["span"], original["boards"][0]["span"]);
    EXPECT_EQ(written["areas"][0]["flags"], 1024);
    EXPECT_EQ(written["mountingHoles"][1]["slot"], original["mountingHoles"][1]["slot"]);
    // Read again, written again: the same.
    CPcbDesign again;
    ASSERT_TRUE(ReadSolid(written.dump(), again, error)) << error;
    // From the first writing on, the form must be stable: reading it and writing it again changes
    // nothing, members added by Write included.
    EXPECT_EQ(PcbDesignForm::Write(again), written);
}

TEST(PcbSolidForm, SpansAndRefusals) {
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"unknown layer", R"({"layers": [{"name": "Top"}],
 "stack": [{"layer": "Nowhere", "thickness": 1}]})", "solid.json:2: no layer \"Nowhere\""},
        {"layer twice", R"({"layers": [{"name": "Top"}],
 "stack": [{"layer": "Top", "thickness": 1}, {"layer": "Top", "thickness": 1}]})", "solid.json:2: a layer stands in the stack once"},
        {"no thickness", R"({"layers": [{"name": "Top"}],
 "stack": [{"name": "Core"}]})", "solid.json:2: a stack layer needs its \"thickness\""},
        {"bad span", R"({"layers": [{"name": "Top"}],
 "boards": [{"outline": {"points": [[0, 0], [1, 0], [1, 1]]}, "span": ["Top"]}]})", "solid.json:2: a span must be"},
        {"unknown component", R"({"layers": [{"name": "Top"}],
 "mountingHoles": [{"at": [0, 0], "drill": 5, "component": "U9"}]})", "solid.json:2: no component \"U9\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPcbDesign design;
        std::string error;
        EXPECT_FALSE(ReadSolid(c.text, design, error));
        // rfind with position 0 tests whether the message begins with the expected text. An entry
        // can therefore stop early, as "a span must be" does, and leave the rest of the wording
        // free.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(PcbSolidForm, SpansThroughAndBlind) {
    CPcbDesign design;
    std::string error;
    ASSERT_TRUE(ReadSolid(kSolidBoard, design, error)) << error;
    CPcbItems& items = design.PcbItems();
    CLayer* top = items.FindLayer("Top");
    CLayer* inner = items.FindLayer("Inner");
    CLayer* bottom = items.FindLayer("Bottom");
    // Through means from one outer layer to the other, in either order. Blind means that just one
    // outer side is reached, which also holds for Top to Top. Inner to Inner reaches neither side
    // and is neither.
    const struct {
        CLayer* a;
        CLayer* b;
        bool through;
        bool blind;
    } cases[] = {{top, bottom, true, false}, {bottom, top, true, false}, {top, inner, false, true},
                 {inner, bottom, false, true}, {inner, inner, false, false}, {top, top, false, true}};
    for (const auto& c : cases) {
        // The span is built by hand and belongs to no board; the stack judges it by its two
        // layers, so the name "s" has no part in the result.
        const CLayerSpan span{c.a, c.b, "s"};
        EXPECT_EQ(items.Stack().IsThroughHoleSpan(span), c.through) << c.a->GetName().str() << "-" << c.b->GetName().str();
        EXPECT_EQ(items.Stack().IsBlindHoleSpan(span), c.blind) << c.a->GetName().str() << "-" << c.b->GetName().str();
    }
}

} // namespace
