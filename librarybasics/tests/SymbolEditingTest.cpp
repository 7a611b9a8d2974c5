/*
 * Opens library symbols, placed symbol instances and block instances in symbol editor documents,
 * and checks the designs these documents receive. Most tests call one of the editing functions,
 * fetch the resulting document through its template, and look at its names, origins, pads or block
 * information. The fixture collects the requests sent to the host and the messages shown, so a
 * test that opens several symbols must clear them or count the running total. Moving a drawing off
 * the axes and taking over a loaded symbol's settings are tested directly on designs held on the
 * stack.
 */
#include "EditHostFixture.h"

#include "librarybasics/libraries/SymbolEditing.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/pellan/CAngle.h"

#include <cmath>
#include <cstdlib>

namespace {

class SymbolEditingTest : public EditHostFixture {
protected:
    // With 2540 units to a thou this is 5,080,000 units, the distance a moved drawing keeps from
    // the axes.
    static constexpr int kMargin = 2000 * 2540; // 2000 thou

    // Walks the template's documents to the end and returns the last, which the tests rely on
    // being the newest. Needed once a test has several editors open, where OnlyDocument no longer
    // fits. The result is null if there is no document or it is of another type.
    static CDesignDocument* LastDocument(const CRuntimeClass* documentClass) {
        CTypedDocTemplate* t = TemplateOf(documentClass);
        CTypedDocument* last = nullptr;
        POSITION pos = nullptr;
        for (CTypedDocument* d = t->FirstDocument(pos); d; d = t->NextDocument(pos)) last = d;
        return dynamic_cast<CDesignDocument*>(last);
    }
};

TEST_F(SymbolEditingTest, ALibrarySymbolOpensUnderItsNameWithSlashesMadeSafe) {
    const std::string library = Library("libs/a/fp.psl", "pcb-symbols", {Symbol("SO8", 3, 8), Symbol("ABC/D", 2, 2)});
    ASSERT_TRUE(EditSymbolInLibrary("ABC/D", RUNTIME_CLASS(CPcbSymbolLibrary)));
    CDesignDocument* editor = OnlyDocument(RUNTIME_CLASS(CPcbSymDocument));
    ASSERT_NE(editor, nullptr);
    CDesign* design = editor->GetDesign();
    // A slash would split a file name, so the suggested file name has an underscore in its place.
    // The design itself keeps ABC/D, the name under which the library knows the symbol.
    EXPECT_EQ(design->GetDefaultFileName().str(), "ABC_D");
    EXPECT_EQ(design->GetName().str(), "ABC/D");
    EXPECT_EQ(design->GetLibraryName().str(), library);
    EXPECT_EQ(design->PadNames().size(), 2u);
    EXPECT_EQ(editor->GetSummaryInfo().GetSaveVersion(), 2);
    // One opening makes two requests, in this order, and both carry the library's path.
    EXPECT_EQ(m_host->Requests(), (std::vector<std::string>{"display " + library, "send 20009 " + library}));

    // The name differs from the open symbol's only in case, so the editor already open is used
    // again and the number of documents stays at one.
    ASSERT_TRUE(EditLibrarySymbol(TemplateOf(RUNTIME_CLASS(CPcbSymDocument)), "abc/d", CString(library), ""));
    EXPECT_EQ(CountDocuments(RUNTIME_CLASS(CPcbSymDocument)), 1);
    EXPECT_EQ(editor->GetOpenCount(), 1);

    EXPECT_FALSE(EditSymbolInLibrary("NONE", RUNTIME_CLASS(CPcbSymbolLibrary)));
    EXPECT_EQ(m_messages, std::vector<std::string>{"Symbol \"NONE\" not found."});
    // SO8 is in the library file, but a part library class is not a symbol library class, so the
    // call fails whatever the name.
    EXPECT_FALSE(EditSymbolInLibrary("SO8", RUNTIME_CLASS(CPartLibrary)));
}

// A technology file is optional for the outcome: the call still succeeds without it, and the user
// gets a message and a design whose technology file is empty.
TEST_F(SymbolEditingTest, ATechnologyFileThatDoesNotOpenIsReportedAndTheSymbolOpens) {
    const std::string library = Library("libs/a/sym.ssl", "scm-symbols", {Symbol("NAND", 1, 3), Symbol("NOR", 1, 3)});
    const std::string tech = Path("tech/missing.stf");
    ASSERT_TRUE(EditLibrarySymbol(TemplateOf(RUNTIME_CLASS(CScmSymDocument)), "NAND", CString(library), CString(tech)));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Unable to open technology file \"" + tech +
                                 "\".\n\nThe symbol has been opened without a technology file.");
    CDesign* design = OnlyDocument(RUNTIME_CLASS(CScmSymDocument))->GetDesign();
    EXPECT_TRUE(design->GetTechnologyFile().IsEmpty());
    EXPECT_EQ(design->GetName().str(), "NAND");

