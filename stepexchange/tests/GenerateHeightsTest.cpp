// Component heights from STEP models the tests write with the kernel.

#include "stepexchange/import/CGenerateHeights.h"
#include "stepexchange/tests/ModelFixture.h"
#include "stepexchange/tests/StepModelLibrary.h"
#include "stepexchange/tests/StepShapes.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <gp_Ax2.hxx>

namespace {

// Gives each test a model folder holding one block, a design with one footprint and the attribute
// names under which components refer to models.
class GenerateHeightsTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        m_models = m_folder / "models";
        std::filesystem::create_directories(m_models);
        // The folder is created first, then made known to the library lookup, which finds models
        // by file name.
        m_library = std::make_unique<StepModelFolder>(m_models);
        WriteShapeSTEP(Block(0, 0, 0, 10, 5, 3), m_models + "/block.step");
        m_footprint = m_design.NewSymbol("FP");
        DefineModelAttributes(m_design);
    }
    // Component adds its values under the numbers 85 to 87, so they must agree with the ones tied
    // to the names here. It is static and takes the design because one test makes designs of its
    // own.
    static void DefineModelAttributes(CDesign& design) {
        design.AddAttributeName("STEP Model", 0, 85);
        design.AddAttributeName("STEP Offsets", 0, 86);
        design.AddAttributeName("STEP Rotations", 0, 87);
    }
    void TearDown() override {
        // The library goes before the base class cleans up, the reverse of the order in SetUp.
        m_library.reset();
        ModelFixture::TearDown();
    }

    // A component naming a model, with offsets and rotations when given.
    CComponent* Component(const char* name, const char* model, const char* offsets = nullptr,
                          const char* rotations = nullptr) {
        CComponent* component = m_design.NewComponent(name);
        component->AddSymbolInstance(m_footprint);
        // A null argument leaves the attribute out altogether, which is a different case from an
        // empty value.
        if (model) component->AddAttribute(85, model);
        if (offsets) component->AddAttribute(86, offsets);
        if (rotations) component->AddAttribute(87, rotations);
        return component;
    }
    static CString Height(CComponent* component) {
        const CAttribute* height = component->FindAttribute(DesignAttributeId::kHeight);
        // The marker keeps a component without a height apart from one whose height has some text.
        return height ? height->GetValue() : CString("(none)");
    }
    std::string Run(CGenerateHeights& job) {
        // Reports are caught only while this object lives, so it has to exist before DoModal. The
        // last one shown is returned, or an empty string if there was none.
        ShownReports reports;
        job.DoModal(100);
        return reports.texts.empty() ? std::string() : reports.texts.back();
    }

    std::string m_models;
    // Held by pointer so that it can be made after its folder exists and dropped early in
    // TearDown.
    std::unique_ptr<StepModelFolder> m_library;
    CPcbDesign m_design;
    CSymbol* m_footprint = nullptr;
};

// Null offsets or rotations mean that the component does not have the attribute.
struct PlacementCase {
    const char* name;
    const char* offsets;
    const char* rotations;
    const char* height;
};

// The rows pin down the sign and order of the rotations. For 90,0,90, turning about Z first brings
// the 10 mm side onto y, and the turn about X then stands it up: 10mm. In the other order the 5 mm
// side would be on top. About Y, -90 turns x upwards, while +90 would put the block below the
// board.
TEST_F(GenerateHeightsTest, TopOfThePlacedModel) {
    // The block spans 10 x 5 x 3 mm from the origin.
    const PlacementCase cases[] = {
        {"as it is", nullptr, nullptr, "3mm"},
        {"1 mm lower", "0,0,-1mm", nullptr, "2mm"},
        {"raised in the design's unit", "0, 0, 0.5", nullptr, "3.5mm"},
        {"turned about X: y becomes up", nullptr, "90,0,0", "5mm"},
        {"turned about Y the other way: x becomes up", nullptr, "0,-90,0", "10mm"},
        {"turned about Z first, then about X", nullptr, "90,0,90", "10mm"},
        {"turned about Z only", nullptr, "0,0,45", "3mm"},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh design, so a height left by an earlier row cannot satisfy the
        // check.
        CPcbDesign design;
        DefineModelAttributes(design);
        CComponent* component = design.NewComponent("U1");
        component->AddSymbolInstance(design.NewSymbol("FP"));
        component->AddAttribute(85, "block.step");
        if (c.offsets) component->AddAttribute(86, c.offsets);
        if (c.rotations) component->AddAttribute(87, c.rotations);
        CGenerateHeights job(&design);
        ShownReports reports;
        job.DoModal(100);
        EXPECT_EQ(Height(component), CString(c.height));
    }
}

