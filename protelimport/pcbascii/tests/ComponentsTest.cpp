// Component records, their temporary footprints, the merging of equal
// footprints under unique names, and the footprints of a library.
#include "PcbReadFixture.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CSymbolInstance.h"

#include <string>

namespace {

// Database units in one mil, as an int so that expected points can be compared exactly.
constexpr int kMil = 2540;

// Coordinates are passed as text with their unit, because a bare number would be read as 1/10000
// mil.
std::string Component(int id, const char* side, const char* x, const char* y, const char* pattern,
                      const char* rotation = "0") {
    return std::string("|RECORD=Component|ID=") + std::to_string(id) + "|LAYER=" + side + "|X=" + x + "|Y=" + y +
           "|PATTERN=" + pattern + "|ROTATION=" + rotation;
}

// The position is given on the board, not relative to the component; component is the ID of the
// Component record that the pad belongs to.
std::string Pad(int component, const char* name, const char* x, const char* y, const char* layer = "MULTILAYER") {
    return std::string("|RECORD=Pad|COMPONENT=") + std::to_string(component) + "|LAYER=" + layer + "|NAME=" + name +
           "|X=" + x + "|Y=" + y + "|XSIZE=60mil|YSIZE=60mil|SHAPE=ROUND|HOLESIZE=30mil";
}

// DESIGNATOR=TRUE makes this text the name of the component, the one that Find looks up
// afterwards.
std::string Designator(int component, const char* name) {
    return std::string("|RECORD=Text|COMPONENT=") + std::to_string(component) +
           "|LAYER=TOPOVERLAY|X=0mil|Y=0mil|TEXT=" + name + "|HEIGHT=60mil|WIDTH=6mil|DESIGNATOR=TRUE";
}

// Without the DESIGNATOR field the text is an ordinary part of the footprint, so it counts when
// two footprints are compared.
std::string Text(int component, const char* text, const char* x) {
    return std::string("|RECORD=Text|COMPONENT=") + std::to_string(component) + "|LAYER=TOPOVERLAY|X=" + x +
           "|Y=0mil|TEXT=" + text + "|HEIGHT=60mil|WIDTH=6mil";
}

class Components : public PcbRead {
protected:
    CComponent* Find(const char* name) { return m_design->FindComponent(name); }
    // Gives "(none)" for a missing component or instance, so that a test fails on a readable
    // comparison and not on a null pointer.
    CString FootprintOf(const char* name) {
        CComponent* c = Find(name);
        return c && c->FirstSymbolInstance() ? c->FirstSymbolInstance()->GetSymbol()->GetName() : CString("(none)");
    }
    // Counts all footprints of the design, so a temporary one left behind by the merging would
    // show up here.
    int SymbolCount() {
        int n = 0;
        POSITION pos = nullptr;
        for (CSymbol* s = m_design->FirstSymbol(pos); s; s = m_design->NextSymbol(pos)) ++n;
        return n;
    }
    // Puts empty footprints with the names of m_existing into the design. A test must therefore
    // fill m_existing before it calls Read.
    void BeforeRead() override {
        for (const char* name : m_existing) m_design->NewSymbol(name);
    }
    std::vector<const char*> m_existing;
};

TEST_F(Components, BottomSidePadGoesIntoFootprintCoordinatesAndBackOntoTheBoard) {
    // The pad lies 100mil to the right of the component's origin, so the expected footprint
    // position follows from the offset (100mil, 0), the mirror and the 90 degree rotation.
    ASSERT_EQ(Read({TwoLayerBoard(), Component(0, "BOTTOM", "1000mil", "500mil", "P1", "90"),
                    Pad(0, "1", "1100mil", "500mil", "TOPLAYER"), Designator(0, "U1")}),
              MerrowbyComplete);
    const CSymbol* footprint = m_design->FindSymbol("P1");
    ASSERT_NE(footprint, nullptr);
    const CPad* pad = footprint->FindPad("1");
    ASSERT_NE(pad, nullptr);
    // (100mil, 0) after the mirror, then turned by 270 degrees.
    EXPECT_EQ(pad->GetPosition(), CPoint(0, -100 * kMil));
    // The footprint holds the swapped layer of a bottom-side component.
    EXPECT_EQ(pad->GetLayer(), Layer("BottomLayer"));
    CSymbolInstance* instance = Find("U1")->FirstSymbolInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsMirrored());
    // Placing the footprint must exactly undo the map that made it. A wrong sign or a swapped
    // order of mirror and turn would miss the position given in the file.
    EXPECT_EQ(instance->ToBoard(pad->GetPosition()), CPoint(1100 * kMil, 500 * kMil));
}

