// Component STEP models: finding the file, reading it once, measuring it
// and placing it over the footprint, from block models the test writes
// with the kernel (10 x 4 x 2 mm with a corner at the model origin).

#include "ComponentFixture.h"

#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/export/ModelWriters.h"
#include "stepexchange/model/STEPModelFiles.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/wistram/CAppError.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Ax2.hxx>

namespace {

// Exercises the path from a STEP model name in a component's attributes to a placed body. The
// fixture stores a board thickness, lists a model folder and writes a block file into it. Tests
// then describe designs with OnBlock, generate them with Run and measure the placed shapes, the
// labels or the written file; one measures a curved shape directly. Expected boxes are in mm: a
// top model starts at the stand-off, a bottom one ends at minus thickness minus stand-off.
constexpr double kModelStandOffMm = 0.002;
// SetUp stores this same value for the run, so bottom-side expectations can be derived from it:
// the block hangs from -1.6 - 0.002 = -1.602 down to -3.602.
constexpr double kModelThicknessMm = 1.6;

class ComponentModelTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        StoreThickness(static_cast<int>(kModelThicknessMm * kMm));
        // Has to follow the base SetUp, which deletes the stored folder list.
        ModelFolders({"models"});
        WriteBlockModel(m_folder / "models/block.stp", 10, 4, 2);
    }

    // A component on the block model with its footprint box w by h mm about
    // its position (mm).
    static ComponentDesign::Json& OnBlock(ComponentDesign& b, const std::string& name, double x, double y, double w,
                                          double h, int rotation = 0, bool bottom = false) {
        // Each component gets a footprint of its own name, so package bodies are not shared
        // between components by footprint name. The reference points into the components array, so
        // callers must finish with it before adding another component.
        auto& entry = b.Component(name, "FP_" + name, static_cast<int>(x * kMm), static_cast<int>(y * kMm), rotation,
                                  bottom);
        ComponentDesign::Attribute(entry, "STEP Model", "block.stp");
        // The box is in board coordinates and does not turn with the component: a quarter-turned
        // component whose long side should match the block needs w = 4 and h = 10.
        b.FootprintBox(name, static_cast<int>(x * kMm), static_cast<int>(y * kMm), static_cast<int>(w * kMm),
                       static_cast<int>(h * kMm));
        return entry;
    }

    // The generator is built on a raw pointer to the design, so the design is handed back for the
    // caller to hold while it inspects the generator. A failed generation is reported but does not
    // stop the test.
    std::unique_ptr<CPcbDesign> Run(ComponentDesign& b, std::unique_ptr<CGenerateOCC>& generator) {
        auto design = b.Build();
        generator = std::make_unique<CGenerateOCC>(design.get());
        EXPECT_EQ(Generate(*generator), IDOK);
        return design;
    }
};

