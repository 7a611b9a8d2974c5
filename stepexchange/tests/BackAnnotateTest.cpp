// Back-annotation of component positions on exports of fixture designs
// that the tests move and turn with the kernel, in the structure this
// plug-in writes and wrapped in a new top assembly.

#include "ComponentFixture.h"

#include "stepexchange/export/ModelWriters.h"
#include "stepexchange/import/CBackAnnotateComponentPositions.h"
#include "stepexchange/import/CPositionalChangesDialog.h"
#include "stepexchange/tests/StepModelLibrary.h"
#include "platform/brackwith/CDesignDrawing.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"

#include <STEPCAFControl_Writer.hxx>
#include <TNaming_Builder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFDoc_Location.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Ax1.hxx>

#include <functional>

namespace {

// In mm; SetUp turns it into 160000 design units, at 100000 units per mm.
constexpr double kAnnotateThicknessMm = 1.6;

// How the file is changed after the export.
enum class Structure { kMovedInsideItsAssembly, kWrappedInANewTop };

// Reads a written file, moves one component's part by the change (model
// coordinates, mm) and writes it again.
class MovedExport {
public:
    // The file is overwritten in place, so several moves can be applied one after the other. A
    // failed ASSERT leaves only this function: the test goes on with the file as it is then.
    static void Move(const std::string& path, const std::string& name, const gp_Trsf& change, Structure structure) {
        Handle(TDocStd_Document) document;
        XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
        STEPCAFControl_Reader reader;
        // Names are needed because the component is found by its name below.
        reader.SetNameMode(Standard_True);
        ASSERT_TRUE(reader.Perform(path.c_str(), document));
        Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
        TDF_LabelSequence roots;
        tool->GetFreeShapes(roots);
        bool found = false;
        if (structure == Structure::kMovedInsideItsAssembly) {
            for (Standard_Integer i = 1; i <= roots.Length(); ++i) {
                // Each component is a free shape of its own at the top level of the export; label
                // sequences count from 1.
                if (NameOf(roots.Value(i)) != name) continue;
                TDF_LabelSequence parts;
                XCAFDoc_ShapeTool::GetComponents(roots.Value(i), parts, Standard_False);
                // The move rewrites one part, so an assembly of several would be changed only
                // partly.
                ASSERT_EQ(parts.Length(), 1);
                TDF_Label body;
                ASSERT_TRUE(XCAFDoc_ShapeTool::GetReferredShape(parts.Value(1), body));
                // The change stands on the left and so acts after the present placement, in model
                // coordinates. The other order would turn the part about its own origin instead of
                // the given point.
                const gp_Trsf placed = change * XCAFDoc_ShapeTool::GetLocation(parts.Value(1)).Transformation();
                // The part's instance gets the new location, in the attribute
                // and in the shape it holds.
                XCAFDoc_Location::Set(parts.Value(1), TopLoc_Location(placed));
                TNaming_Builder(parts.Value(1)).Generated(XCAFDoc_ShapeTool::GetShape(body).Located(TopLoc_Location(placed)));
                // The assembly's own shape is the compound of its parts.
                TopoDS_Compound assembly;
                BRep_Builder builder;
                builder.MakeCompound(assembly);
                // The part's shape is read after it was renewed above, so that the compound holds
                // the new place.
                builder.Add(assembly, XCAFDoc_ShapeTool::GetShape(parts.Value(1)));
                TNaming_Builder(roots.Value(i)).Generated(assembly);
                found = true;
            }
        } else {
            // Here the component's own assembly stays untouched; the move lies one level higher,
            // in the location it gets under the new top.
            const TDF_Label top = tool->NewShape();
            TDataStd_Name::Set(top, "Moved by a mechanical engineer");
            for (Standard_Integer i = 1; i <= roots.Length(); ++i) {
                const bool moved = NameOf(roots.Value(i)) == name;
                found = found || moved;
                // The other components get the identity, so only the named one moves. All roots
                // are added, as the file would otherwise hold some components outside the new top.
                tool->AddComponent(top, roots.Value(i), TopLoc_Location(moved ? change : gp_Trsf()));
            }
        }
        // A misspelt name would leave the file unchanged and let a test that expects no change
        // pass for the wrong reason.
        ASSERT_TRUE(found) << name;
        // Brings the assemblies' shapes up to date with their components before the transfer reads
        // them.
        tool->UpdateAssemblies();
        STEPCAFControl_Writer writer;
        // Names are written again, so that a second Move on the same file still finds its
        // component.
        writer.SetNameMode(Standard_True);
        ASSERT_TRUE(writer.Transfer(document, STEPControl_AsIs));
        ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
        XCAFApp_Application::GetApplication()->Close(document);
    }

private:
    static std::string NameOf(const TDF_Label& label) {
        Handle(TDataStd_Name) attribute;
        // A label without a name gives an empty string, which matches no component.
        if (!label.FindAttribute(TDataStd_Name::GetID(), attribute)) return std::string();
        return TCollection_AsciiString(attribute->Get()).ToCString();
    }
};

gp_Trsf Shift(double dx, double dy) {
    gp_Trsf t;
    t.SetTranslation(gp_Vec(dx, dy, 0));
    return t;
}

// A turn about the vertical (or any) axis through a point, mm and degrees.
gp_Trsf TurnAbout(double x, double y, const gp_Dir& axis, double degrees) {
    gp_Trsf t;
    // The axis runs through z = 0, so half a turn about DX or DY takes a point at height z to -z;
    // that is how the tests turn a component over. Positive degrees turn counter-clockwise seen
    // against the axis.
    t.SetRotation(gp_Ax1(gp_Pnt(x, y, 0), axis), degrees * kPi / 180.0);
    return t;
}

// Plays button clicks on every dialog the job shows.
class DialogClicks {
public:
    explicit DialogClicks(std::vector<int> buttons) {
        // The runner keeps the address of this object, which is why copying is deleted; the
        // destructor puts the previous runner back before the object goes.
        m_previous = CDialog::SetRunner([buttons, this](CDialog& dialog) -> INT_PTR {
            if (!dialog.Open()) return -1;
            // Counts dialogs that really opened, so 0 means that the job showed none.
            ++shown;
            // Read before the first click, because a click can end the dialog.
            if (auto* changes = dynamic_cast<CPositionalChangesDialog*>(&dialog)) message = changes->GetMessageText();
            // Clicks follow the order of the list and stop having an effect once one of them has
            // ended the dialog; ids without a button are skipped.
            for (int id : buttons)
                if (!dialog.IsEnded())
                    if (auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(id))) button->Click();
            // If no click ended the dialog it is cancelled, so that a test cannot hang on it.
            if (!dialog.IsEnded()) dialog.EndDialog(IDCANCEL);
            dialog.Close();
            return dialog.GetResult();
        });
    }
    ~DialogClicks() { CDialog::SetRunner(m_previous); }
    DialogClicks(const DialogClicks&) = delete;
    DialogClicks& operator=(const DialogClicks&) = delete;

