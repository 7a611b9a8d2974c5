// The board import on STEP files the tests write with the kernel.

#include "stepexchange/import/CImportSTEPBoard.h"
#include "stepexchange/import/CImportSTEPBoardDialog.h"
#include "stepexchange/tests/ModelFixture.h"
#include "stepexchange/tests/StepShapes.h"
#include "platform/brackwith/CDesignDrawing.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CPcbItems.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>
#include "platform/mfc/CException.h"

#include <algorithm>
#include <vector>

namespace {

// Works on one empty design per test; the tests that loop over cases make a design for each pass
// instead.
class ImportSTEPBoardTest : public ModelFixture {
protected:
    // Imports the file into a design holding no board; the result.
    MerrowbyResult Import(const std::string& path, int face, CImportSTEPBoard& importer) {
        // The chosen plane reaches the importer through the stored settings and not as an
        // argument, so it has to be stored before Import.
        CAppRegistry("STEP").SetValue("Face", face);
        return importer.Import(CString(path.c_str()), &m_design, 0, nullptr);
    }
    // For tests that need only the result. The importer is gone on return, and its messages with
    // it.
    MerrowbyResult Import(const std::string& path, int face) {
        CImportSTEPBoard importer;
        return Import(path, face, importer);
    }
    // This is a reference into the design, so a later call or the same reference shows boards
    // added since.
    const std::vector<std::unique_ptr<CBoard>>& Boards() { return m_design.PcbItems().Stack().Boards(); }

    CPcbDesign m_design;
};

// One board outline from a box, per face choice.
struct BoxCase {
    const char* name;
    int face;
    CBox expected; // design units
};

TEST_F(ImportSTEPBoardTest, BoxGivesTheOutlineOfTheChosenPlane) {
    const std::string path = m_folder / "box.step";
    // The block runs from 10 to 110 in x, 20 to 70 in y and -1.6 to 0 in z. All three extents
    // differ, so a mixed-up plane cannot pass. XZ, for one, must give x against z, with -1.6 mm as
    // -160000 units.
    WriteShapeSTEP(Block(10, 20, -1.6, 110, 70, 0), path);
    const BoxCase cases[] = {
        {"XY gives the board's outline", CImportSTEPBoardDialog::kXY, CBox(10 * kMm, 20 * kMm, 110 * kMm, 70 * kMm)},
        {"XZ gives its side", CImportSTEPBoardDialog::kXZ, CBox(10 * kMm, -160000, 110 * kMm, 0)},
        {"YZ gives its end", CImportSTEPBoardDialog::kYZ, CBox(20 * kMm, -160000, 70 * kMm, 0)},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new design per plane keeps the count at one board.
        CPcbDesign design;
        CAppRegistry("STEP").SetValue("Face", c.face);
        CImportSTEPBoard importer;
        EXPECT_EQ(importer.Import(CString(path.c_str()), &design, 0, nullptr), MerrowbyComplete);
        EXPECT_EQ(importer.GetFaceChoice(), c.face);
        EXPECT_TRUE(importer.GetMessages().empty());
        const auto& boards = design.PcbItems().Stack().Boards();
        // Fatal, because the lines below index the first board.
        ASSERT_EQ(boards.size(), 1u);
        EXPECT_EQ(boards[0]->Box(), c.expected);
        EXPECT_EQ(boards[0]->CountCutouts(), 0);
        EXPECT_TRUE(boards[0]->IsClosed());
    }
}

TEST_F(ImportSTEPBoardTest, RoundHoleBecomesACircularCutout) {
    const std::string path = m_folder / "plate.step";
    const TopoDS_Shape plate = Block(0, 0, 0, 50, 40, 1.6);
    // The drill reaches from z = -1 to z = 3 and so passes both sides of the 1.6 mm plate. With
    // its centre at 20, 15 and a radius of 3, the cutout spans 17 to 23 and 12 to 18 mm.
    const TopoDS_Shape drill = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 15, -1), gp::DZ()), 3, 4).Shape();
    WriteShapeSTEP(BRepAlgoAPI_Cut(plate, drill).Shape(), path);
    ASSERT_EQ(Import(path, 0), MerrowbyComplete);
    ASSERT_EQ(Boards().size(), 1u);
    const CBoard& board = *Boards()[0];
    EXPECT_EQ(board.Box(), CBox(0, 0, 50 * kMm, 40 * kMm));
    ASSERT_EQ(board.CountCutouts(), 1);
    POSITION pos = nullptr;
    const CShape* hole = board.FirstCutout(pos);
    // The hole has to arrive as a true circle and not as a chain of segments with the same box.
    EXPECT_TRUE(hole->IsCircle());
    EXPECT_EQ(hole->Box(), CBox(17 * kMm, 12 * kMm, 23 * kMm, 18 * kMm));
}