TEST_F(ComponentModelTest, ModelsAreCentredOnTheFootprintBox) {
    const double t = kModelThicknessMm;
    const double s = kModelStandOffMm;
    struct Case {
        const char* name;
        double w, h;
        int rotation;
        bool bottom;
        const char* offsets;
        const char* rotations;
        bool autoRotated;
        double box[6];
    };
    // All cases place the block at (50, 20). Centring a 10 x 4 block there gives x 45 to 55 and y
    // 18 to 22; a quarter turn gives 48 to 52 and 15 to 25. A square footprint counts as
    // disagreeing and is turned too. In the last case the centring shift (45, 18) comes from the
    // unrotated block, while the 90 degree rotation takes the block to x -4 to 0 and y 0 to 10,
    // hence 41 to 45 and 18 to 28.
    const Case cases[] = {
        {"long sides agree", 10, 4, 0, false, "", "", false, {45, 18, s, 55, 22, s + 2}},
        {"footprint 4 wide and 10 tall: a quarter turn", 4, 10, 0, false, "", "", true, {48, 15, s, 52, 25, s + 2}},
        {"square footprint: a quarter turn", 6, 6, 0, false, "", "", true, {48, 15, s, 52, 25, s + 2}},
        {"component turned", 4, 10, CAngle::kQuarterTurn, false, "", "", false, {48, 15, s, 52, 25, s + 2}},
        {"bottom side", 10, 4, 0, true, "", "", false, {45, 18, -t - s - 2, 55, 22, -t - s}},
        {"bottom side, quarter turn of 270", 4, 10, 0, true, "", "", true, {48, 15, -t - s - 2, 52, 25, -t - s}},
        {"offsets", 10, 4, 0, false, "1, 2, 0.5", "", false, {46, 20, s + 0.5, 56, 24, s + 2.5}},
        {"offsets on the bottom: x and z negated", 10, 4, 0, true, "1, 2, 0.5", "", false,
         {44, 20, -t - s - 2.5, 54, 24, -t - s - 0.5}},
        {"offsets turned with the component", 4, 10, CAngle::kQuarterTurn, false, "1, 0, 0", "", false,
         {48, 16, s, 52, 26, s + 2}},
        {"rotations move the model about its own origin first", 10, 4, 0, false, "", "0, 0, 90", false,
         {41, 18, s, 45, 28, s + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComponentDesign b;
        auto& entry = OnBlock(b, "U1", 50, 20, c.w, c.h, c.rotation, c.bottom);
        // An empty string leaves the attribute off the component altogether, rather than setting
        // it to an empty value.
        if (*c.offsets) ComponentDesign::Attribute(entry, "STEP Offsets", c.offsets);
        if (*c.rotations) ComponentDesign::Attribute(entry, "STEP Rotations", c.rotations);
        std::unique_ptr<CGenerateOCC> generator;
        auto design = Run(b, generator);
        const SolidFacts f = PlacedFacts(*generator, "U1");
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(f.box[i], c.box[i], 1e-6) << "box value " << i;
        // With a single component per design, this flag can only speak for U1.
        EXPECT_EQ(generator->WasAutoRotated(), c.autoRotated);
        // The model replaces the package body, so no body may have been made as well.
        EXPECT_TRUE(generator->BodyLabels().empty());
    }
}

TEST_F(ComponentModelTest, IgnoringTransformationsPutsTheModelOriginOnThePosition) {
    ComponentDesign b;
    // The 4 x 10 footprint would normally call for a quarter turn, so the flag has to suppress
    // that as well as the two attributes.
    auto& entry = OnBlock(b, "U1", 50, 20, 4, 10);
    ComponentDesign::Attribute(entry, "STEP Offsets", "1, 2, 3");
    ComponentDesign::Attribute(entry, "STEP Rotations", "0, 0, 90");
    b.root["designFlags"] = static_cast<int>(CBoardStack::kIgnoreSTEPTransformations);
    b.root["origin"] = ComponentDesign::Json::array({10 * kMm, 0});
    std::unique_ptr<CGenerateOCC> generator;
    auto design = Run(b, generator);
    // Position (50, 20) less the origin (10, 0) puts the block's corner, not its centre, at (40,
    // 20). The stand-off still applies.
    ExpectBox(PlacedFacts(*generator, "U1"), 40, 20, kModelStandOffMm, 50, 24, kModelStandOffMm + 2);
    EXPECT_FALSE(generator->WasAutoRotated());
    EXPECT_EQ(generator->GetLastSTEPOffsets(), (std::array<long, 3>{0, 0, 0}));
}

TEST_F(ComponentModelTest, FindingTheFile) {
    WriteBlockModel(m_folder / "second/Sub/Other.STP", 10, 4, 2);
    // Replaces the list from SetUp. The first folder holds no files, so the search must go on past
    // it to reach block.stp and then Other.STP.
    ModelFolders({"empty", "models", "second"});
    ComponentDesign b;
    OnBlock(b, "FIRST", 20, 20, 10, 4);
    // Backslash and letter case both differ from the file on disk, Sub/Other.STP.
    ComponentDesign::Attribute(OnBlock(b, "WINDOWS_NAME", 50, 20, 10, 4), "STEP Model", "sub\\other.stp");
    ComponentDesign::Attribute(OnBlock(b, "MISSING", 80, 20, 10, 4), "STEP Model", "none.stp");
    // From any of the three folders this path leads to an existing file, so falling back to the
    // package body shows that names climbing out of a folder are refused.
    ComponentDesign::Attribute(OnBlock(b, "CLIMBING", 80, 40, 10, 4), "STEP Model", "../models/block.stp");
    std::unique_ptr<CGenerateOCC> generator;
    auto design = Run(b, generator);
    EXPECT_EQ(generator->ModelLabels().size(), 2u);
    // One read for each file found; the two names that are not found add none.
    EXPECT_EQ(generator->GetModelReadCount(), 2);
    // A model that is not found gives the package body instead.
    for (const char* name : {"MISSING", "CLIMBING"}) {
        const TDF_Label placed = PlacedLabel(*generator, name);
        ASSERT_FALSE(placed.IsNull()) << name;
        TDF_Label body;
        ASSERT_TRUE(XCAFDoc_ShapeTool::GetReferredShape(placed, body));
        bool isBody = false;
        for (const auto& entry : generator->BodyLabels()) isBody = isBody || entry.second == body;
        EXPECT_TRUE(isBody) << name;
    }
    EXPECT_EQ(FindSTEPModelFile("Sub/Other.stp", false).str(), m_folder / "second/Sub/Other.STP");
    // With true, a full path that does not exist here still matches by its file name alone; with
    // false, the same path finds nothing.
    EXPECT_EQ(FindSTEPModelFile("c:\\models\\BLOCK.STP", true).str(), m_folder / "models/block.stp");
    EXPECT_EQ(FindSTEPModelFile("c:\\models\\BLOCK.STP", false).str(), "");
}

TEST_F(ComponentModelTest, TwoComponentsShareOneReadOfTheFile) {
    ComponentDesign b;
    OnBlock(b, "U1", 20, 20, 10, 4);
    // The footprint stands the other way from U1's, so this component needs a quarter turn while
    // using the same model.
    OnBlock(b, "U2", 50, 20, 4, 10);
    std::unique_ptr<CGenerateOCC> generator;
    auto design = Run(b, generator);
    EXPECT_EQ(generator->GetModelReadCount(), 1);
    TDF_Label first, second;
    ASSERT_TRUE(XCAFDoc_ShapeTool::GetReferredShape(PlacedLabel(*generator, "U1"), first));
    ASSERT_TRUE(XCAFDoc_ShapeTool::GetReferredShape(PlacedLabel(*generator, "U2"), second));
    // Both placements refer to the same label, so the turn must live in U2's location and not in
    // the shared shape.
    EXPECT_EQ(first, second);
    ExpectBox(PlacedFacts(*generator, "U1"), 15, 18, kModelStandOffMm, 25, 22, kModelStandOffMm + 2);
    ExpectBox(PlacedFacts(*generator, "U2"), 48, 15, kModelStandOffMm, 52, 25, kModelStandOffMm + 2);
}

TEST_F(ComponentModelTest, FilesThatGiveNoModel) {
    ScratchFolder::WriteFile(m_folder / "models/broken.stp", "ISO-10303-21;\nHEADER;\nthis is not STEP\n");
    ComponentDesign b;
    // Overwrites the block.stp that OnBlock has set.
    ComponentDesign::Attribute(OnBlock(b, "EMPTY", 20, 20, 10, 4), "STEP Model", "");
    ComponentDesign::Attribute(OnBlock(b, "BROKEN", 50, 20, 10, 4), "STEP Model", "broken.stp");
    OnBlock(b, "DISABLED", 80, 20, 10, 4);
    CLibraryInfo::EnableFile(CString((m_folder / "models/block.stp").c_str()), false);
    // The last error is static and outlives a run, so it is cleared to make sure the code checked
    // below comes from this one.
    CAppError::ClearLastError();
    std::unique_ptr<CGenerateOCC> generator;
    auto design = Run(b, generator);
    // An empty name: no body at all.
    EXPECT_TRUE(PlacedLabel(*generator, "EMPTY").IsNull());
    // An unreadable file: the error stored, the package body instead.
    EXPECT_EQ(CAppError::m_LastError, static_cast<UINT>(IDS_PROBLEM_READING_STEP));
    EXPECT_FALSE(PlacedLabel(*generator, "BROKEN").IsNull());
    EXPECT_FALSE(PlacedLabel(*generator, "DISABLED").IsNull());
    EXPECT_TRUE(generator->ModelLabels().empty());
    // The failed attempt on broken.stp counts as a read; the disabled block.stp is not opened.
    EXPECT_EQ(generator->GetModelReadCount(), 1);
    EXPECT_EQ(generator->BodyLabels().size(), 2u);
}

TEST_F(ComponentModelTest, CurvedModelsAreMeasuredByTheirFaces) {
    // A NURBS sphere's control points stand well outside it; the box is the
    // sphere's own.
    const TopoDS_Shape sphere =
        BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(gp_Pnt(2.5, 0, 1.5), 1.5).Shape()).Shape();
    WriteModel(m_folder / "models/ball.stp", sphere);
    const TopoDS_Shape read = ReadSTEP(m_folder / "models/ball.stp");
    Bnd_Box box;
    CGenerateOCC::AddFacesToBox(read, box);
    double b[6];
    // Get includes the box's gap and raises an exception on a void box, so this also relies on
    // AddFacesToBox having added something.
    box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    // Centre (2.5, 0, 1.5) with radius 1.5: x runs 2.5 - 1.5 = 1 to 4, y -1.5 to 1.5 and z 0 to 3.
    const double expected[6] = {1, -1.5, 0, 4, 1.5, 3};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], expected[i], 1e-4) << i;
}