    // With the path listed here the same file opens for the second symbol. The messages are
    // cleared because the one from the first opening would otherwise still be there.
    m_technologyFiles = {tech};
    m_messages.clear();
    ASSERT_TRUE(EditLibrarySymbol(TemplateOf(RUNTIME_CLASS(CScmSymDocument)), "NOR", CString(library), CString(tech)));
    EXPECT_TRUE(m_messages.empty());
    // The NAND editor is still open, so the NOR design has to be taken from the last document.
    CDesign* nor = LastDocument(RUNTIME_CLASS(CScmSymDocument))->GetDesign();
    EXPECT_EQ(nor->GetTechnologyFile().str(), tech);
    // The file that was opened also becomes the design's one technology source.
    EXPECT_EQ(nor->GetTechnologySources(), std::vector<CString>{CString(tech)});
}

TEST_F(SymbolEditingTest, ADrawingLeftOfTheAxisMovesIntoThePositiveQuadrantWithItsMargin) {
    CPcbSymDesign design;
    CDesignFrame& frame = design.Frame();
    // The leftmost x is -500, so x moves by 500 plus the margin. The lowest y is 300 and already
    // positive, so y moves by the margin alone. The first point ends at (5080000, 5080300).
    frame.Drawing() = {{"1", CPoint(-500, 300)}, {"2", CPoint(1000, 2000)}};
    frame.SetCoordinateOriginPosition(CPoint(0, 0));
    // The two grids differ in fixedOrigin: the origin of the loose grid travels with the drawing,
    // while that of the fixed grid stays at (0, 0).
    CGrid loose;
    loose.kind = 1;
    CGrid fixed;
    fixed.kind = 2;
    fixed.fixedOrigin = true;
    frame.AddGrid(loose);
    frame.AddGrid(fixed);
    MoveDesignIntoPositiveQuadrant(&design);

    const CPoint offset(500 + kMargin, kMargin);
    EXPECT_EQ(frame.Drawing()[0].position, CPoint(-500 + offset.x, 300 + offset.y));
    // The coordinate origin moves by the same offset as the drawing, so coordinates measured from
    // it read as before.
    EXPECT_EQ(frame.FindOrigin(2)->GetPosition(), offset);
    EXPECT_EQ(frame.FindGrid(1)->basicOrigin, offset);
    EXPECT_EQ(frame.FindGrid(2)->basicOrigin, CPoint(0, 0));
    // After the move the drawing reaches 1500 + kMargin in x and 2000 + kMargin in y. Both sides
    // of the design area take the larger value.
    const int e = 2000 + kMargin;
    EXPECT_EQ(frame.GetDesignArea().right, e);
    EXPECT_EQ(frame.GetDesignArea().top, e);

    // A drawing already in the quadrant stays where it is.
    MoveDesignIntoPositiveQuadrant(&design);
    EXPECT_EQ(frame.Drawing()[0].position, CPoint(-500 + offset.x, 300 + offset.y));
}

