// The component pass over fixture designs: shared bodies, levels, sides,
// variants, and the placement the back-annotation asks for.

#include "ComponentFixture.h"

#include "stepexchange/export/ModelWriters.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignAttributeIds.h"

namespace {

// Runs the component pass on components without STEP models, whose bodies come from a package
// library written in SetUp. Its one package, BLOCKFP, is a 4 x 2 mm block 1.2 mm high centred on
// the component position, and the expected boxes follow from that. Tests build a design, change
// heights, layers or variants where needed, generate, and then compare placed labels, boxes or
// written files.
class ComponentPassTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        // Has to follow the base SetUp, which deletes the library folder list that this call
        // fills.
        PackageLibrary("VER=3\nNAME=BLOCKFP\nSTYLE=User\nHEIGHT=1.2\nBOX=#282828,-2,-1,0,2,1,1.2,body\n");
    }
};

TEST_F(ComponentPassTest, EqualDefinitionsShareOneBody) {
    ComponentDesign b;
    b.Component("R1", "BLOCKFP", 20 * kMm, 20 * kMm);
    b.Component("R2", "BLOCKFP", 40 * kMm, 20 * kMm);
    b.Component("R3", "BLOCKFP", 60 * kMm, 20 * kMm);
    auto design = b.Build();
    design->AddAttributeName("Height", 0, DesignAttributeId::kHeight);
    // Differs from the 1.2 mm height in the library, while R1 and R2 keep that height.
    design->FindComponent("R3")->SetAttribute("Height", DesignAttributeId::kHeight, "3mm");
    CGenerateOCC generator(design.get());
    ASSERT_EQ(Generate(generator), IDOK);
    // R3's own height gives a definition of another height: its own body.
    EXPECT_EQ(generator.BodyLabels().size(), 2u);
    TDF_Label referred[3];
    const char* names[3] = {"R1", "R2", "R3"};
    for (int i = 0; i < 3; ++i) {
        const TDF_Label placed = PlacedLabel(generator, names[i]);
        ASSERT_FALSE(placed.IsNull()) << names[i];
        ASSERT_TRUE(XCAFDoc_ShapeTool::GetReferredShape(placed, referred[i]));
    }
    // Equal labels mean one shared definition, which is stricter than two bodies of equal shape.
    EXPECT_EQ(referred[0], referred[1]);
    EXPECT_NE(referred[0], referred[2]);
}

TEST_F(ComponentPassTest, TwoExportsOfTheSameBoardAreTheSameFile) {
    // Coloured bodies, shared and of their own, on both sides.
    ComponentDesign b;
    // Components stand 8 mm apart from x = 10 to 66, with R3 and R6 on the bottom.
    for (int i = 0; i < 8; ++i) b.Component("R" + std::to_string(i + 1), "BLOCKFP", (10 + 8 * i) * kMm, 20 * kMm, 0, i % 3 == 2);
    std::string files[2];
    for (int run = 0; run < 2; ++run) {
        // Design and generator are made anew for each run, so the second file cannot lean on state
        // left in the first pair.
        auto design = b.Build();
        design->AddAttributeName("Height", 0, DesignAttributeId::kHeight);
        for (const char* name : {"R2", "R5"})
            design->FindComponent(name)->SetAttribute("Height", DesignAttributeId::kHeight, "3mm");
        CGenerateOCC generator(design.get());
        ASSERT_EQ(Generate(generator), IDOK);
        const std::string path = m_folder / ("bodies" + std::to_string(run) + ".stp");
        ASSERT_TRUE(WriteSTEPModel(generator, CString(path.c_str())));
        // The two files have different names, and a STEP header carries a name and a time stamp,
        // so the comparison uses this text instead of the raw files.
        files[run] = ComparableStepText(path);
    }
    // Makes sure colours were written at all; otherwise the equality below would say nothing about
    // them.
    EXPECT_NE(files[0].find("COLOUR_RGB"), std::string::npos);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole files.
    EXPECT_TRUE(files[0] == files[1]);
}