    int shown = 0;
    CString message;

private:
    CDialog::Runner m_previous;
};

class MessagesShown {
public:
    // Every message box is answered with OK and its text kept in order, so a test can check both
    // the number and the words.
    MessagesShown() {
        m_previous = SetMessageBoxHandler([this](const CString& text, UINT) {
            texts.push_back(text);
            return IDOK;
        });
    }
    ~MessagesShown() { SetMessageBoxHandler(m_previous); }
    MessagesShown(const MessagesShown&) = delete;
    MessagesShown& operator=(const MessagesShown&) = delete;
    std::vector<CString> texts;

private:
    MessageBoxHandler m_previous;
};

class BackAnnotateTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        // Stored before the fixtures are built and exported, so that each test has the same board
        // thickness.
        StoreThickness(static_cast<int>(kAnnotateThicknessMm * kMm));
        PackageLibrary("VER=3\nNAME=BLOCKFP\nSTYLE=User\nHEIGHT=1.2\nBOX=#282828,-2,-1,0,2,1,1.2,body\n");
        ModelFolders({"models"});
        // The block is 10 by 4 by 2 mm; its base has the same size as the footprint box that
        // Fixture gives U4.
        WriteBlockModel(m_folder / "models/block.stp", 10, 4, 2);
    }

    // R1 at the coordinate origin, R2 turned on the top, R3 on the bottom,
    // U4 on a STEP model; the origin at (originX, originY) mm.
    std::unique_ptr<CPcbDesign> Fixture(double originX = 0, double originY = 0) {
        ComponentDesign b;
        // All components are placed relative to the origin, so their model coordinates are the
        // same for every origin: R2 is at (40, 20) mm in each fixture.
        const int ox = static_cast<int>(originX * kMm), oy = static_cast<int>(originY * kMm);
        b.root["origin"] = ComponentDesign::Json::array({ox, oy});
        b.Component("R1", "BLOCKFP", ox, oy);
        // Angles are in 1/100000 degree: 3000000 is 30 degrees, 4500000 is 45 and 9000000 is 90.
        b.Component("R2", "BLOCKFP", ox + 40 * kMm, oy + 20 * kMm, 3000000);
        b.Component("R3", "BLOCKFP", ox + 60 * kMm, oy + 30 * kMm, 4500000, true);
        auto& model = b.Component("U4", "FP_U4", ox + 70 * kMm, oy + 40 * kMm, 9000000);
        ComponentDesign::Attribute(model, "STEP Model", "block.stp");
        b.FootprintBox("U4", ox + 70 * kMm, oy + 40 * kMm, 10 * kMm, 4 * kMm);
        return b.Build(m_folder / "board.json");
    }

    std::string Export(CDesign& design) {
        const std::string path = m_folder / "board.step";
        CGenerateOCC generator(&design);
        // The writer takes the model the generator has built, so Generate comes first.
        EXPECT_EQ(Generate(generator), IDOK);
        EXPECT_TRUE(WriteSTEPModel(generator, CString(path.c_str())));
        return path;
    }

    static std::vector<CBackAnnotateComponentPositions::Change> Changes(CDesign& design, const std::string& path) {
        CBackAnnotateComponentPositions job(&design, CString(path.c_str()));
        // An EXPECT, since a fatal check cannot be used in a function that returns a value; after
        // a failure the list is whatever the job holds.
        EXPECT_TRUE(job.ReadChanges());
        return job.GetChanges();
    }

    static CSymbolInstance& Instance(CDesign& design, const char* name) {
        // Dereferenced without a test, so the name must be one of the fixture's components. The
        // reference gives the live instance and follows later changes of the design.
        return *design.FindComponent(name)->FirstSymbolInstance();
    }
};