TEST_F(SymbolEditingTest, InstancesOpenInTheSymbolsOwnScaleOrientationAndSide) {
    // Pad places in the symbol's own frame, relative to its origin. Each case carries them onto
    // the board with the instance's placement, and the editor must undo that placement and show
    // these values again.
    const std::vector<CPoint> own = {CPoint(1000, 0), CPoint(0, 500), CPoint(-300, -400), CPoint(250, 750)};
    const CPoint at(100000, 200000);
    struct Case {
        const char* name;
        int degrees;
        double scale;
        bool mirrored;
        // Right-angle turns map whole units to whole units and must come back exactly. At 45
        // degrees the board positions are rounded, so a coordinate may be one unit off after
        // turning back.
        int tolerance;
    };
    const Case cases[] = {
        {"placed as drawn", 0, 1.0, false, 0},  {"quarter turn", 90, 1.0, false, 0},
        {"three quarters, mirrored", 270, 1.0, true, 0}, {"half turn at double size", 180, 2.0, false, 0},
        {"45 degrees, mirrored", 45, 1.0, true, 1},
    };
    CPcbDesign owner;
    CSymbol* symbol = owner.NewSymbol("SO4");
    CComponent component(&owner, "U1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymbolInstance instance(&component, symbol);
        instance.SetPosition(at);
        // Angles are held in steps of 1/100000 degree, so a quarter turn is 9000000.
        instance.SetRotation(c.degrees * 100000);
        instance.SetScale(c.scale);
        // The mirror axis runs through the instance's own position, so the position itself does
        // not move.
        if (c.mirrored) instance.Mirror(true, at);
        for (std::size_t i = 0; i < own.size(); ++i) {
            // ToBoard supplies the turn and the mirroring, and the scale is applied here to the
            // distance from the position. For the half turn at double size, (1000, 0) first lands
            // at x = 99000 and is then placed at x = 98000; the editor must show it at x = 101000.
            const CPoint board = instance.ToBoard(own[i]);
            const CPoint scaled(static_cast<int>(std::lround(at.x + (board.x - at.x) * c.scale)),
                                static_cast<int>(std::lround(at.y + (board.y - at.y) * c.scale)));
            instance.AddPad(CString::Formatted("%d", static_cast<int>(i + 1)))->SetPosition(scaled);
        }
        ASSERT_TRUE(EditSymbol(&instance));
        // The editors of the earlier cases remain open, so the one just opened is the last.
        CDesignDocument* editor = LastDocument(RUNTIME_CLASS(CPcbSymDocument));
        const CDesignFrame& frame = editor->GetDesign()->Frame();
        ASSERT_EQ(frame.Drawing().size(), own.size());
        for (std::size_t i = 0; i < own.size(); ++i) {
            EXPECT_LE(std::abs(frame.Drawing()[i].position.x - (at.x + own[i].x)), c.tolerance) << i;
            EXPECT_LE(std::abs(frame.Drawing()[i].position.y - (at.y + own[i].y)), c.tolerance) << i;
        }
        ASSERT_NE(frame.FindOrigin(3), nullptr);
        // The symbol is not moved to zero: its origin stays at the board position of the instance,
        // which is why the pads above are compared with at added.
        EXPECT_EQ(frame.FindOrigin(3)->GetPosition(), at);
        EXPECT_TRUE(frame.FindOrigin(3)->IsLocked(1));
        EXPECT_FALSE(frame.m_bFilling);
        EXPECT_EQ(editor->GetDefaultFileName().str(), "Symbol");
    }
    // The requests add up over the loop, two for each opening, so five cases give ten.
    EXPECT_EQ(m_host->Requests().size(), 2 * std::size(cases));
}

TEST_F(SymbolEditingTest, ANamedGridKeepsTheUsersLookAndTheRestIsTaken) {
    CPcbSymDesign source;
    CDesignFrame& from = source.Frame();
    CGrid fine;
    fine.kind = 5;
    fine.name = "FINE";
    fine.SetColour(0xFF0000);
    fine.style = 2;
    fine.drawStep = 5;
    fine.basicOrigin = CPoint(10, 10);
    from.AddGrid(fine);
    CGrid coarse;
    coarse.kind = 1;
    from.AddGrid(coarse);
    from.SetSymbolOriginPosition(CPoint(7, 8))->Lock(1);
    from.SetRelativeOriginPosition(CPoint(1, 2));
    from.SetRelativeCoords(true);
    from.SetUserUnits("thou", 2540.0);
    from.AddLayerClass(9, "Silk")->SetEssential(true);
    source.SetVersion(12);
    source.AddAssocPart("SCREW", 2);

    CPcbSymDesign design;
    CDesignFrame& frame = design.Frame();
    CGrid own;
    own.kind = 5;
    // Matches FINE of the source when case is ignored. Visibility, colour, style and drawing step
    // stay as set here, and the basic origin comes from the source.
    own.name = "Fine";
    own.SetColour(0x00FF00);
    own.SetVisibleFlag(false);
    own.style = 1;
    own.drawStep = 3;
    frame.AddGrid(own);
    InitDesignFromSymbolLoadedFromLibrary(&design, &source, true);

    const CGrid* grid = frame.FindGrid(CString("fine"));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->IsVisible());
    EXPECT_EQ(grid->GetColour(), 0x00FF00u);
    EXPECT_EQ(grid->style, 1);
    EXPECT_EQ(grid->drawStep, 3);
    EXPECT_EQ(grid->basicOrigin, CPoint(10, 10));
    // The design had no grid of this kind, so the source's grid is added.
    EXPECT_NE(frame.FindGrid(1), nullptr);
    // The lock travels with the origin: the symbol origin was locked in the source, the relative
    // origin was not.
    EXPECT_TRUE(frame.FindOrigin(3)->IsLocked(1));
    EXPECT_EQ(frame.FindOrigin(1)->GetPosition(), CPoint(1, 2));
    EXPECT_FALSE(frame.FindOrigin(1)->IsLocked(1));
    EXPECT_TRUE(frame.GetRelativeCoords());
    EXPECT_EQ(frame.GetUserUnits().str(), "thou");
    EXPECT_TRUE(frame.FindLayerClass(9)->essential);
    // The source sets no layer order of its own, yet the design ends with one entry. The added
    // Silk class does not appear in it.
    ASSERT_EQ(frame.LayerOrder().size(), 1u);
    EXPECT_EQ(frame.LayerOrder()[0].first.str(), "Top");
    EXPECT_NE(design.FindAssocPart("SCREW"), nullptr);
    EXPECT_EQ(frame.Summary().version, 12);
    // Both flags must be down again when the function returns.
    EXPECT_FALSE(frame.m_bFilling || frame.m_bFillingFromLibrary);
}

