// The record schematic reader: parts, gates, symbols and the placement of
// components.
#include "protelimport/schematic/tests/ScmV5Fixture.h"

namespace {

using ScmV5Parts = ScmV5Read;

// Lists the symbol names gate by gate, each gate's own in their stored order. A null part or a
// part without a body gives an empty list, so an empty result alone does not tell whether the part
// exists.
std::vector<std::string> GateSymbols(const CPart* part) {
    std::vector<std::string> names;
    const CPartBody* body = part ? part->GetBody() : nullptr;
    for (int g = 0; body && g < body->GetGateCount(); ++g)
        for (const CString& n : body->GetGate(g)->GetSymbolNames()) names.push_back(n.str());
    return names;
}

// PARTCOUNT is one more than the number of gates: 2 gives one gate, 5 gives four. A single gate's
// symbol has the plain part name, several get "_1_n", "_2_n" and so on. Each display mode beyond
// the first adds an "Alternate" symbol to every gate.
TEST_F(ScmV5Parts, PartCountMakesGatesAndSymbols) {
    struct Case {
        const char* record;
        std::vector<std::string> symbols;
    };
    // With DISPLAYMODECOUNT=3 each gate has its main symbol and two alternates. In the fourth case
    // the count is only 1 but the component uses mode 2, so the alternates are made up to that
    // mode. PARTCOUNT=1 leaves no gate, unlike a component without the key.
    const Case cases[] = {
        {"|RECORD=1|LIBREFERENCE=X|PARTCOUNT=2", {"X"}},
        {"|RECORD=1|LIBREFERENCE=X|PARTCOUNT=5", {"X_1_n", "X_2_n", "X_3_n", "X_4_n"}},
        {"|RECORD=1|LIBREFERENCE=X|PARTCOUNT=3|DISPLAYMODECOUNT=3",
         {"X_1_n", "X_1_n Alternate1", "X_1_n Alternate2", "X_2_n", "X_2_n Alternate1", "X_2_n Alternate2"}},
        {"|RECORD=1|LIBREFERENCE=X|PARTCOUNT=2|DISPLAYMODE=2|DISPLAYMODECOUNT=1",
         {"X", "X Alternate1", "X Alternate2"}},
        // Without a part count the component has one gate.
        {"|RECORD=1|LIBREFERENCE=X", {"X"}},
        {"|RECORD=1|LIBREFERENCE=X|PARTCOUNT=1", {}},
    };
    for (const Case& c : cases) {
        // The cases share the names X and U1, so each Read has to start from an empty design; a
        // part X left from the case before would spoil the list.
        ASSERT_EQ(Read({c.record, Designator(0, "U1")}), MerrowbyComplete) << c.record;
        EXPECT_EQ(GateSymbols(Part("X")), c.symbols) << c.record;
        for (const std::string& name : c.symbols) EXPECT_NE(Symbol(name.c_str()), nullptr) << name;
    }
}

TEST_F(ScmV5Parts, DisplayModeDrawsAndPlacesTheAlternate) {
    // The pin belongs to display mode 2 through OWNERPARTDISPLAYMODE, and the component is shown
    // in that same mode.
    ASSERT_EQ(Read({"|RECORD=1|LIBREFERENCE=X|PARTCOUNT=2|DISPLAYMODE=2|DISPLAYMODECOUNT=1|CURRENTPARTID=1",
                    Pin(0, "1", 0, 0, 10, 24, "|OWNERPARTDISPLAYMODE=2"), Designator(0, "U1")}),
              MerrowbyComplete);
    // The pin must be drawn on the alternate alone; the main symbol exists but stays without pads.
    EXPECT_EQ(Symbol("X")->GetPadCount(), 0);
    EXPECT_EQ(Symbol("X Alternate2")->GetPadCount(), 1);
    ASSERT_NE(Instance("U1"), nullptr);
    EXPECT_EQ(Instance("U1")->GetSymbol(), Symbol("X Alternate2"));
    EXPECT_EQ(Instance("U1")->Pads().size(), 1u);
}

TEST_F(ScmV5Parts, ComponentsOfOneLibraryReferenceShareThePart) {
    // The second R is record 4, after the first one's two pins and designator. It brings a third
    // pin, which the part it shares does not have.
    ASSERT_EQ(Read({Comp("R", 0, 0, "|CURRENTPARTID=1"), Pin(0, "1", 0, 0), Pin(0, "2", 20, 0), Designator(0, "R1"),
                    Comp("R", 100, 0, "|CURRENTPARTID=1"), Pin(4, "1", 100, 0), Pin(4, "2", 120, 0),
                    Pin(4, "3", 140, 0), Designator(4, "R2")}),
              MerrowbyComplete);
    // A null position starts the walk and NextPart moves it on; counting the parts shows that the
    // second R made no part of its own.
    POSITION pos = nullptr;
    int parts = 0;
    for (CPart* p = m_design->FirstPart(pos); p; p = m_design->NextPart(pos)) ++parts;
    EXPECT_EQ(parts, 1);
    // The second component's pins are those of a gate already done.
    EXPECT_EQ(Symbol("R")->GetPadCount(), 2);
    EXPECT_EQ(Part("R")->GetBody()->GetGate(0)->Pins().size(), 2u);
    EXPECT_EQ(Component("R2")->GetPart(), Part("R"));
    EXPECT_EQ(Instance("R2")->GetSymbol(), Symbol("R"));
    // The instance takes its pads from the shared symbol, so R2 has two even though its own
    // records list three.
    EXPECT_EQ(Instance("R2")->Pads().size(), 2u);
}

TEST_F(ScmV5Parts, PartNamesThatClashInCaseAreRenamed) {
    // The three names differ only in case. "Res" gets the number 2 because "Res_Renamed1" would
    // clash again with "res_Renamed1".
    ASSERT_EQ(Read({Comp("RES", 0, 0), Designator(0, "R1"), Comp("res", 50, 0), Designator(2, "R2"),
                    Comp("Res", 90, 0), Designator(4, "R3")}),
              MerrowbyComplete);
    EXPECT_EQ(Component("R2")->GetPart()->GetName(), "res_Renamed1");
    EXPECT_EQ(Component("R3")->GetPart()->GetName(), "Res_Renamed2");
    const auto warnings = MessagesOf(21650);
    ASSERT_EQ(warnings.size(), 2u);
    // The whole text is compared, with the two spaces before the new name.
    EXPECT_EQ(warnings[0]->text, "Part \"res\" renamed as  \"res_Renamed1\" since it clashes with Case Sensitive name \"RES\".");
}

TEST_F(ScmV5Parts, UnallocatedAndRepeatedDesignatorsAreRenamed) {
    // A designator ending in "?" keeps its prefix and gets a number from 5000 up: C5000, then
    // C5001. A repeated one is named anew from "REN", so the second R1 becomes REN5000 while the
    // first keeps its name.
    ASSERT_EQ(Read({Comp("CAP", 0, 0), Designator(0, "C?"), Comp("CAP", 50, 0), Designator(2, "C?"),
                    Comp("RES", 90, 0), Designator(4, "R1"), Comp("RES", 120, 0), Designator(6, "R1")}),
              MerrowbyComplete);
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"C5000", "C5001", "R1", "REN5000"}));
    // Two components were "C?", yet message 21659 comes once for both.
    EXPECT_EQ(MessagesOf(21659).size(), 1u);
    const auto repeated = MessagesOf(21660);
    ASSERT_EQ(repeated.size(), 1u);
    EXPECT_EQ(repeated[0]->text, "Component \"R1\" used more than once, renamed as \"REN5000\"");
}