TEST_F(Components, EqualFootprintsMergeAndADifferentOneTakesTheNextName) {
    // Footprints are compared relative to their component: the pads of U1 and U2 both have offset
    // 0 although their board positions differ, while the pad of U3 is 100mil off.
    ASSERT_EQ(Read({TwoLayerBoard(),
                    Component(0, "TOP", "0mil", "0mil", "DIP8"), Pad(0, "1", "0mil", "0mil"), Designator(0, "U1"),
                    Component(1, "TOP", "500mil", "0mil", "DIP8"), Pad(1, "1", "500mil", "0mil"), Designator(1, "U2"),
                    Component(2, "TOP", "1000mil", "0mil", "DIP8"), Pad(2, "1", "1100mil", "0mil"),
                    Designator(2, "U3")}),
              MerrowbyComplete);
    EXPECT_EQ(FootprintOf("U1"), "DIP8");
    EXPECT_EQ(FootprintOf("U2"), "DIP8");
    EXPECT_EQ(FootprintOf("U3"), "DIP8_1");
    // Three components end with two footprints, since the one made for U2 was merged into that of
    // U1.
    EXPECT_EQ(SymbolCount(), 2);
    const auto warnings = MessagesOf(21644);
    // U2 joins its group without a message, so U3 alone warns.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->text,
              "Component U3 version of footprint DIP8 is not the same as the first found using alternate DIP8_1.");
}

TEST_F(Components, AFootprintAlreadyInTheDesignPushesTheFirstGroupOn) {
    m_existing = {"DIP8"};
    // DIP8 is already taken by the empty footprint made before the read, so even the first
    // footprint of the file needs the next name and the warning.
    ASSERT_EQ(Read({TwoLayerBoard(), Component(0, "TOP", "0mil", "0mil", "DIP8"), Pad(0, "1", "0mil", "0mil"),
                    Designator(0, "U1")}),
              MerrowbyComplete);
    EXPECT_EQ(FootprintOf("U1"), "DIP8_1");
    EXPECT_EQ(MessagesOf(21644).size(), 1u);
}

TEST_F(Components, TextsThatDifferInCaseKeepFootprintsApart) {
    // Pads and texts have the same offsets in both components, 0 and 10mil, so the case of the
    // text is the one difference that can keep them apart.
    ASSERT_EQ(Read({TwoLayerBoard(), Component(0, "TOP", "0mil", "0mil", "SW"), Pad(0, "1", "0mil", "0mil"),
                    Text(0, "abc", "10mil"), Designator(0, "S1"), Component(1, "TOP", "500mil", "0mil", "SW"),
                    Pad(1, "1", "500mil", "0mil"), Text(1, "ABC", "510mil"), Designator(1, "S2")}),
              MerrowbyComplete);
    EXPECT_EQ(FootprintOf("S1"), "SW");
    EXPECT_EQ(FootprintOf("S2"), "SW_1");
}

// A pattern name holding "$$$" must not send a footprint name to the wrong
// component: the component is the one the footprint was made for.
TEST_F(Components, APatternHoldingTheTemporaryMarkerKeepsItsComponent) {
    // The pads have different offsets, 0 and 100mil, which forces a second name. The suffix goes
    // after the whole pattern name, marker included.
    ASSERT_EQ(Read({TwoLayerBoard(),
                    Component(0, "TOP", "0mil", "0mil", "X$$$1"), Pad(0, "1", "0mil", "0mil"), Designator(0, "U1"),
                    Component(1, "TOP", "500mil", "0mil", "X$$$1"), Pad(1, "1", "600mil", "0mil"),
                    Designator(1, "U2")}),
              MerrowbyComplete);
    EXPECT_EQ(FootprintOf("U1"), "X$$$1");
    EXPECT_EQ(FootprintOf("U2"), "X$$$1_1");
}

// The footprint's map turns the plane over for a bottom-side component, so
// its arcs run the other way round in the footprint: placed again, they lie
// where the file drew them. The same arc listed twice is made once.
TEST_F(Components, BottomSideArcsKeepTheirShapeAndAreMadeOnce) {
    // The centre is the component's own position. With radius 100mil, angle 0 lies at (1100mil,
    // 500mil) and angle 90 at (1000mil, 600mil), the two points expected below.
    const std::string arc = "|RECORD=Arc|COMPONENT=0|LAYER=BOTTOMOVERLAY|LOCATION.X=1000mil|LOCATION.Y=500mil"
                            "|RADIUS=100mil|STARTANGLE=0|ENDANGLE=90|WIDTH=5mil";
    ASSERT_EQ(Read({TwoLayerBoard(), Component(0, "BOTTOM", "1000mil", "500mil", "B", "30"),
                    Pad(0, "1", "1000mil", "500mil"), arc, arc, Designator(0, "U1")}),
              MerrowbyComplete);
    const CSymbol* footprint = m_design->FindSymbol("B");
    ASSERT_NE(footprint, nullptr);
    ASSERT_EQ(footprint->DocShapes().size(), 1u);
    const CDocShape& shape = *footprint->DocShapes()[0];
    // The file says BOTTOMOVERLAY; as with pads, the footprint of a bottom-side component holds
    // the opposite side.
    EXPECT_EQ(shape.layer, Layer("Top Silkscreen"));
    const CSegment& s = shape.GetSegment(shape.FirstPosn());
    const CSymbolInstance* instance = Find("U1")->FirstSymbolInstance();
    // The 30 degree rotation gives coordinates that are rounded to whole units on the way in and
    // out, so a difference of up to 2 units is allowed.
    auto near = [](const CPoint& a, const CPoint& b) { return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2; };
    EXPECT_TRUE(near(instance->ToBoard(s.Start()), CPoint(1100 * kMil, 500 * kMil)));
    EXPECT_TRUE(near(instance->ToBoard(s.End()), CPoint(1000 * kMil, 600 * kMil)));
    // The quarter turn of the file, turned over.
    EXPECT_EQ(s.Sweep(), -9000000);
}

