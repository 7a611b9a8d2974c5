// Copper pours, dimensions, call-outs, drill tables, board lines, texts
// and bitmaps of the PCB design file.

#include "padstranslator/tests/PcbBoardFixture.h"

namespace {

// Checks the text written for drawing items by filling a DrawingBoard, turning its design into
// text with WriteBoard and comparing sections cut out by SectionLines; the test of single pieces
// calls WritePourPiece directly instead. The text is a snapshot, so items have to be on the board
// before the write. Numbers in names such as QOR1 or VDIM2 follow the order of writing, so the
// order in which a test adds items is part of what it expects. Box supplies the rectangles: an
// outline comes out counterclockwise from the lower left corner with that corner repeated, hence
// five points.
CBoundaryShape Box(int left, int bottom, int right, int top) {
    return CBoundaryShape(CShape(CBox(left, bottom, right, top)));
}

// The constructor makes the copper layers first because Pour and Copper fall back on Top(), which
// needs a non-empty layer list.
struct DrawingBoard {
    BoardBuilder b;
    DrawingBoard() { b.CopperLayers(2); }

    CBoardArea* Pour(CNet* net, const CBoundaryShape& shape) {
        CBoardArea* a = b.Board().AddArea();
        a->kind = 1;
        a->net = net;
        a->layer = b.Top();
        a->shape = shape;
        return a;
    }
    // The defaults match Pour: kind 1 on the top layer, so that net and position decide whether
    // the copper belongs to a pour. A null layer means the top one.
    CBoardCopper* Copper(CNet* net, const CBoundaryShape& shape, int kind = 1, CLayer* layer = nullptr) {
        CBoardCopper* c = b.Board().AddCopper();
        c->kind = kind;
        c->net = net;
        c->layer = layer ? layer : b.Top();
        c->shape = shape;
        c->filled = true;
        return c;
    }
    CFreeText* Text(const char* text, CPoint at) {
        b.Items().Texts().push_back(std::make_unique<CFreeText>(text, at, nullptr));
        // The list owns the text; the raw pointer survives later additions because the text object
        // itself does not move.
        return b.Items().Texts().back().get();
    }
};

TEST(PcbPours, APourOutlineWritesItsCopperAndTheCopperHoles) {
    DrawingBoard d;
    CNet* gnd = d.b.Net("GND");
    CNet* vcc = d.b.Net("VCC");
    d.Pour(gnd, Box(0, 0, 1000, 1000));
    CBoundaryShape island = Box(100, 100, 900, 900);
    island.AddCutout(CShape(CBox(400, 400, 600, 600)));
    d.Copper(gnd, island);
    // This box lies inside both the outline and the island, so only its net can keep it out of the
    // pour.
    d.Copper(vcc, Box(200, 200, 300, 300)); // another net's copper inside
    const std::string text = WriteBoard(d.b.Design());
    // One count runs through all three pieces, whatever their prefix, and the last word of a head
    // names its parent: QOR2 belongs to outline QOR1, VOID3 is a hole in QOR2.
    EXPECT_EQ(JoinLines(SectionLines(text, "*POUR*")),
              "\nQOR1 POUROUT 0 0 1 0 QOR1 GND\nPOLY 5 0 0 1\n0 0\n1000 0\n1000 1000\n0 1000\n0 0\n"
              "QOR2 HATOUT 0 0 1 0 QOR1\nPOLY 5 0 0 1\n100 100\n900 100\n900 900\n100 900\n100 100\n"
              "VOID3 VOIDOUT 0 0 1 128 QOR2\nPOLY 5 0 0 1\n400 400\n600 400\n600 600\n400 600\n400 400\n");
    // The VCC copper stays a copper item of *LINES*, the GND copper does not.
    EXPECT_EQ(JoinLines(SectionLines(text, "*LINES*")),
              "\nQOR0 COPPER 0 0 1 VCC\nCOPCLS 5 0 1\n200 200\n300 200\n300 300\n200 300\n200 200\n");
}

TEST(PcbPours, NoMarkedCopperMeansNoPourSection) {
    DrawingBoard d;
    CNet* gnd = d.b.Net("GND");
    d.Pour(gnd, Box(0, 0, 1000, 1000));
    // Each of the two coppers misses on one point only. This one has the right net and kind but
    // reaches from 900 to 2000, past the outline's edge at 1000; the next lies well inside but has
    // kind 0.
    d.Copper(gnd, Box(900, 900, 2000, 2000)); // crosses the outline
    d.Copper(gnd, Box(100, 100, 200, 200), 0); // not poured copper
    EXPECT_EQ(WriteBoard(d.b.Design()).find("*POUR*"), std::string::npos);
}

TEST(PcbPours, PiecesOfCirclesArcsAndOpenShapes) {
    DrawingBoard d;
    ExportOutput out(ExportPcbDesign);
    // The pieces are written without the rest of the file, so the number format has to be chosen
    // here.
    out.Export().SelectNumberFormat("Pads Basic", nullptr);
    CShape arc;
    arc.Start(CPoint(0, 0));
    arc.ArcTo(CPoint(200, 0), CAngle::kHalfTurn);
    arc.LineTo(CPoint(200, -100));
    out.Export().WritePourPiece(CShape::Circle(CPoint(0, 0), 100), 10, nullptr);
    out.Export().WritePourPiece(arc, 10, nullptr);
    // A circle of radius 100 becomes the two ends of its diameter. The open shape has three points
    // and one arc, hence "SEG 3 1" and four lines: the arc line stands between its end points,
    // with the centre 100 0 and the half turn as 1800 tenths of a degree.
    EXPECT_EQ(out.Text(), "CIRCLE 2 0 10 0\n100 0\n-100 0\nSEG 3 1 10 0\n0 0\n100 0 -900 1800\n200 0\n200 -100\n");
}

TEST(PcbLines, DimensionsCallOutsAndDrillTablesAreNamedPerKind) {
    DrawingBoard d;
    CLayer* notes = d.b.OtherLayer("Notes", "Notes", 5);
    auto dimension = [&](int kind, bool withCopper) {
        CDimension* dim = d.b.Board().AddDimension();
        dim->dimensionKind = kind;
        dim->unitsKind = 4;
        dim->precision = 2;
        dim->base[0] = CPoint(0, 0);
        dim->base[1] = CPoint(1000, 0);
        if (withCopper) {
            CShape line;
            line.Start(CPoint(0, 100));
            line.LineTo(CPoint(1000, 100));
            CBoardCopper* c = d.Copper(nullptr, CBoundaryShape(), 6, notes);
            // The cast assigns only the CShape part of the boundary, which turns the empty shape
            // made by Copper into a plain line.
            static_cast<CShape&>(c->shape) = line;
            c->shape.SetClosed(false);
            dim->mainCopper = c;
            dim->members.push_back(c);
            dim->members.push_back(d.Text("1000", CPoint(500, 150)));
        }
    };
    dimension(1, true);
    dimension(2, false); // no main copper: not written, no number used
    dimension(2, true);
    dimension(0, true);
    CCallOut* callOut = d.b.Board().AddCallOut();
    callOut->style = 0x40;
    callOut->first = 10;
    callOut->second = 20;
    callOut->mainCopper = d.Copper(nullptr, Box(0, 0, 10, 10), 0, notes);
    callOut->members.push_back(callOut->mainCopper);
    CDrillTable* one = d.b.Board().AddDrillTable();
    CDrillTable* two = d.b.Board().AddDrillTable();
    two->span = d.b.Items().AddLayerSpan(d.b.Copper(0), d.b.Copper(1), "All");
    // The pad is a free pad of the board and also a member of the first table, so the test can
    // tell where it gets written.
    CPad* hole = d.b.FreePad(CPoint(5, 5), d.b.Style("H", 100, 50));
    one->members.push_back(hole);
    d.Text("loose", CPoint(7, 7));

    const std::string text = WriteBoard(d.b.Design());
    // A copper written on its own would have a COPPER head, so comparing the heads also shows that
    // the coppers of the groups are not written a second time. Dimensions share one count over
    // their kinds (HDIM1, VDIM2, FRDIM3), while call-outs and drill tables start again at 1.
    std::vector<std::string> heads;
    for (const std::string& l : SectionLines(text, "*LINES*"))
        if (l.find(" LINES ") != std::string::npos || l.find(" COPPER ") != std::string::npos) heads.push_back(l);
    EXPECT_EQ(heads, (std::vector<std::string>{"HDIM1 LINES 0 0 3 1 MIL 2", "VDIM2 LINES 0 0 3 1 MIL 2",
                                               "FRDIM3 LINES 0 0 3 1 MIL 2", "COUT1 LINES 0 0 1  10 20",
                                               "DRILL1 LINES 0 0 0 1 \"[All Layer Spans]\"",
                                               "DRILL2 LINES 0 0 0 0 \"All\""}));
    const std::string lines = JoinLines(SectionLines(text, "*LINES*"));
    // Notes is the third layer made, after the two copper ones, so its pieces carry layer 3. Each
    // base point is a two-point piece with the same point twice.
    EXPECT_NE(lines.find("HDIM1 LINES 0 0 3 1 MIL 2\nBASPNT 2 0 3\n0 0\n0 0\nBASPNT 2 0 3\n1000 0\n1000 0\nARWLN1 2 0 3\n"),
              std::string::npos);
    EXPECT_NE(lines.find("ZEZOZU_FREEPAD ZEZOZU_H 5 5 0.0 U 0\n"), std::string::npos);
    // The drill table's pad is no part of its own; group texts are no loose texts.
    EXPECT_EQ(JoinLines(SectionLines(text, "*PART*")), "\n");
    EXPECT_EQ(JoinLines(SectionLines(text, "*TEXT*")), "\n7 7 0 0 0 0 N\nloose\n");
}

TEST(PcbLines, BoardOutlinesAndTheSecondLinesSection) {
    DrawingBoard d;
    auto board = std::make_unique<CBoardOutline>();
    static_cast<CShape&>(*board) = CShape(CBox(0, 0, 100, 50));
    d.b.Items().Boards().push_back(std::move(board));
    const std::string text = WriteBoard(d.b.Design());
    EXPECT_EQ(JoinLines(SectionLines(text, "*LINES*")), "\nQOR0 BOARD 0 0 1\nCLOSED 5 0 0\n0 0\n100 0\n100 50\n0 50\n0 0\n");
    // The second section has to exist: its head followed by a blank line gives "\n", whereas a
    // section not found would give an empty string.
    EXPECT_EQ(JoinLines(SectionLines(text, "*LINES*", 2)), "\n");
}

TEST(PcbLines, BitmapsOnlyWhenThereAreAny) {
    DrawingBoard d;
    EXPECT_EQ(WriteBoard(d.b.Design()).find("*BITMAPS*"), std::string::npos);
    CBitmapInstance* logo = d.b.Board().AddBitmap();
    logo->fileName = "my logo.bmp";
    logo->position = CPoint(10, 20);
    logo->width = 300;
    logo->height = 200;
    logo->rotation = CAngle(CAngle::kQuarterTurn);
    logo->mirrored = true;
    CBitmapInstance* mark = d.b.Board().AddBitmap();
    mark->fileName = "mark.bmp";
    mark->layer = d.b.Top();
    // The first bitmap has no layer and shows .None.; the second sets only name and layer, so it
    // shows the defaults for position, size, rotation and mirroring.
    EXPECT_EQ(JoinLines(SectionLines(WriteBoard(d.b.Design()), "*BITMAPS*")),
              "\n\"my logo.bmp\" .None. 10 20 300 200 90.0 M\n\"mark.bmp\" Top 0 0 0 0 0.0 N\n");
}

} // namespace