TEST_F(BackAnnotateTest, UnchangedExportHasNoChangesAndSaysSo) {
    // The origin is off zero, so an export that mixed up board and model coordinates would show up
    // as a move of every component.
    auto design = Fixture(3, -2);
    const std::string path = Export(*design);
    EXPECT_TRUE(Changes(*design, path).empty());
    MessagesShown messages;
    DialogClicks clicks({IDOK});
    CBackAnnotateComponentPositions job(design.get(), CString(path.c_str()));
    job.DoModal(100);
    // With nothing to apply the job must not open its dialog, only the one message box.
    EXPECT_EQ(clicks.shown, 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], CString(("No Positional Changes found in STEP file " + path + ".").c_str()));
}

struct MoveCase {
    const char* name;
    const char* component;
    gp_Trsf change;    // in the model's coordinates
    bool recorded;     // a change is found
    CPoint moveBy;     // design units
    // The new angle as a whole, not the turn: R2 at 30 degrees turned by 90 is recorded as
    // 12000000. It stays within a full turn, so -90 gives 300 degrees and not -60.
    int angle;         // the record's angle
    // The side the component is on after the change.
    bool bottom;
};

// Runs each case through both file structures, since the same change must be found whether it lies
// in the part's location or in that of the whole component.
TEST_F(BackAnnotateTest, MovesAndTurnsInBothStructures) {
    // One design unit is 0.00001 mm, so 0.00005 mm is 5 units and 0.0002 mm is 20. The rounding
    // cases add a move of 1 mm in x, because 2.5 units alone would be too small to be recorded.
    // About the board origin, (40, 20) goes to (-20, 40), a move of (-60, 20) mm. Turned over
    // about the X axis, 30 degrees becomes 180 - 30 = 150; about the Y axis, the 315 read on the
    // bottom becomes 360 - 315 = 45.
    const MoveCase cases[] = {
        {"0.00005 mm is no move", "R2", Shift(0.00005, 0), false, CPoint(), 3000000, false},
        {"0.0002 mm is a move", "R2", Shift(0.0002, 0), true, CPoint(20, 0), 3000000, false},
        {"-2.5 units round away from zero", "R1", Shift(1, -0.000025), true, CPoint(100000, -3), 0, false},
        {"+2.5 units round away from zero", "R1", Shift(-1, 0.000025), true, CPoint(-100000, 3), 0, false},
        {"+90 degrees in place", "R2", TurnAbout(40, 20, gp::DZ(), 90), true, CPoint(), 12000000, false},
        {"-90 degrees in place", "R2", TurnAbout(40, 20, gp::DZ(), -90), true, CPoint(), 3000000 + 27000000, false},
        // R3 is turned 45 degrees on the bottom: its angle reads 315 there.
        {"bottom side -90 in place", "R3", TurnAbout(60, 30, gp::DZ(), -90), true, CPoint(), 22500000, true},
        {"turned about the board origin", "R2", TurnAbout(0, 0, gp::DZ(), 90), true,
         CPoint(-20 * kMm - 40 * kMm, 40 * kMm - 20 * kMm), 12000000, false},
        {"STEP model moved and turned", "U4", Shift(2, 3) * TurnAbout(70, 40, gp::DZ(), 90), true,
         CPoint(2 * kMm, 3 * kMm), 18000000, false},
        {"turned over onto the bottom", "R2", TurnAbout(40, 20, gp::DX(), 180), true, CPoint(), 15000000, true},
        {"turned over onto the top", "R3", TurnAbout(60, 30, gp::DY(), 180), true, CPoint(), 4500000, false},
    };
    for (Structure structure : {Structure::kMovedInsideItsAssembly, Structure::kWrappedInANewTop})
        for (const MoveCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name
                                              << (structure == Structure::kWrappedInANewTop ? " (wrapped)" : ""));
            // Built anew for each case, as the end of the loop applies the changes to the design.
            auto design = Fixture();
            const std::string path = Export(*design);
            MovedExport::Move(path, c.component, c.change, structure);
            const auto changes = Changes(*design, path);
            if (!c.recorded) {
                EXPECT_TRUE(changes.empty());
                continue;
            }
            // One record also shows that the three components left alone are not reported.
            ASSERT_EQ(changes.size(), 1u);
            const CSymbolInstance& instance = Instance(*design, c.component);
            EXPECT_EQ(changes[0].component->GetName(), CString(c.component));
            // The instance still has its old position here, because reading the changes does not
            // alter the design.
            EXPECT_EQ(changes[0].position, instance.GetPosition() + c.moveBy);
            EXPECT_EQ(changes[0].angle.Value(), c.angle);
            EXPECT_EQ(changes[0].bottom, c.bottom);

            // Applied, the design exports to the file the engineer made.
            CBackAnnotateComponentPositions apply(design.get(), CString(path.c_str()));
            // A new job reads the file again, since ApplyChanges works on the changes its own job
            // has read.
            ASSERT_TRUE(apply.ReadChanges());
            apply.ApplyChanges();
            // The rounding cases leave half a unit between design and file, far below the 5 units
            // that count as no move, so they too come out empty.
            EXPECT_TRUE(Changes(*design, path).empty());
        }
}