TEST_F(GenerateHeightsTest, OneReadPerFileEachComponentWithItsOwnPlacement) {
    // Two components share a model but not an offset, and the third is turned: 3 - 1 = 2, 3 + 2 =
    // 5, and the y side of 5 on end.
    CComponent* low = Component("R1", "block.step", "0,0,-1mm");
    CComponent* high = Component("R2", "block.step", "0,0,2mm");
    CComponent* turned = Component("R3", "block.step", nullptr, "90,0,0");
    CGenerateHeights job(&m_design);
    Run(job);
    EXPECT_EQ(Height(low), CString("2mm"));
    EXPECT_EQ(Height(high), CString("5mm"));
    EXPECT_EQ(Height(turned), CString("5mm"));
    // The file is read once for three components, so a placement must not alter the shape that the
    // next component is measured from.
    EXPECT_EQ(job.GetFilesRead(), 1);
    EXPECT_EQ(job.GetChangedCount(), 3);
}

TEST_F(GenerateHeightsTest, CurvedModelsAreMeasuredAtTheirExactTop) {
    // An axial body of diameter 2.5 lying along X on the board.
    WriteShapeSTEP(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 1.25), gp::DX()), 1.25, 6).Shape(),
                   m_models + "/axial.step");
    // A shaft of 3 mm radius and 66.7 mm long, modelled along X and stood
    // up by its rotations.
    WriteShapeSTEP(BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DX()), 3, 66.7).Shape(),
                   m_models + "/shaft.step");
    // The axis lies 1.25 mm above the board and the radius is 1.25 mm, so the top is at 2.5 mm.
    // The shaft's height is its length, since -90 about Y turns its axis upright.
    CComponent* axial = Component("R1", "axial.step");
    CComponent* shaft = Component("M1", "shaft.step", nullptr, "0,-90,0");
    CGenerateHeights job(&m_design);
    Run(job);
    // The heights are compared as text, so even a small margin added around a curved surface would
    // show up if it reached the printed digits.
    EXPECT_EQ(Height(axial), CString("2.5mm"));
    EXPECT_EQ(Height(shaft), CString("66.7mm"));
}

TEST_F(GenerateHeightsTest, ModelNameIsLookedUpByFileNameInTheLibraryFolders) {
    // The path mixes both kinds of separators and its folders are not in the library; only the
    // last part, block.step, can lead to the model.
    CComponent* withFolder = Component("U1", "C:\\elsewhere\\parts/block.step");
    CComponent* missing = Component("U2", "nothere.step");
    CComponent* none = Component("U3", nullptr);
    CGenerateHeights job(&m_design);
    const std::string report = Run(job);
    EXPECT_EQ(Height(withFolder), CString("3mm"));
    EXPECT_EQ(Height(missing), CString("(none)"));
    EXPECT_EQ(Height(none), CString("(none)"));
    // A model that is not found passes without a word in the report, unlike one that is found but
    // cannot be read.
    EXPECT_EQ(report.find("U2"), std::string::npos);
}