// However the component is turned and mirrored, its pin ends stay where
// the sheet draws them.
TEST_F(ScmV5Parts, TurnedAndMirroredComponentsKeepTheirPinsInPlace) {
    struct Case {
        int orientation;
        bool mirrored;
        int placedAngle;
    };
    // ORIENTATION counts quarter turns. Mirroring reverses the sense of the turn, so 90 and 270
    // change places while 0 and 180 stay: orientation 1 is placed at 90 plain and at 270 mirrored.
    const Case cases[] = {{0, false, 0}, {1, false, 90}, {2, false, 180}, {3, false, 270},
                          {0, true, 0},  {1, true, 270}, {2, true, 180},  {3, true, 90}};
    for (const Case& c : cases) {
        const std::string more = "|CURRENTPARTID=1|ORIENTATION=" + std::to_string(c.orientation) +
                                 (c.mirrored ? "|ISMIRRORED=T" : "");
        // The pins are given in page coordinates, already turned. The reader has to take the
        // component's turn and mirroring out of them for the symbol, so that placing the instance
        // brings them back.
        ASSERT_EQ(Read({Comp("X", 100, 100, more), Pin(0, "1", 110, 100, 10, 24), Pin(0, "2", 100, 110, 10, 25),
                        Designator(0, "U1")}),
                  MerrowbyComplete);
        CSymbolInstance* instance = Instance("U1");
        ASSERT_NE(instance, nullptr);
        // Angles are held in 1/100000 of a degree, so 90 becomes 9000000.
        EXPECT_EQ(instance->GetRotation(), c.placedAngle * 100000) << c.orientation << c.mirrored;
        EXPECT_EQ(instance->IsMirrored(), c.mirrored);
        const auto pads = instance->Pads();
        ASSERT_EQ(pads.size(), 2u);
        // The expected ends are the same in all eight cases: a pin from (110, 100), 10 long, ends
        // at (120, 100).
        EXPECT_EQ(pads[0]->GetPosition(), CPoint(120 * kScmUnit, 100 * kScmUnit)) << c.orientation << c.mirrored;
        EXPECT_EQ(pads[1]->GetPosition(), CPoint(100 * kScmUnit, 120 * kScmUnit)) << c.orientation << c.mirrored;
    }
}