TEST_F(ImportSTEPBoardTest, LargerFaceApartReplacesTheFirstAndBoardsOfTheDesignStay) {
    const std::string path = m_folder / "two.step";
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    // The smaller block of 10 x 10 mm comes first, so the 40 x 30 mm one has to replace it and
    // cannot win just by being first.
    builder.Add(both, Block(0, 0, 0, 10, 10, 1));
    builder.Add(both, Block(20, 0, 0, 60, 30, 1));
    builder.Add(both, Block(25, 5, 0, 30, 10, 1)); // inside the larger: dropped
    WriteShapeSTEP(both, path);
    // This board lies at negative coordinates, clear of the imported shapes. It must remain at
    // index 0, with the imported one added after it.
    m_design.PcbItems().Stack().AddBoard(CBoundaryShape(CShape(CBox(-5 * kMm, -5 * kMm, -1 * kMm, -1 * kMm))));
    CDesignDrawing drawing(&m_design);
    ASSERT_EQ(Import(path, 0), MerrowbyComplete);
    ASSERT_EQ(Boards().size(), 2u);
    EXPECT_EQ(Boards()[0]->Box(), CBox(-5 * kMm, -5 * kMm, -1 * kMm, -1 * kMm));
    EXPECT_EQ(Boards()[1]->Box(), CBox(20 * kMm, 0, 60 * kMm, 30 * kMm));
    // The drawing was attached before the import, which has to fit the view once and not once for
    // each face it looks at.
    EXPECT_EQ(drawing.GetZoomAllCount(), 1);
}

// A rounded slot outline: two lines and two half circles, as edges made
// from either end and put into the wire in the given order.
TopoDS_Shape SlotFace(const std::vector<int>& order, unsigned reversedMask) {
    // The corners of the straight part. The arcs bulge out to x = 50 and x = -10, each a half
    // circle of radius 10.
    const gp_Pnt a(0, 0, 0), b(40, 0, 0), c(40, 20, 0), d(0, 20, 0);
    std::vector<TopoDS_Edge> edges;
    auto line = [&](const gp_Pnt& p, const gp_Pnt& q, bool reversed) {
        // Swapping the ends keeps the same geometry but makes the edge run the other way, so the
        // importer cannot rely on one edge's end being the next one's start.
        edges.push_back(reversed ? BRepBuilderAPI_MakeEdge(q, p).Edge() : BRepBuilderAPI_MakeEdge(p, q).Edge());
    };
    auto arc = [&](const gp_Pnt& p, const gp_Pnt& mid, const gp_Pnt& q, bool reversed) {
        Handle(Geom_TrimmedCurve) curve =
            reversed ? GC_MakeArcOfCircle(q, mid, p).Value() : GC_MakeArcOfCircle(p, mid, q).Value();
        edges.push_back(BRepBuilderAPI_MakeEdge(curve).Edge());
    };
    line(a, b, reversedMask & 1);
    // Each bit of the mask reverses one edge: 1 and 4 the lines, 2 and 8 the arcs. A nonzero
    // result converts to true.
    arc(b, gp_Pnt(50, 10, 0), c, reversedMask & 2);
    line(c, d, reversedMask & 4);
    arc(d, gp_Pnt(-10, 10, 0), a, reversedMask & 8);
    TopoDS_Wire wire;
    // The plain builder puts edges into the wire as they come, neither sorting nor joining them.
    // Each edge has vertices of its own, so only equal coordinates tell which ends meet.
    BRep_Builder builder;
    builder.MakeWire(wire);
    for (int i : order) builder.Add(wire, edges[static_cast<std::size_t>(i)]);
    return BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), wire).Face();
}

TEST_F(ImportSTEPBoardTest, LinesAndArcsJoinInEveryOrder) {
    // Orders in which each edge meets an end of what came before it.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {1, 0, 2, 3}, {2, 1, 0, 3}, {3, 0, 1, 2},
                                                  {0, 3, 2, 1}, {1, 2, 0, 3}, {2, 3, 1, 0}};
    // Stepping by 5 gives the masks 0, 5, 10 and 15: nothing reversed, both lines, both arcs, and
    // all four. With seven orders that makes 28 imports.
    for (const auto& order : orders)
        for (unsigned reversed = 0; reversed < 16; reversed += 5) {
            SCOPED_TRACE(::testing::Message() << "order " << order[0] << order[1] << order[2] << order[3]
                                              << " reversed " << reversed);
            const std::string path = m_folder / "slot.step";
            WriteShapeSTEP(SlotFace(order, reversed), path);
            CPcbDesign design;
            CAppRegistry("STEP").SetValue("Face", 0);
            CImportSTEPBoard importer;
            ASSERT_EQ(importer.Import(CString(path.c_str()), &design, 0, nullptr), MerrowbyComplete);
            const auto& boards = design.PcbItems().Stack().Boards();
            ASSERT_EQ(boards.size(), 1u);
            EXPECT_EQ(boards[0]->Box(), CBox(-10 * kMm, 0, 50 * kMm, 20 * kMm));
            // Each line and each half circle must stay one segment, neither split nor lost in
            // joining.
            EXPECT_EQ(boards[0]->CountSegments(), 4);
            // 40 x 20 and a circle of radius 10.
            EXPECT_NEAR(std::abs(boards[0]->Area()), (800 + kPi * 100) * 1e10, 1e10);
        }
}

