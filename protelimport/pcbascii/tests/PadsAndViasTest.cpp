/*
 * Writes short PCB ASCII texts, runs the reader on them and checks the pads, vias, mounting holes
 * and drawings that come out. Board tests go through the fixture's Read, which makes a fresh
 * design and reader for each call, so pointers taken from one read must not be used after the
 * next. The two library tests open their file themselves in library mode and look inside the
 * footprint instead of among the board's nodes. The suite name is an alias of PcbRead, so the
 * tests run on that fixture directly.
 */
#include "protelimport/pcbascii/tests/PcbReadFixture.h"

#include "platform/corlow/CWorkspace.h"

#include <string>
#include <vector>

namespace {

using PadsAndVias = PcbRead;

// Oblong round and octagonal pads are stored with the shorter side first, and one that is wider
// than high makes up for it with a quarter turn: 80 by 40 becomes 40 by 80 at 90 degrees, while 40
// by 80 stays as it is with no turn.
TEST_F(PadsAndVias, ShapeTableCornersAndSwap) {
    struct Case {
        const char* shape;
        int x, y;
        // The dimensions are whole mils, multiplied by kMil in the checks. Rotation counts
        // hundred-thousandths of a degree, so 9000000 is 90 degrees.
        int kind, first, second, corner, rotation;
    };
    // Where a corner is given it is a quarter of the shorter side: 40 / 4 = 10 for the oblong
    // octagon and 50 / 4 = 12.5 for the rounded rectangle. An int cannot hold 12.5, so the 12 in
    // that row is never compared; the check below uses 31750 in its place.
    const Case cases[] = {
        {"ROUND", 60, 60, CPadStyle::kRound, 60, 60, 0, 0},
        {"ROUND", 80, 40, CPadStyle::kFinger, 40, 80, 0, 9000000},
        {"ROUND", 40, 80, CPadStyle::kFinger, 40, 80, 0, 0},
        {"RECTANGLE", 50, 50, CPadStyle::kSquare, 50, 50, 0, 0},
        {"rectangle", 50, 70, CPadStyle::kRectangle, 50, 70, 0, 0},
        {"OCTAGONAL", 60, 40, CPadStyle::kChamfered, 40, 60, 10, 9000000},
        {"OCTAGONAL", 60, 60, CPadStyle::kOctagon, 60, 60, 0, 0},
        {"ROUNDEDRECTANGLE", 50, 50, CPadStyle::kRoundedRectangle, 50, 50, 12, 0},
        // An unknown shape name reads as ROUND.
        {"STAR", 30, 30, CPadStyle::kRound, 30, 30, 0, 0},
    };
    for (const Case& c : cases) {
        // The shape name goes in with the case's own letters, so the "rectangle" row shows that
        // upper and lower case are read alike.
        const std::string pad = "|RECORD=Pad|LAYER=TOP|X=0|Y=0|SHAPE=" + std::string(c.shape) +
                                "|XSIZE=" + std::to_string(c.x) + "mil|YSIZE=" + std::to_string(c.y) + "mil";
        // ASSERT ends the whole test here, because the code after it indexes the pads of this
        // read; the EXPECT checks further down let the remaining cases run.
        ASSERT_EQ(Read({TwoLayerBoard(), pad}), MerrowbyComplete) << c.shape;
        ASSERT_EQ(Pads().size(), 1u);
        const CPad* p = Pads()[0];
        EXPECT_EQ(p->GetStyle()->GetShape(), c.kind) << c.shape << c.x;
        EXPECT_EQ(p->GetStyle()->GetSize(), c.first * kMil) << c.shape;
        EXPECT_EQ(p->GetStyle()->GetSecondDimension(), c.second * kMil) << c.shape;
        // 12.5 mil in database units is 31750 exactly.
        EXPECT_EQ(p->GetStyle()->GetThirdDimension(),
                  c.kind == CPadStyle::kRoundedRectangle ? 31750 : c.corner * kMil)
            << c.shape;
        EXPECT_EQ(p->GetRotation().Value(), c.rotation) << c.shape;
        // The record says TOP while the board calls the layer TopLayer. Both sides are pointers to
        // the layer object, not names.
        EXPECT_EQ(p->GetLayer(), Layer("TopLayer"));
    }
}

// Pads alike in shape, size and hole must point to one style object; equal but separate copies
// would fail the pointer comparison. The third pad has the same round shape but a different top,
// so it needs a style of its own.
TEST_F(PadsAndVias, EqualShapesShareAStyleAndExceptionsDiffer) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Pad|LAYER=TOP|X=0|Y=0|SHAPE=ROUND|XSIZE=60mil|YSIZE=60mil|HOLESIZE=30mil",
                    "|RECORD=Pad|LAYER=TOP|X=100mil|Y=0|SHAPE=ROUND|XSIZE=60mil|YSIZE=60mil|HOLESIZE=30mil",
                    "|RECORD=Pad|LAYER=MULTILAYER|X=200mil|Y=0|SHAPE=ROUND|XSIZE=60mil|YSIZE=60mil"
                    "|TOPSHAPE=RECTANGLE|TOPXSIZE=70mil|TOPYSIZE=80mil|HOLESIZE=30mil|PLATED=TRUE"}),
              MerrowbyComplete);
    const auto pads = Pads();
    ASSERT_EQ(pads.size(), 3u);
    EXPECT_EQ(pads[0]->GetStyle(), pads[1]->GetStyle());
    EXPECT_EQ(pads[0]->GetStyle()->GetHoleDiameter(), 30 * kMil);
    EXPECT_NE(pads[2]->GetStyle(), pads[0]->GetStyle());
    // Only the top layer departs from the 60 mil round shape, by the TOPSHAPE fields, so there is
    // one exception. The count is asserted first because entry 0 is dereferenced right after.
    ASSERT_EQ(pads[2]->GetStyle()->CountExceptions(), 1);
    const CPadStyleException& e = *pads[2]->GetStyle()->GetException(0);
    EXPECT_EQ(e.GetLayer(), Layer("TopLayer"));
    EXPECT_EQ(e.GetShape(), CPadStyle::kRectangle);
    EXPECT_TRUE(pads[2]->GetLayer()->allLayers);
    // Three pads leave two styles: the shared round one and the one with the exception.
    EXPECT_EQ(Items().PadStyles().size(), 2u);
}