TEST_F(ScmV5Parts, TemplateDrawingIsPlacedOnThePage) {
    // The line names record 0, the template, as its owner, so it is drawn into the template's
    // symbol instead of straight onto the page.
    ASSERT_EQ(Read({"|RECORD=39|ISNOTACCESIBLE=T", "|RECORD=13|OWNERINDEX=0|LOCATION.X=0|LOCATION.Y=0|CORNER.X=50|CORNER.Y=0"}),
              MerrowbyComplete);
    CSymbol* sheet = m_design->FindDocSymbol("TitleSheet1");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Shapes(sheet).size(), 1u);
    POSITION pos = nullptr;
    CSymbolInstance* instance = m_design->FirstSymbolInstance(pos);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetSymbol(), sheet);
    // The symbol is placed at the origin, which keeps the template's drawing at the coordinates it
    // has in the file.
    EXPECT_EQ(instance->GetPosition(), CPoint());
    EXPECT_EQ(instance->GetPage(), m_reader->GetPage());
}

TEST_F(ScmV5Parts, TemplateTakesTheNextNameWhenItsOwnIsTaken) {
    // This hook must run once the design exists and before the records are read, so that
    // TitleSheet1 is already taken when the template looks for a name.
    m_prepare = [this](ScmV5Reader&) { m_design->NewSymbol("TitleSheet1")->SetDocSymbol(true); };
    ASSERT_EQ(Read({"|RECORD=39", "|RECORD=13|OWNERINDEX=0|LOCATION.X=0|LOCATION.Y=0|CORNER.X=50|CORNER.Y=0"}),
              MerrowbyComplete);
    CSymbol* own = m_design->FindDocSymbol("TitleSheet2");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Shapes(own).size(), 1u);
    // The symbol that was there first must stay empty: the template's line may not be added to it.
    EXPECT_TRUE(Shapes(m_design->FindDocSymbol("TitleSheet1")).empty());
}

TEST_F(ScmV5Parts, OnlyPcbLibraryImplementationsAreFootprints) {
    // The model records carry no owner index, yet the footprint must reach part R. The type is
    // matched in any case, here "pcblib"; the SIM model is left out of the list.
    ASSERT_EQ(Read({Comp("R", 0, 0), Designator(0, "R1"), "|RECORD=44", "|RECORD=45|MODELNAME=AXIAL0.4|MODELTYPE=pcblib",
                    "|RECORD=45|MODELNAME=RMODEL|MODELTYPE=SIM"}),
              MerrowbyComplete);
    std::vector<std::string> footprints;
    POSITION pos = nullptr;
    for (const CString* f = Part("R")->FirstFootprintName(pos); f; f = Part("R")->NextFootprintName(pos))
        footprints.push_back(f->str());
    EXPECT_EQ(footprints, (std::vector<std::string>{"AXIAL0.4"}));
}

} // namespace