TEST_F(ImportSTEPBoardTest, CurvedFacesOnlyLeaveAWarningNamingTheFile) {
    const std::string path = m_folder / "sphere.step";
    WriteShapeSTEP(BRepPrimAPI_MakeSphere(5).Shape(), path);
    CImportSTEPBoard importer;
    // Finding no flat face is not a failure: the import completes, adds no board and says so in
    // one warning.
    EXPECT_EQ(Import(path, 0, importer), MerrowbyComplete);
    EXPECT_TRUE(Boards().empty());
    ASSERT_EQ(importer.GetMessages().size(), 1u);
    EXPECT_EQ(importer.GetMessages()[0].kind, ImportMessage::kWarning);
    EXPECT_NE(importer.GetMessages()[0].text.Find("sphere.step"), -1);
}

TEST_F(ImportSTEPBoardTest, TruncatedFileGivesAnErrorNamingItAndLeavesTheDesign) {
    const std::string whole = m_folder / "whole.step";
    WriteShapeSTEP(Block(0, 0, 0, 10, 10, 1), whole);
    const std::string text = ScratchFolder::ReadFile(whole);
    const std::string path = m_folder / "cut.step";
    // Half of the text keeps the start of a real STEP file, so it is reading the contents that
    // must fail and not recognising the format.
    ScratchFolder::WriteFile(path, text.substr(0, text.size() / 2));
    CImportSTEPBoard importer;
    // ReadImport is called directly here, so the design and path it works on have to be set by
    // hand first.
    importer.m_Design = &m_design;
    importer.m_Path = CString(path.c_str());
    importer.ReadImport();
    EXPECT_TRUE(Boards().empty());
    // Fatal, because the first message is looked at next.
    ASSERT_FALSE(importer.GetMessages().empty());
    EXPECT_EQ(importer.GetMessages()[0].kind, ImportMessage::kError);
    EXPECT_NE(importer.GetMessages()[0].text.Find("cut.step"), -1);
    EXPECT_NE(importer.m_Result, MerrowbyComplete);
}

TEST_F(ImportSTEPBoardTest, ContentCheckDeclinesTextAndTheCheckWithoutContentTakesAnything) {
    const std::string path = m_folder / "notes.txt";
    ScratchFolder::WriteFile(path, "not a model\n");
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    CImportSTEPBoard importer;
    // IsValidFile answers a text file with false, while IsMyFile with the content check on,
    // further down, throws for the same file.
    EXPECT_FALSE(importer.IsValidFile(CString(path.c_str()), 0, docTemplate, handle));
    EXPECT_TRUE(importer.IsMyFile(CString(path.c_str()), 0, docTemplate, handle, false));
    // With the content check off the file is not even required to exist.
    EXPECT_TRUE(importer.IsMyFile(CString((m_folder / "missing.step").c_str()), 0, docTemplate, handle, false));
    bool declined = false;
    try {
        importer.IsMyFile(CString(path.c_str()), 0, docTemplate, handle, true);
    } catch (CFileException* e) {
        declined = true;
        // MFC throws its exceptions by pointer, and the handler that ends one must free it through
        // Delete.
        e->Delete();
    }
    EXPECT_TRUE(declined);
}

TEST(ImportSTEPBoardDialogTest, FaceChoiceComesFromTheSettingsAndOnlyThreePlanesAreTaken) {
    // This test has no fixture, so it clears the key itself here and again at the end, to neither
    // inherit a face choice nor leave one.
    CAppRegistry("STEP").DeleteKey();
    int handed = -1;
    {
        // The dialog is given the address of the caller's variable to hand its choice back, so
        // that variable must outlive it. The value is checked after the dialog is gone.
        CImportSTEPBoardDialog dialog(&handed);
        dialog.LoadSettings();
        EXPECT_EQ(dialog.GetFaceChoice(), 0);
        CAppRegistry("STEP").SetValue("Face", 2);
        dialog.LoadSettings();
        EXPECT_EQ(dialog.GetFaceChoice(), 2);
        // Valid choices are 0 to 2. A stored 7 falls back to 0, and the 2 loaded just before must
        // not linger.
        CAppRegistry("STEP").SetValue("Face", 7);
        dialog.LoadSettings();
        EXPECT_EQ(dialog.GetFaceChoice(), 0);
        dialog.SetFaceChoice(1);
        dialog.SaveSettings();
    }
    // The choice of 1 goes two ways, to the caller's variable and to the stored setting.
    EXPECT_EQ(handed, 1);
    int stored = -1;
    EXPECT_TRUE(CAppRegistry("STEP").GetValue("Face", stored));
    EXPECT_EQ(stored, 1);
    CAppRegistry("STEP").DeleteKey();
}

} // namespace
