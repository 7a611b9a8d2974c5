// Decals, part types, parts and free pads of the PCB design file.

#include "padstranslator/tests/PcbBoardFixture.h"
#include "padstranslator/tests/PcbFileCheck.h"

namespace {

// Small two-layer boards with one eight-pin footprint are written out and the decal, part type and
// part sections compared with expected lines. Each test starts from a new PartsBoard, adds parts
// or free pads through its builder, and writes the design once it is complete. Decals are read
// through PcbFileCheck or as section lines, the other sections as lines of text. The footprint
// gets a decal even on a board where no part uses it, so SO8 heads the expected decal lists.
struct PartsBoard {
    BoardBuilder b;
    CPadStyle* pin = nullptr;
    CSymbol* so8 = nullptr;
    PartsBoard() {
        b.CopperLayers(2);
        pin = b.Style("PIN");
        so8 = b.Footprint("SO8", {1, 2, 3, 4, 5, 6, 7, 8}, pin);
    }
};

std::vector<std::string> DecalHeads(const std::string& text) {
    std::vector<std::string> heads;
    // The loop binds to a data member of the temporary check, which keeps the check alive until
    // the loop ends. Were decals an accessor returning a reference, the temporary could be gone
    // before the first step.
    for (const CheckedDecal& d : PcbFileCheck(text).decals) heads.push_back(d.name);
    return heads;
}

TEST(PcbParts, DeviantInstancesGetDecalsOfTheirOwnNumberedPerFootprint) {
    PartsBoard p;
    p.b.Part("U1", p.so8, CPoint(0, 0))->SetDeviant(true);
    p.b.Part("U2", p.so8, CPoint(Mil(1000), 0));
    p.b.Part("U3", p.so8, CPoint(Mil(2000), 0))->SetDeviant(true);
    const std::string text = WriteBoard(p.b.Design());
    // The plain footprint comes first, then one decal per deviant part. U2 is not deviant and uses
    // up no number, so U3 gets #2#.
    EXPECT_EQ(DecalHeads(text), (std::vector<std::string>{"SO8", "SO8#1#", "SO8#2#"}));
    const std::vector<std::string> parts = SectionLines(text, "*PART*");
    EXPECT_EQ(parts.at(1).substr(0, 14), "U1 U1@SO8#1#  ");
    EXPECT_EQ(parts.at(4).substr(0, 10), "U2 U2@SO8 ");
    EXPECT_EQ(parts.at(7).substr(0, 14), "U3 U3@SO8#2#  ");
}

TEST(PcbParts, EveryDecalHeadCountsTheRecordsThatFollowIt) {
    // A footprint numbered 1, 2, 4 and a deviant instance of it whose pads
    // differ: the head promises exactly the terminals and stacks written.
    PartsBoard p;
    CSymbol* gapped = p.b.Footprint("GAP", {1, 2, 4}, p.pin);
    CSymbolInstance* i = p.b.Part("Q1", gapped, CPoint(0, 0), "Q");
    i->SetDeviant(true);
    p.b.Pin(i, "4")->SetStyle(p.b.Style("BIG", Mil(80), Mil(40)));
    const PcbFileCheck check(WriteBoard(p.b.Design()));
    ASSERT_EQ(check.decals.size(), 3u);
    for (const CheckedDecal& d : check.decals) {
        EXPECT_EQ(d.terminals, d.terminalRecords) << d.name;
        EXPECT_EQ(d.stacks, d.stackRecords) << d.name;
    }
    // SO8 and GAP come before the deviant decal, which puts it at index 2.
    EXPECT_EQ(check.decals[2].name, "GAP#1#");
    // Fixed numbers are needed besides the loop, which would pass if head and records agreed on a
    // wrong count. Three terminals are expected although the highest pad number is 4.
    EXPECT_EQ(check.decals[2].terminals, 3);
    EXPECT_EQ(check.decals[2].stacks, 3);
}

TEST(PcbParts, FreePadStylesGetLocalDecals) {
    PartsBoard p;
    // Styles without a name are numbered in the order found. The two pads sharing this one share
    // ZEZOZU_Local1, and the next unnamed style becomes ZEZOZU_Local2. A named style keeps its
    // name behind the prefix, as ZEZOZU_R50.
    CPadStyle* unnamed = p.b.Style("", Mil(50), Mil(25));
    CPadStyle* other = p.b.Style("", Mil(70), Mil(35));
    CPadStyle* r50 = p.b.Style("R50", Mil(50), 0);
    p.b.FreePad(CPoint(0, 0), unnamed);
    p.b.FreePad(CPoint(Mil(100), 0), unnamed);
    p.b.FreePad(CPoint(Mil(200), 0), other)->SetRotation(CAngle(CAngle::kQuarterTurn));
    // Setting the second copper layer shows as the 2 that ends the pad's line; the pads without a
    // layer end in 0.
    p.b.FreePad(CPoint(Mil(300), 0), r50)->SetLayer(p.b.Copper(1));
    const std::string text = WriteBoard(p.b.Design());
    EXPECT_EQ(DecalHeads(text), (std::vector<std::string>{"SO8", "ZEZOZU_Local1", "ZEZOZU_Local2", "ZEZOZU_R50"}));
    const std::vector<std::string> decals = SectionLines(text, "*PARTDECAL*");
    const auto local = std::find(decals.begin(), decals.end(), "ZEZOZU_Local1 I 0 0 0 0 0 0 1 1 0");
    // Ends the test before the iterator is read when the head line is not there.
    ASSERT_NE(local, decals.end());
    EXPECT_EQ(*(local + 1), "T0 0 0 0 1");
    EXPECT_EQ((local + 2)->substr(0, 7), "PAD 1 3");
    // Mil(100) is written as 254000, so one mil is 2540 units of the file.
    EXPECT_EQ(JoinLines(SectionLines(text, "*PART*")),
              "\nZEZOZU_FREEPAD ZEZOZU_Local1 0 0 0.0 U 0\nZEZOZU_FREEPAD ZEZOZU_Local1 254000 0 0.0 U 0\n"
              "ZEZOZU_FREEPAD ZEZOZU_Local2 508000 0 90.0 U 0\nZEZOZU_FREEPAD ZEZOZU_R50 762000 0 0.0 U 2\n");
}

TEST(PcbParts, PartTypesNameTheFootprintAndTheFamily) {
    PartsBoard p;
    p.b.Part("U1", p.so8, CPoint(0, 0), "U");
    // An empty family is written as UND, where "U" gives VOR_U. The blank in the reference puts
    // the type name in quotes.
    p.b.Part("J 1", p.so8, CPoint(0, 0), "");
    EXPECT_EQ(JoinLines(SectionLines(WriteBoard(p.b.Design()), "*PARTTYPE*")),
              "\nU1 SO8 I VOR_U 0 0 0 0\n\n\"J 1\" SO8 I UND 0 0 0 0\n\n");
}

TEST(PcbParts, PlacementLines) {
    struct Case {
        const char* name;
        void (*set)(CSymbolInstance&);
        const char* expected;
    };
    // Each expected text is the whole section after its leading blank line: the head, a count with
    // the attributes it announces, and a count with the labels it announces. An unplaced part has
    // both counts but no position.
    const Case cases[] = {
        {"unplaced: name, reference and a trailing blank", [](CSymbolInstance& i) { i.SetPlaced(false); },
         "U1 U1@SO8 \n0\n0\n"},
        {"placed without labels", [](CSymbolInstance&) {}, "U1 U1@SO8  1000 2000 0.0 U N 0 0 0.0 0\n0\n0\n"},
        {"mirrored at 90 is written 270 and M",
         [](CSymbolInstance& i) {
             // Mirroring about the part's own position leaves 1000 2000 as it was. The quarter
             // turn is then written as 360 - 90 = 270.
             i.Mirror(true, i.GetPosition());
             i.SetRotation(CAngle::kQuarterTurn);
         },
         "U1 U1@SO8  1000 2000 270.0 U M 0 0 0.0 0\n0\n0\n"},
        {"a name label sets the offset; attributes and labels follow",
         [](CSymbolInstance& i) {
             CValuePosition label;
             label.kind = 1;
             label.position = CPoint(300, 400);
             i.ValuePositions().Add(label);
             i.SetAttribute("Value", 0, "10k");
             // The 16 that ends the head does not come from the label: the next case has a label
             // too and ends in 0.
             i.SetPinValuesDisplayed(true);
         },
         "U1 U1@SO8  1000 2000 0.0 U N 300 400 0.0 16\n1\nValue:10k\n1\n\"Ref.Des.\" 0 N\n"},
        {"a turned part turns its label back",
         [](CSymbolInstance& i) {
             // The turn comes before the label is added, so it cannot move the label. The head
             // carries 90.0 for the part, and the label offset remains 300 0 with an angle of 0.0.
             i.SetRotation(CAngle::kQuarterTurn);
             CValuePosition label;
             label.kind = 1;
             label.position = CPoint(300, 0);
             i.ValuePositions().Add(label);
         },
         "U1 U1@SO8  1000 2000 90.0 U N 300 0 0.0 0\n0\n1\n\"Ref.Des.\" 0 N\n"},
    };
    for (const Case& c : cases) {
        // A new board per case keeps the part name U1 and the single part of the section the same
        // throughout.
        PartsBoard p;
        CSymbolInstance* i = p.b.Part("U1", p.so8, CPoint(1000, 2000));
        c.set(*i);
        EXPECT_EQ(JoinLines(SectionLines(WriteBoard(p.b.Design()), "*PART*")), std::string("\n") + c.expected) << c.name;
    }
}

} // namespace