TEST_F(BackAnnotateTest, NonZeroOriginMovesByTheChangeOnly) {
    auto design = Fixture(3, -2);
    const std::string path = Export(*design);
    // R2 stands at (40, 20) mm in model coordinates.
    MovedExport::Move(path, "R2", TurnAbout(40, 20, gp::DZ(), 90) * Shift(1, 0.5), Structure::kMovedInsideItsAssembly);
    const auto changes = Changes(*design, path);
    ASSERT_EQ(changes.size(), 1u);
    const CPoint before = Instance(*design, "R2").GetPosition();
    // Moved by (1, 0.5), then turned about its first place: (-0.5, 1).
    EXPECT_EQ(changes[0].position, before + CPoint(-50000, 100000));
    // 30 degrees plus the turn of 90.
    EXPECT_EQ(changes[0].angle.Value(), 12000000);
}

TEST_F(BackAnnotateTest, ViewReportTwiceThenCancelChangesNothing) {
    auto design = Fixture();
    const std::string path = Export(*design);
    // The turn comes first and keeps R2 in place, so the shift alone sets the new position, (41.5,
    // 20).
    MovedExport::Move(path, "R2", Shift(1.5, 0) * TurnAbout(40, 20, gp::DZ(), 90), Structure::kWrappedInANewTop);
    const CPoint before = Instance(*design, "R2").GetPosition();
    ShownReports reports;
    // The report button must leave the dialog open: two reports from one shown dialog are checked
    // below, and the third click then cancels it.
    DialogClicks clicks({CPositionalChangesDialog::kViewReport, CPositionalChangesDialog::kViewReport, IDCANCEL});
    CDesignDrawing drawing(design.get());
    CBackAnnotateComponentPositions job(design.get(), CString(path.c_str()));
    job.DoModal(100);
    EXPECT_EQ(clicks.shown, 1);
    EXPECT_EQ(clicks.message, CString("1 Positional Changes have been found"));
    ASSERT_EQ(reports.texts.size(), 2u);
    // Compared from the first "Component" on, so the heading above it may differ between the two
    // reports. If the word were missing, substr would throw and fail the test.
    EXPECT_EQ(reports.texts[0].substr(reports.texts[0].find("Component")),
              reports.texts[1].substr(reports.texts[1].find("Component")));
    EXPECT_NE(reports.texts[0].find("STEP Positional Changes"), std::string::npos);
    // 40 + 1.5 gives 41.50 mm, and 30 + 90 gives 120 degrees. The report shows the new values, not
    // the differences.
    EXPECT_NE(reports.texts[0].find("Component R2 Moved to (41.50mm,20.00mm) Rotation changed to 120.\n"),
              std::string::npos)
        << reports.texts[0];
    EXPECT_NE(reports.texts[0].find("\n1 Positional Changes have been found\n"), std::string::npos);
    EXPECT_FALSE(job.WasApplied());
    EXPECT_EQ(Instance(*design, "R2").GetPosition(), before);
    // The drawing is zoomed only when changes are applied; the next test but one expects 1 here.
    EXPECT_EQ(drawing.GetZoomAllCount(), 0);
}