// Pads name their net by the ID of the Net record, so 4 leads to VCC. An unknown ID does not fail
// the read.
TEST_F(PadsAndVias, PadNetsInPhaseTwo) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=4|NAME=VCC",
                    "|RECORD=Pad|LAYER=TOP|X=10mil|Y=10mil|NAME=P|NET=4|XSIZE=10mil|YSIZE=10mil",
                    "|RECORD=Pad|LAYER=TOP|X=20mil|Y=10mil|NAME=Q|NET=99|XSIZE=10mil|YSIZE=10mil"}),
              MerrowbyComplete);
    const auto pads = Pads();
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_EQ(pads[0]->GetNet(), Net("VCC"));
    // A net ID that no Net record gave is passed over.
    EXPECT_EQ(pads[1]->GetNet(), nullptr);
}

// The first via gives net and both layers. The second has no net and names a component that no
// record makes, yet is still a via of the board. The third leaves out its end layer.
TEST_F(PadsAndVias, ViasSpansAndNets) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=2|NAME=GND",
                    "|RECORD=Via|NET=2|X=100mil|Y=100mil|DIAMETER=40mil|HOLESIZE=20mil|STARTLAYER=TOP|ENDLAYER=BOTTOM",
                    "|RECORD=Via|X=200mil|Y=100mil|DIAMETER=40mil|HOLESIZE=20mil|STARTLAYER=TOP|ENDLAYER=BOTTOM"
                    "|COMPONENT=3",
                    "|RECORD=Via|NET=2|X=300mil|Y=100mil|DIAMETER=40mil|STARTLAYER=TOP"}),
              MerrowbyComplete);
    const auto vias = Vias();
    ASSERT_EQ(vias.size(), 3u);
    EXPECT_EQ(vias[0]->GetNet(), Net("GND"));
    EXPECT_EQ(vias[0]->GetPosition(), CPoint(100 * kMil, 100 * kMil));
    // The span's name is put together from the board's layer names, not from the TOP and BOTTOM of
    // the record.
    EXPECT_EQ(vias[0]->span->name, "TopLayer-BottomLayer");
    EXPECT_EQ(vias[0]->lock, 8);
    EXPECT_EQ(vias[0]->GetStyle()->GetHoleDiameter(), 20 * kMil);
    EXPECT_TRUE(vias[0]->GetStyle()->IsPlated());
    // Both vias of one span share it; without NET the via is of the no-net
    // net (which then stays).
    EXPECT_EQ(vias[1]->span, vias[0]->span);
    ASSERT_TRUE(vias[1]->GetNet());
    EXPECT_EQ(vias[1]->GetNet()->GetName(), "");
    // The first two vias share this one entry and the third adds none.
    EXPECT_EQ(Items().Spans().size(), 1u);
    // Without an end layer the via runs through all layers.
    EXPECT_EQ(vias[2]->span, Items().GetAllLayersSpan());
}