TEST_F(Components, AComponentOnAMechanicalLayerIsIllegalDataOfItsLine) {
    EXPECT_NE(Read({TwoLayerBoard(), Component(0, "TOP", "0mil", "0mil", "A"),
                    Component(1, "MECHANICAL15", "0mil", "0mil", "LOGO")}),
              MerrowbyComplete);
    const auto errors = MessagesOf(21604);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->line, 3);
    EXPECT_EQ(errors[0]->file, CString(m_path));
}

TEST_F(Components, TwoPatternsGiveTwoFinishedLibraryFootprints) {
    // Pads and tracks after a Pattern record belong to that pattern until the next one begins. The
    // last pattern has no successor and is finished by the end of the file.
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Pattern|NAME=R0805",
                    "|RECORD=Pad|LAYER=TOPLAYER|NAME=1|X=0mil|Y=0mil|XSIZE=40mil|YSIZE=50mil|SHAPE=RECTANGLE",
                    "|RECORD=Pad|LAYER=TOPLAYER|NAME=2|X=80mil|Y=0mil|XSIZE=40mil|YSIZE=50mil|SHAPE=RECTANGLE",
                    "|RECORD=Track|LAYER=TOPOVERLAY|X1=-30mil|Y1=40mil|X2=110mil|Y2=40mil|WIDTH=5mil",
                    "|RECORD=Pattern|NAME=TP", "|RECORD=Pad|LAYER=TOPLAYER|NAME=A|X=0mil|Y=0mil|XSIZE=40mil"},
                   0x4, true),
              MerrowbyComplete);
    // The names come in the order of the file.
    ASSERT_EQ(m_reader->GetLibraryFootprints(), (std::vector<CString>{"R0805", "TP"}));
    const CSymbol* r = m_design->FindSymbol("R0805");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetPadCount(), 2);
    EXPECT_EQ(r->DocShapes().size(), 1u);
    // Each finished footprint shows its name at its top left.
    ASSERT_NE(r->FindValuePosition(1), nullptr);
    const CSymbol* tp = m_design->FindSymbol("TP");
    ASSERT_NE(tp, nullptr);
    ASSERT_EQ(tp->GetPadCount(), 1);
    CString pin;
    // TP's pad is named with a letter, and that name is read back from an attribute of the pad.
    EXPECT_TRUE(tp->Pads()[0]->GetAttributeValue("BrenmoorPinName", pin));
    EXPECT_EQ(pin, "A");
    // The pads went into the footprints, so none may appear as a node on the board.
    EXPECT_TRUE(Items().Nodes().empty());
}

// A footprint the library set refuses ends the library pass after the
// record that finished it.
TEST_F(Components, ARefusedLibraryFootprintEndsThePass) {
    // SetLibrarySink hands back the sink it replaces, which is kept here to be put back later. The
    // test's own sink refuses FIRST and gives the reason that must come out as the message.
    CImport::LibrarySink previous = CImport::SetLibrarySink([](CDesign&, CSymbol& footprint, bool, CString& reason) {
        reason = "The library is full.";
        return footprint.GetName() != "FIRST";
    });
    const MerrowbyResult result =
        Read({TwoLayerBoard(), "|RECORD=Pattern|NAME=FIRST", "|RECORD=Pattern|NAME=SECOND",
              "|RECORD=Pad|LAYER=TOPLAYER|NAME=1|X=0mil|Y=0mil|XSIZE=40mil"},
             0x4, true);
    // Restored before the first ASSERT, because a failed one leaves the test at once and later
    // tests would then run with this sink.
    CImport::SetLibrarySink(std::move(previous));
    EXPECT_NE(result, MerrowbyComplete);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().text, "The library is full.");
    EXPECT_EQ(Messages().back().line, 3);
    EXPECT_TRUE(m_reader->GetLibraryFootprints().empty());
    // The pad after the refusal was not read.
    EXPECT_EQ(m_design->FindSymbol("SECOND")->GetPadCount(), 0);
}

} // namespace