TEST_F(BackAnnotateTest, ReportNamesATurnOntoTheOtherSide) {
    auto design = Fixture();
    const std::string path = Export(*design);
    MovedExport::Move(path, "R3", TurnAbout(60, 30, gp::DY(), 180), Structure::kMovedInsideItsAssembly);
    ShownReports reports;
    CBackAnnotateComponentPositions job(design.get(), CString(path.c_str()));
    ASSERT_TRUE(job.ReadChanges());
    job.ViewReport();
    ASSERT_EQ(reports.texts.size(), 1u);
    // The rotation follows the name directly, so a turn in place must not bring a "Moved to" text
    // with it.
    EXPECT_NE(reports.texts[0].find("Component R3 Rotation changed to 45 Swapped to Top Side.\n"), std::string::npos)
        << reports.texts[0];
}

TEST_F(BackAnnotateTest, ApplyThenUndoRestoresTheDesign) {
    auto design = Fixture();
    const std::string path = Export(*design);
    MovedExport::Move(path, "R2", Shift(1, 2), Structure::kMovedInsideItsAssembly);
    // Works on the file the first move has written, so it now holds both changes.
    MovedExport::Move(path, "R3", TurnAbout(60, 30, gp::DX(), 180), Structure::kMovedInsideItsAssembly);
    // References and not copies: the checks after the job and after Undo read the same instances.
    CSymbolInstance& r2 = Instance(*design, "R2");
    CSymbolInstance& r3 = Instance(*design, "R3");
    const CPoint r2Before = r2.GetPosition();
    const int r3Rotation = r3.GetRotation();
    CDesignDrawing drawing(design.get());
    DialogClicks clicks({IDOK});
    // Opened around the whole job, so that one Undo takes back both components; EndUndoLevel gets
    // the same id.
    design->StartUndoLevel(19748, 0);
    CBackAnnotateComponentPositions job(design.get(), CString(path.c_str()));
    job.DoModal(100);
    design->EndUndoLevel(19748);
    EXPECT_TRUE(job.WasApplied());
    EXPECT_EQ(clicks.message, CString("2 Positional Changes have been found"));
    EXPECT_EQ(r2.GetPosition(), r2Before + CPoint(kMm, 2 * kMm));
    // R3 started on the bottom, so the half turn about the X axis brings it to the top.
    EXPECT_FALSE(r3.IsMirrored());
    EXPECT_EQ(drawing.GetZoomAllCount(), 1);
    ASSERT_TRUE(design->Undo());
    EXPECT_EQ(r2.GetPosition(), r2Before);
    EXPECT_TRUE(r3.IsMirrored());
    // The rotation is compared as well, because changing the side also changes the stored angle.
    EXPECT_EQ(r3.GetRotation(), r3Rotation);
}

TEST_F(BackAnnotateTest, UnreadableFileIsReportedWithItsPath) {
    auto design = Fixture();
    const std::string path = m_folder / "notes.step";
    // Has the right extension but no STEP content, so the failure comes from reading the file and
    // not from its name.
    ScratchFolder::WriteFile(path, "not a model\n");
    MessagesShown messages;
    DialogClicks clicks({IDOK});
    CBackAnnotateComponentPositions job(design.get(), CString(path.c_str()));
    job.DoModal(100);
    // No changes could be read, so the job ends with the message and opens no dialog, even though
    // a click on OK is ready.
    EXPECT_EQ(clicks.shown, 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    // Only the file name is looked for, which leaves the wording of the message free.
    EXPECT_NE(messages.texts[0].Find("notes.step"), -1);
}

} // namespace
