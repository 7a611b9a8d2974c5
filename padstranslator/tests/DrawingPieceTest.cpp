// Drawing pieces, texts and terminals.

#include "padstranslator/tests/ExportFixture.h"

namespace {

// A closed shape of 100 by 50 mil with its corner at zero. Close adds the last side, so the
// written piece has five corners with the first one repeated.
CShape Rectangle() {
    CShape shape;
    shape.Start(CPoint(0, 0));
    shape.LineTo(CPoint(Mil(100), 0));
    shape.LineTo(CPoint(Mil(100), Mil(50)));
    shape.LineTo(CPoint(0, Mil(50)));
    shape.Close();
    return shape;
}

// Left open on purpose of the callers: two corners, one segment and no Close, so it takes the open
// keywords whatever the fill says.
CShape Line() {
    CShape shape;
    shape.Start(CPoint(0, 0));
    shape.LineTo(CPoint(Mil(10), 0));
    return shape;
}

// A layer of type 2 selects the copper words; the silk layer and no layer at all both count as
// drawing. Fill matters only for circles and closed shapes on drawing layers and for closed
// copper, where an unfilled outline becomes COPOPN just like an open line.
TEST(DrawingPieces, TheKeywordFollowsLayerKindShapeAndFill) {
    SymbolBuilder b;
    const CLayer& copper = b.Layer("Top", 2);
    const CLayer& silk = b.Layer("Silk", 7);
    const CShape circle = CShape::Circle(CPoint(0, 0), Mil(10));
    const struct {
        const char* name;
        CShape shape;
        const CLayer* layer;
        bool filled;
        const char* keyword;
    } cases[] = {
        {"copper circle", circle, &copper, false, "COPCIR"},
        {"copper closed filled", Rectangle(), &copper, true, "COPCLS"},
        {"copper closed unfilled", Rectangle(), &copper, false, "COPOPN"},
        {"copper open", Line(), &copper, true, "COPOPN"},
        {"filled circle", circle, &silk, true, "FILCIR"},
        {"circle", circle, nullptr, false, "CIRCLE"},
        {"open", Line(), &silk, true, "OPEN"},
        {"closed filled", Rectangle(), nullptr, true, "FILLED"},
        {"closed", Rectangle(), &silk, false, "CLOSED"},
    };
    for (const auto& c : cases) {
        ExportOutput out;
        out.Export().WritePieceType(c.shape, c.filled, c.layer);
        EXPECT_EQ(out.Raw(), c.keyword) << c.name;
    }
}

TEST(DrawingPieces, ARectangleOnADrawingLayerOfADecalLibrary) {
    SymbolBuilder b;
    const CLayer& silk = b.Layer("Silk Screen", 7);
    const CLineStyle thin("Thin", Mil(10));
    ExportOutput out(ExportPcbSymbolLibrary);
    // The origin is subtracted from each corner, so x runs from -50 to 50 instead of 0 to 100.
    out.Export().WriteDrawingPiece(Rectangle(), &thin, &silk, CPoint(Mil(50), 0), false, {});
    EXPECT_EQ(out.Text(), "CLOSED 5 10.00 ZEZOZU NONELEC \"Silk Screen\"\n"
                          "-50.00 0.00\n50.00 0.00\n50.00 50.00\n-50.00 50.00\n-50.00 0.00\n");
}

// Only the decal library spells out the layer by name, and without a layer it writes 0. The
// schematic symbol library writes 255 and the part library 0, even for a copper layer. The null
// line style gives the width 0.00.
TEST(DrawingPieces, ALayerFieldPerFileKind) {
    SymbolBuilder b;
    const CLayer& copper = b.Layer("Top", 2);
    const struct {
        int type;
        const CLayer* layer;
        const char* head;
    } cases[] = {
        {ExportPcbSymbolLibrary, &copper, "COPOPN 2 0.00 ZEZOZU ELEC \"Top\""},
        {ExportPcbSymbolLibrary, nullptr, "OPEN 2 0.00 0"},
        {ExportScmSymbolLibrary, &copper, "COPOPN 2 0.00 255"},
        {ExportPartLibrary, &copper, "COPOPN 2 0.00 0"},
    };
    for (const auto& c : cases) {
        ExportOutput out(c.type);
        out.Export().WriteDrawingPiece(Line(), nullptr, c.layer, CPoint(), false, {});
        const std::string text = out.Text();
        // Only the head is compared, because the corner lines differ by file kind: the schematic
        // symbol library halves its points.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.head) << c.type;
    }
}

TEST(DrawingPieces, ACircleGivesTwoCornersWithoutArcValues) {
    SymbolBuilder b;
    const CLayer& copper = b.Layer("Top", 2);
    ExportOutput out;
    // The two corners are the ends of the horizontal diameter: centre 10 plus and minus radius 5
    // gives 15 and 5.
    out.Export().WriteDrawingPiece(CShape::Circle(CPoint(Mil(10), 0), Mil(5)), nullptr, &copper, CPoint(), true, {});
    EXPECT_EQ(out.Text(), "COPCIR 2 0.00 ZEZOZU ELEC \"Top\"\n15.00 0.00\n5.00 0.00\n");
}

TEST(DrawingPieces, ArcCornersCarryTheQuarterTurnAndTheSweepAtScaleTen) {
    const struct {
        int sweep;
        const char* corner;
    } cases[] = {
        {CAngle::kQuarterTurn, "0.00 0.00 -900 900 0 0 0 0"},
        {-CAngle::kQuarterTurn, "0.00 0.00 -900 -900 0 0 0 0"},
        {4512345, "0.00 0.00 -900 451 0 0 0 0"},
        {-CAngle::kHalfTurn, "0.00 0.00 -900 -1800 0 0 0 0"},
    };
    // Angles have 100000 units to the degree and are written in tenths, so 4512345 becomes 451
    // with the rest dropped. The -900 is the same for every sweep, and the sign of the sweep
    // carries the direction.
    for (const auto& c : cases) {
        CShape arc;
        arc.Start(CPoint(0, 0));
        arc.ArcTo(CPoint(Mil(20), 0), c.sweep);
        ExportOutput out;
        out.Export().WriteDrawingPiece(arc, nullptr, nullptr, CPoint(), false, {});
        // The arc values follow the corner where the arc begins. The last corner starts no segment
        // and has only its point.
        EXPECT_EQ(out.Text(), std::string("OPEN 2 0.00 0\n") + c.corner + "\n20.00 0.00\n") << c.sweep;
    }
}

TEST(DrawingPieces, CutOutsFollowAsPiecesCountedInTheDecal) {
    CBoundaryShape board(Rectangle());
    CShape hole;
    hole.Start(CPoint(Mil(10), Mil(10)));
    hole.LineTo(CPoint(Mil(20), Mil(10)));
    hole.LineTo(CPoint(Mil(20), Mil(20)));
    hole.Close();
    board.AddCutout(hole);
    board.AddCutout(CShape::Circle(CPoint(Mil(50), Mil(25)), Mil(5)));
    // The outline and its two cutouts each give a record, three in all. A piece count in a decal
    // head has to include the cutouts, as they are written as pieces of their own.
    EXPECT_EQ(CExportPads::CountPieceRecords(board), 3);
    SymbolBuilder b;
    const CLayer& copper = b.Layer("Top", 2);
    ExportOutput out;
    out.Export().WriteDrawingPiece(board, nullptr, &copper, CPoint(), true, {});
    // The cutouts follow the outline in the order in which they were added. The closed triangle
    // has four corners with the first repeated, and the circle again has two.
    EXPECT_EQ(out.Text(), "COPCLS 5 0.00 ZEZOZU ELEC \"Top\"\n0.00 0.00\n100.00 0.00\n100.00 50.00\n0.00 50.00\n0.00 0.00\n"
                          "COPCUT 4 0.00 ZEZOZU ELEC \"Top\"\n10.00 10.00\n20.00 10.00\n20.00 20.00\n10.00 10.00\n"
                          "CIRCUT 2 0.00 ZEZOZU ELEC \"Top\"\n55.00 25.00\n45.00 25.00\n");
    // Writing pieces directly leaves the line item counter at 0, cutouts included.
    EXPECT_EQ(out.Export().GetLineItemCounter(), 0);
}

TEST(DrawingPieces, TextItemsAndTerminals) {
    SymbolBuilder b;
    const CLayer& silk = b.Layer("Silk", 7);
    const CTextStyle& style = b.TextStyle(Mil(50), Mil(8));
    CFreeText text("Hello World", CPoint(Mil(30), Mil(40)), &style);
    text.SetAngle(CAngle(4500000));
    text.SetLayer(&silk);
    text.SetMirrored(true);
    const CFreeText empty("", CPoint(), &style);
    CPadStyle padStyle;
    CFreePad pad(3, CPoint(Mil(10), Mil(20)), &padStyle);
    // This entry supplies the label point and the last number of the terminal line: 15 less the
    // origin of 10 gives 5.00, followed by 25.00 and 4.
    pad.Add(CValuePosition{64, CPoint(Mil(15), Mil(25)), CAngle(), nullptr, 4});
    // Without such an entry the label point repeats the pad position and the number is 0. The
    // pad's own layer is appended as a quoted name.
    CFreePad bare(4, CPoint(Mil(10), Mil(20)), &padStyle);
    bare.SetLayer(&silk);

    ExportOutput out;
    out.Export().WriteTextItem(text, CPoint(Mil(10), 0));
    // An empty text writes no line at all, so the first terminal follows directly after Hello
    // World.
    out.Export().WriteTextItem(empty, CPoint());
    out.Export().WriteTerminal(pad, CPoint(Mil(10), 0));
    out.Export().WriteTerminal(bare, CPoint());
    EXPECT_EQ(out.Text(), "20.00 40.00 45 ZEZOZU NONELEC \"Silk\" 50.00 8.00 M\nHello World\n"
                          "T0.00 20.00 5.00 25.00 4\n"
                          "T10.00 20.00 10.00 20.00 0 \"Silk\"\n");
}

// In the default format the half of 101 mil keeps its fraction, 50.50. In the Pads Basic format
// coordinates are whole database units and the half is cut towards zero: 101 gives 50 and -3 gives
// -1, not -2.
TEST(DrawingPieces, SchematicSymbolLibraryPointsAreHalved) {
    ExportOutput out(ExportScmSymbolLibrary);
    out.Export().WritePoint(CPoint(Mil(101), Mil(-3)));
    EXPECT_EQ(out.Raw(), "50.50 -1.50");
    ExportOutput native(ExportScmSymbolLibrary);
    native.Export().SelectNumberFormat("Pads Basic", nullptr);
    native.Export().WritePoint(CPoint(101, -3));
    EXPECT_EQ(native.Raw(), "50 -1");
    // The same format in a PCB design leaves the point as it is, so the halving belongs to the
    // file kind and not to the number format.
    ExportOutput design(ExportPcbDesign);
    design.Export().SelectNumberFormat("Pads Basic", nullptr);
    design.Export().WritePoint(CPoint(101, -3));
    EXPECT_EQ(design.Raw(), "101 -3");
}

} // namespace