TEST_F(ComponentPassTest, BodiesStandOnTheirSideAtTheirLevel) {
    ComponentDesign b;
    // The expected levels below use these layers as 0.035 mm of copper and 0.5 mm between copper
    // layers.
    b.Stack(3500, 50000, true);
    b.Component("TOP", "BLOCKFP", 20 * kMm, 20 * kMm, CAngle::kQuarterTurn);
    b.Component("BOTTOM", "BLOCKFP", 50 * kMm, 20 * kMm, 0, true);
    b.Component("EMBEDDED", "BLOCKFP", 20 * kMm, 40 * kMm)["layer"] = "Inner";
    b.Component("EMBEDDED_DOWN", "BLOCKFP", 50 * kMm, 40 * kMm, 0, true)["layer"] = "Inner";
    // Naming the top layer is not the same as leaving the layer out: this body starts at the
    // bottom of that copper, -0.035, while TOP stands above the board at the stand-off.
    b.Component("ON_TOP_LAYER", "BLOCKFP", 80 * kMm, 40 * kMm)["layer"] = "Top";
    b.Component("UNPLACED", "BLOCKFP", 80 * kMm, 20 * kMm)["placed"] = false;
    auto design = b.Build();
    CGenerateOCC generator(design.get());
    ASSERT_EQ(Generate(generator), IDOK);
    const double t = kThicknessMm;
    // Turned a quarter: the 4 x 2 body stands 2 wide and 4 tall.
    ExpectBox(PlacedFacts(generator, "TOP"), 19, 18, kStandOffMm, 21, 22, kStandOffMm + 1.2);
    // Turned over: it hangs from -(thickness) - 200.
    ExpectBox(PlacedFacts(generator, "BOTTOM"), 48, 19, -t - kStandOffMm - 1.2, 52, 21, -t - kStandOffMm);
    // On the inner layer, at the bottom of that layer, facing up or down.
    const double inner = -(0.035 + 0.5 + 0.035);
    // The inner level is -0.57, so this body reaches up to 0.63 and the one facing down reaches
    // -1.77. No stand-off is added for components on a named layer.
    ExpectBox(PlacedFacts(generator, "EMBEDDED"), 18, 39, inner, 22, 41, inner + 1.2);
    ExpectBox(PlacedFacts(generator, "EMBEDDED_DOWN"), 48, 39, inner - 1.2, 52, 41, inner);
    ExpectBox(PlacedFacts(generator, "ON_TOP_LAYER"), 78, 39, -0.035, 82, 41, -0.035 + 1.2);
    EXPECT_TRUE(PlacedLabel(generator, "UNPLACED").IsNull());
}

TEST_F(ComponentPassTest, ComponentsNotFittedInTheVariantHaveNoBody) {
    ComponentDesign b;
    b.Component("R1", "BLOCKFP", 20 * kMm, 20 * kMm);
    b.Component("R2", "BLOCKFP", 40 * kMm, 20 * kMm);
    auto design = b.Build();
    CVariant* variant = design->AddVariant("Lite");
    design->FindComponent("R2")->SetFitted(variant, false);

    CGenerateOCC master(design.get());
    // Must run before the variant is made current: R2 is unfitted only in Lite, so here it still
    // has a body.
    ASSERT_EQ(Generate(master), IDOK);
    EXPECT_FALSE(PlacedLabel(master, "R2").IsNull());

    // Set before the second generator is made, so that its whole life falls under the variant.
    design->SetCurrentVariant(variant);
    CGenerateOCC lite(design.get());
    ASSERT_EQ(Generate(lite), IDOK);
    EXPECT_FALSE(PlacedLabel(lite, "R1").IsNull());
    EXPECT_TRUE(PlacedLabel(lite, "R2").IsNull());
}

TEST_F(ComponentPassTest, PlacementAskedForIsTheOneWritten) {
    ComponentDesign b;
    // One component on each side, both rotated, with the origin moved on both axes, so a mistake
    // in turning, flipping or shifting shows up as a differing transform.
    b.Component("R1", "BLOCKFP", 20 * kMm, 20 * kMm, 3000000);
    b.Component("R2", "BLOCKFP", 40 * kMm, 30 * kMm, 12000000, true);
    b.root["origin"] = DesignBuilder::Json::array({5 * kMm, 5 * kMm});
    auto design = b.Build();
    CGenerateOCC generator(design.get());
    ASSERT_EQ(Generate(generator), IDOK);
    ExpectWrittenPlacements(*design, generator, {"R1", "R2"}, 0);
}

} // namespace