// IDs may be negative or very large, so they must be looked up by value and cannot serve as array
// positions. HUGE's ID does not fit an int and is read as 2147483647, the number the third via
// gives.
TEST_F(PadsAndVias, NetIdsAreKeysWhateverTheirSize) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=-5|NAME=NEG", "|RECORD=Net|ID=2000000000|NAME=BIG",
                    "|RECORD=Net|ID=99999999999999999999|NAME=HUGE",
                    "|RECORD=Via|NET=-5|X=0|Y=0|DIAMETER=40mil", "|RECORD=Via|NET=2000000000|X=1|Y=0|DIAMETER=40mil",
                    "|RECORD=Via|NET=2147483647|X=2|Y=0|DIAMETER=40mil"}),
              MerrowbyComplete);
    const auto vias = Vias();
    ASSERT_EQ(vias.size(), 3u);
    EXPECT_EQ(vias[0]->GetNet(), Net("NEG"));
    EXPECT_EQ(vias[1]->GetNet(), Net("BIG"));
    // A digit run beyond the int range reads as the largest int.
    EXPECT_EQ(vias[2]->GetNet(), Net("HUGE"));
}

// A field that cannot be read stops the read with one message, unlike an unknown net ID, which is
// passed over.
TEST_F(PadsAndVias, IllegalPadAndViaDataStopTheRead) {
    EXPECT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=1|NAME=A", "|RECORD=Pad|LAYER=TOP|X=10um"}), MerrowbyNone);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].id, 21605u);
    EXPECT_EQ(Messages()[0].line, 3);
    EXPECT_EQ(Read({TwoLayerBoard(), "|RECORD=Via|PLATED=yes"}), MerrowbyNone);
    // Still one message, because the second Read made a new reader with a list of its own.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].id, 21611u);
}

// The five pad records part three ways: the one named 0 becomes a mounting hole, the one on the
// paste layer a filled shape, and the other three stay pads.
TEST_F(PadsAndVias, LibraryPadsNamesMountingHolesAndPasteShapes) {
    // The reader has to go before the design it works on is replaced, the same order that Read
    // keeps.
    m_reader.reset();
    std::string text = TwoLayerBoard() + "\n|RECORD=Pattern|NAME=LIB\n";
    for (const char* pad : {"|RECORD=Pad|LAYER=MULTILAYER|X=0|Y=0|NAME=1|XSIZE=60mil|YSIZE=60mil",
                            "|RECORD=Pad|LAYER=MULTILAYER|X=100mil|Y=0|NAME=2|XSIZE=60mil|YSIZE=60mil",
                            "|RECORD=Pad|LAYER=MULTILAYER|X=200mil|Y=0|NAME=A1|XSIZE=60mil|YSIZE=60mil",
                            "|RECORD=Pad|LAYER=MULTILAYER|X=300mil|Y=0|NAME=0|XSIZE=60mil|YSIZE=60mil",
                            "|RECORD=Pad|LAYER=TOPPASTE|X=400mil|Y=0|NAME=5|SHAPE=RECTANGLE|XSIZE=20mil|YSIZE=20mil"})
        text += std::string(pad) + "\n";
    m_path = m_folder / "lib.pcb";
    ScratchFolder::WriteFile(m_path, text);
    m_design = std::make_unique<CPcbDesign>();
    m_reader = std::make_unique<CImportPcb>();
    // Has to come before OpenDesign, which does the whole read in one call.
    m_reader->SetLibraryMode(true);
    void* handle = nullptr;
    ASSERT_EQ(m_reader->OpenDesign(CString(m_path), m_design.get(), 0x4, handle, nullptr), MerrowbyComplete);

    // The primitives belong to the footprint of the Pattern record.
    EXPECT_TRUE(Items().Nodes().empty());
    CSymbol* footprint = m_design->FindSymbol("LIB");
    ASSERT_NE(footprint, nullptr);
    const auto pads = footprint->Pads();
    ASSERT_EQ(pads.size(), 3u);
    EXPECT_EQ(pads[0]->GetName(), "1");
    EXPECT_EQ(pads[1]->GetName(), "2");
    CString pinName;
    // A1 is not a number, so the reader keeps it as an attribute of the pad, where it can be found
    // before NumberPads gives the pad a numeric name.
    ASSERT_TRUE(pads[2]->GetAttributeValue("BrenmoorPinName", pinName));
    EXPECT_EQ(pinName, "A1");
    // The alphanumeric name is numbered after the largest numeric one.
    m_reader->NumberPads(pads);
    // The largest number in use is 2, so A1 becomes 3, and pads that already have a number keep
    // it.
    EXPECT_EQ(pads[2]->GetName(), "3");
    EXPECT_EQ(pads[0]->GetName(), "1");

    // FirstMountingHole sets pos and NextMountingHole goes on from it. Only the pad at 300 mil
    // became a hole, so the second call gives null.
    POSITION pos = nullptr;
    const CMountingHole* hole = footprint->FirstMountingHole(pos);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->GetPosition(), CPoint(300 * kMil, 0));
    EXPECT_EQ(footprint->NextMountingHole(pos), nullptr);

    ASSERT_EQ(footprint->DocShapes().size(), 1u);
    const CDocShape& paste = *footprint->DocShapes()[0];
    EXPECT_TRUE(paste.filled);
    EXPECT_TRUE(paste.IsClosed());
    EXPECT_EQ(paste.layer, Layer("TopPaste"));
    // The centre is at X = 400 mil and the sides are 20 mil, so the box reaches 10 mil each way:
    // 390 to 410 across, -10 to 10 in Y.
    EXPECT_EQ(paste.Box(), CBox(390 * kMil, -10 * kMil, 410 * kMil, 10 * kMil));
}