TEST_F(SymbolEditingTest, ABlockInstanceOpensAsABlockSymbolOfItsOwner) {
    // Made with new and ended by OnCloseDocument on the last line, not by delete. It has to stay
    // open until then, because the editors point back to it as their owner.
    auto* ownerDocument = new CEditorDocument<CScmDocument>(new CScmDesign);
    CDesign* owner = ownerDocument->GetDesign();
    CBlock block;
    block.SetName("AMP");
    block.Ports() = {"IN", "OUT"};
    CBlockInstance instance(owner);
    instance.SetName("X1");
    instance.SetBlock(&block);
    // The instance has one pad while the block has two ports. The editor must list both ports,
    // which shows that they come from the block and not from the pads placed so far.
    instance.AddPad("IN");
    ASSERT_TRUE(EditSymbol(owner, &instance));
    auto* editor = dynamic_cast<CScmDocSymDocument*>(OnlyDocument(RUNTIME_CLASS(CScmDocSymDocument)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetDesign()->GetSymbolType(), 2);
    ASSERT_NE(editor->GetDesign()->GetBlockInfo(), nullptr);
    EXPECT_EQ(editor->GetDesign()->GetBlockInfo()->GetName().str(), "AMP");
    EXPECT_EQ(editor->GetDesign()->GetBlockInfo()->Ports().size(), 2u);
    EXPECT_EQ(editor->GetOwnerDoc(), ownerDocument);
    // The editor holds the instance by its name, not by a pointer.
    EXPECT_EQ(editor->GetOwnerBlockInstance().str(), "X1");
    EXPECT_EQ(editor->GetDefaultFileName().str(), "Block Symbol");

    // A document symbol of a schematic with block information is one too.
    owner->CreateBlockInfo()->SetName("SHEET");
    CSymbol* symbol = owner->NewSymbol("TITLE");
    symbol->SetDocSymbol(true);
    // Origin and pad lie at the same point left of and below the axes. Opening moves them by 100
    // plus the margin in both directions, so the origin ends exactly at (kMargin, kMargin).
    symbol->SetOrigin(CPoint(-100, -100));
    symbol->AddPad("1")->SetPosition(CPoint(-100, -100));
    ASSERT_TRUE(EditSymbol(owner, symbol));
    auto* second = dynamic_cast<CScmDocSymDocument*>(LastDocument(RUNTIME_CLASS(CScmDocSymDocument)));
    // This time a symbol was opened and not a block instance, so the instance name is empty and
    // the block information is that of the owner schematic.
    EXPECT_EQ(second->GetOwnerBlockInstance().str(), "");
    EXPECT_EQ(second->GetDesign()->GetBlockInfo()->GetName().str(), "SHEET");
    EXPECT_EQ(second->GetDesign()->Frame().FindOrigin(3)->GetPosition(), CPoint(kMargin, kMargin));
    ownerDocument->OnCloseDocument();
}

} // namespace