TEST_F(GenerateHeightsTest, DisabledModelFileIsPassedOver) {
    CComponent* component = Component("U1", "block.step");
    // The switch belongs to the library and not to this design, so it is turned back on right
    // after the run and before any check.
    CLibraryInfo::EnableFile(CString((m_models + "/block.step").c_str()), false);
    CGenerateHeights job(&m_design);
    const std::string report = Run(job);
    CLibraryInfo::EnableFile(CString((m_models + "/block.step").c_str()), true);
    EXPECT_EQ(Height(component), CString("(none)"));
    EXPECT_NE(report.find("No components have had their Height attributes changed"), std::string::npos);
}

TEST_F(GenerateHeightsTest, ReportListsEveryChangeAndTheCount) {
    Component("U1", "block.step");
    CComponent* same = Component("U2", "block.step");
    // The height already equals the one that will be computed, yet the component still counts
    // towards the 2 in the last line.
    same->AddAttribute(DesignAttributeId::kHeight, "3mm");
    CGenerateHeights job(&m_design);
    const std::string report = Run(job);
    EXPECT_NE(report.find("Generating Heights from STEP"), std::string::npos);
    EXPECT_NE(report.find("Component U1 Height attribute changed to 3mm\n"), std::string::npos);
    // An unchanged value is still reported as set.
    EXPECT_NE(report.find("Component U2 Height attribute changed to 3mm\n"), std::string::npos);
    EXPECT_NE(report.find("\n2 components have had their Height attribute changed\n"), std::string::npos) << report;
}

TEST_F(GenerateHeightsTest, NoComponentsGivesTheReportThatNothingChanged) {
    // The design holds a footprint but no component, and the job must still show a report.
    CGenerateHeights job(&m_design);
    const std::string report = Run(job);
    EXPECT_NE(report.find("No components have had their Height attributes changed\n"), std::string::npos);
    EXPECT_EQ(job.GetChangedCount(), 0);
}

TEST_F(GenerateHeightsTest, UnreadableOrEmptyModelIsNamedAndLeavesTheAttribute) {
    // This file breaks off inside its header. The other one reads properly but holds a lone point,
    // and that must not give a height although the point lies at z = 3.
    ScratchFolder::WriteFile(m_models + "/broken.step", "ISO-10303-21;\nHEADER;\n");
    WriteShapeSTEP(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex(), m_models + "/empty.step");
    CComponent* broken = Component("U1", "broken.step");
    broken->AddAttribute(DesignAttributeId::kHeight, "7mm");
    CComponent* empty = Component("U2", "empty.step");
    CGenerateHeights job(&m_design);
    const std::string report = Run(job);
    // A failed read keeps the old height and does not clear it.
    EXPECT_EQ(Height(broken), CString("7mm"));
    EXPECT_EQ(Height(empty), CString("(none)"));
    EXPECT_NE(report.find("Component U1"), std::string::npos);
    EXPECT_NE(report.find("broken.step"), std::string::npos);
    EXPECT_NE(report.find("No components have had their Height attributes changed"), std::string::npos);
}

TEST_F(GenerateHeightsTest, UndoRestoresTheAttributes) {
    CComponent* had = Component("U1", "block.step", "0,0,-1mm");
    // Set before the undo level opens, so this value is what Undo has to return to.
    had->AddAttribute(DesignAttributeId::kHeight, "9mm");
    CComponent* fresh = Component("U2", "block.step");
    // The level is opened around the run, so both height changes fall into a single undo step. The
    // number passed here comes back as the description of that step.
    m_design.StartUndoLevel(19761, 0);
    CGenerateHeights job(&m_design);
    Run(job);
    m_design.EndUndoLevel(19761);
    EXPECT_EQ(Height(had), CString("2mm"));
    EXPECT_EQ(Height(fresh), CString("3mm"));
    ASSERT_EQ(m_design.CountUndoSteps(), 1);
    EXPECT_EQ(m_design.GetUndoDescription(), 19761u);
    EXPECT_TRUE(m_design.Undo());
    EXPECT_EQ(Height(had), CString("9mm"));
    // This height was added by the job, so undoing must remove the attribute and not just empty
    // it.
    EXPECT_EQ(Height(fresh), CString("(none)"));
}

} // namespace