// The record of kind Unknown has a position and a diameter and turns up as the second mounting
// hole, so it is read like a via.
TEST_F(PadsAndVias, LibraryViasAreComponentViaHolesAndMultilayerLinesDrawings) {
    m_reader.reset();
    m_path = m_folder / "lib2.pcb";
    ScratchFolder::WriteFile(m_path, TwoLayerBoard() + "\n"
                                     "|RECORD=Pattern|NAME=LIB\n"
                                     "|RECORD=Via|X=10mil|Y=0|DIAMETER=30mil|HOLESIZE=12mil|STARTLAYER=TOP|ENDLAYER=BOTTOM\n"
                                     "|RECORD=Unknown|X=20mil|Y=0|DIAMETER=30mil\n"
                                     "|RECORD=Track|LAYER=MULTILAYER|X1=0|Y1=0|X2=10mil|Y2=0\n"
                                     "|RECORD=Track|NET=1|LAYER=TOP|X1=0|Y1=0|X2=10mil|Y2=0\n");
    m_design = std::make_unique<CPcbDesign>();
    m_reader = std::make_unique<CImportPcb>();
    m_reader->SetLibraryMode(true);
    void* handle = nullptr;
    ASSERT_EQ(m_reader->OpenDesign(CString(m_path), m_design.get(), 0x4, handle, nullptr), MerrowbyComplete);
    EXPECT_TRUE(Vias().empty());
    CSymbol* footprint = m_design->FindSymbol("LIB");
    ASSERT_NE(footprint, nullptr);
    POSITION pos = nullptr;
    const CMountingHole* first = footprint->FirstMountingHole(pos);
    const CMountingHole* second = footprint->NextMountingHole(pos);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->IsComponentVia());
    EXPECT_EQ(first->GetSpan()->name, "TopLayer-BottomLayer");
    // The second record names no layers, which gives the span through all of them.
    EXPECT_EQ(second->GetSpan(), Items().GetAllLayersSpan());
    // No board outline in a library: a drawing without a layer; a library
    // has no nets, so the net track is a copper.
    EXPECT_TRUE(Items().Boards().empty());
    ASSERT_EQ(footprint->DocShapes().size(), 1u);
    EXPECT_EQ(footprint->DocShapes()[0]->layer, nullptr);
    // pos still holds the place reached among the mounting holes, so it is cleared before it walks
    // the coppers.
    pos = nullptr;
    EXPECT_NE(footprint->FirstCopper(pos), nullptr);
    EXPECT_EQ(footprint->NextCopper(pos), nullptr);
    EXPECT_TRUE(Items().Nets().empty());
}

// Only a name made up wholly of digits is numeric; an empty name and the minus sign in "-1" both
// make it alphanumeric. The function is static, so a plain TEST without the fixture is enough.
TEST(PadNames, AlphanumericTest) {
    struct Case {
        const char* name;
        bool alphanumeric;
    };
    for (const Case& c : {Case{"", true}, Case{"12", false}, Case{"1A", true}, Case{"-1", true}, Case{"0", false}})
        EXPECT_EQ(CImportPcb::IsAlphanumericPadName(c.name), c.alphanumeric) << c.name;
}

} // namespace