TEST_F(ComponentModelTest, PlacementAskedForIsTheOneWritten) {
    ComponentDesign b;
    // U1 combines its own rotation with a footprint that stands tall; U2 combines the bottom side
    // with offsets. The moved origin affects both.
    OnBlock(b, "U1", 30, 20, 4, 10, 4500000);
    ComponentDesign::Attribute(OnBlock(b, "U2", 60, 30, 10, 4, 0, true), "STEP Offsets", "0.5, 0.25, 0.1");
    b.root["origin"] = ComponentDesign::Json::array({3 * kMm, -2 * kMm});
    std::unique_ptr<CGenerateOCC> generator;
    auto design = Run(b, generator);
    const std::string path = m_folder / "models.stp";
    ASSERT_TRUE(WriteSTEPModel(*generator, CString(path.c_str())));
    for (const char* name : {"U1", "U2"}) {
        SCOPED_TRACE(name);
        gp_Trsf written;
        ASSERT_TRUE(WrittenPlacement(path, name, written));
        // A fresh generator that has not run Generate must work out the placement by itself, which
        // is why it reads the model once.
        CGenerateOCC asked(design.get());
        gp_Trsf placement;
        asked.GetComponentPlacement(&placement, design->FindComponent(name));
        ExpectSameTransform(placement, written);
        EXPECT_EQ(asked.GetModelReadCount(), 1);
    }
}

} // namespace
