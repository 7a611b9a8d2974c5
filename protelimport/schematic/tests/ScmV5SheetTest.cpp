// The record schematic reader: texts, parameters and wiring, and a whole
// sheet whose nets are spelt out by hand.
#include "protelimport/schematic/tests/ScmV5Fixture.h"

#include "platform/corlow/DesignAttributeIds.h"

namespace {

using ScmV5Texts = ScmV5Read;
using ScmV5Wiring = ScmV5Read;
using ScmV5Sheet = ScmV5Read;

using PinSet = std::set<std::string>;

// The pointers are borrowed, the texts stay owned by the items. Texts that belong to a pad or
// another item are left out, so the tests can count those placed on their own.
std::vector<CScmText*> FreeTexts(CScmItems& items) {
    std::vector<CScmText*> found;
    for (const auto& t : items.Texts())
        if (!t->owner) found.push_back(t.get());
    return found;
}

// The size of font 2 is put together from two fields: 8 and a fraction of 5 make 8.5 units. The
// label names no font, so it takes the system font, which the table sets to 2.
TEST_F(ScmV5Texts, FontTableMakesTextStyles) {
    ASSERT_EQ(Read({"|RECORD=31|SIZE1=10|FONTNAME1=Arial|SIZE2=8|SIZE2_FRAC=5|BOLD2=T|FONTNAME2=Courier|SYSTEMFONT=2",
                    "|RECORD=25|LOCATION.X=5|TEXT=N"}),
              MerrowbyComplete);
    const CTextStyle* first = Items().FindTextStyle("Font1");
    const CTextStyle* second = Items().FindTextStyle("Font2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetHeight(), 10 * kScmUnit);
    EXPECT_EQ(second->GetHeight(), 8 * kScmUnit + kScmUnit / 2);
    EXPECT_EQ(m_reader->GetSystemFont(), 2);
    ASSERT_EQ(FreeTexts(Items()).size(), 1u);
    EXPECT_EQ(FreeTexts(Items())[0]->style, second);
}

// A component whose designator is blank still needs a name to be found by, so one is made up and
// reported once.
TEST_F(ScmV5Texts, UnnamedDesignatorGetsANameOfItsOwn) {
    ASSERT_EQ(Read({Comp("R", 0, 0), Designator(0, "")}), MerrowbyComplete);
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"COMP_0"}));
    const auto warnings = MessagesOf(21666);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->text, "Unnamed component found, now named as \"COMP_0\"");
}

// The comment stands between the two pins, so only pin 2 is read under the new name. With "Q" it
// is lost and pin 1, read earlier, stays in R. The third case shows that "Comment" is matched
// without regard to case.
TEST_F(ScmV5Texts, CommentTextNamesThePartOwnedRecordsLookUp) {
    struct Case {
        const char* comment;
        std::vector<std::string> pins; // of the part R's gate
    };
    // After a comment naming another part, the component's records look
    // that part up (here: none, so the pin is dropped); the literal
    // "Comment" names nothing.
    const Case cases[] = {{"Q", {"1"}}, {"Comment", {"1", "2"}}, {"comment", {"1", "2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        ASSERT_EQ(Read({Comp("R", 0, 0), Pin(0, "1", 0, 0),
                        std::string("|RECORD=4|OWNERINDEX=0|LOCATION.X=0|LOCATION.Y=5|NAME=Comment|TEXT=") + c.comment,
                        Pin(0, "2", 20, 0), Designator(0, "R1")}),
                  MerrowbyComplete);
        std::vector<std::string> pins;
        for (const CPartPin& pin : Part("R")->GetBody()->GetGate(0)->Pins()) pins.push_back(pin.GetName().str());
        EXPECT_EQ(pins, c.pins);
    }
}

// The doubled sign in TEXT==Title is the field's separator followed by a value that starts with
// "=", which marks a reference to a parameter. Owned by the sheet record 39 it becomes a position
// in the symbol TitleSheet1; without an owner it goes on the page.
TEST_F(ScmV5Texts, SpecialStringsBecomeAttributePositions) {
    ASSERT_EQ(Read({"|RECORD=39", "|RECORD=4|OWNERINDEX=0|LOCATION.X=10|LOCATION.Y=10|TEXT==Title",
                    "|RECORD=4|LOCATION.X=20|LOCATION.Y=20|TEXT==Title", "|RECORD=41|NAME=Title|TEXT=Sheet one",
                    "|RECORD=41|NAME=Revision|TEXT=*", "|RECORD=41|NAME=DocumentNumber|TEXT=D-7"}),
              MerrowbyComplete);
    CSymbol* sheet = m_design->FindDocSymbol("TitleSheet1");
    ASSERT_NE(sheet, nullptr);
    // The sheet symbol's position is found by a numeric id, the one on the page by the name
    // itself.
    EXPECT_NE(sheet->ValuePositions().FindValuePosition(14), nullptr);
    const CValuePosition* onPage = m_reader->GetPage()->ValuePositions().FindValuePosition(CString("Title"));
    ASSERT_NE(onPage, nullptr);
    EXPECT_EQ(onPage->position, CPoint(20 * kScmUnit, 20 * kScmUnit));
    // Of the three parameters, Title fills the summary instead of a plain attribute, and Revision
    // sets nothing because its text is just "*".
    EXPECT_EQ(m_design->GetSummaryTitle(), "Sheet one");
    CString value;
    EXPECT_FALSE(m_design->GetAttributeValue("Revision", value));
    ASSERT_TRUE(m_design->GetAttributeValue("DocumentNumber", value));
    EXPECT_EQ(value, "D-7");
}

TEST_F(ScmV5Texts, JustificationAndFrameTexts) {
    struct Case {
        std::string record;
        int alignment;
        int vertical;
        CPoint at; // file units
        const char* text;
    };
    // A JUSTIFICATION of 9 gives the same 0 and 3 as the frames, which have no such field. Record
    // 28 is anchored at its corner's height, y = 50, and turns ~1 into a line break; record 209
    // keeps its location at y = 2 although it has the same corner.
    const Case cases[] = {
        {"|RECORD=4|LOCATION.X=1|LOCATION.Y=2|TEXT=a|JUSTIFICATION=2", 1, 3, {1, 2}, "a"},
        {"|RECORD=4|LOCATION.X=1|LOCATION.Y=2|TEXT=a|JUSTIFICATION=4", 2, 5, {1, 2}, "a"},
        {"|RECORD=4|LOCATION.X=1|LOCATION.Y=2|TEXT=a|JUSTIFICATION=9", 0, 3, {1, 2}, "a"},
        {"|RECORD=28|LOCATION.X=1|LOCATION.Y=2|CORNER.Y=50|TEXT=a~1b", 0, 3, {1, 50}, "a\r\nb"},
        {"|RECORD=209|LOCATION.X=1|LOCATION.Y=2|CORNER.Y=50|TEXT=ab", 0, 3, {1, 2}, "ab"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read({c.record}), MerrowbyComplete) << c.record;
        const auto texts = FreeTexts(Items());
        ASSERT_EQ(texts.size(), 1u) << c.record;
        EXPECT_EQ(texts[0]->alignment, c.alignment) << c.record;
        EXPECT_EQ(texts[0]->verticalAlignment, c.vertical) << c.record;
        EXPECT_EQ(texts[0]->position, CPoint(c.at.x * kScmUnit, c.at.y * kScmUnit)) << c.record;
        EXPECT_EQ(texts[0]->text, c.text) << c.record;
    }
}

// The first R makes the part, so its 10k is stored there and R1 holds no value of its own. R2 uses
// the same part with another value, so 22k has to be kept on the component or it would be lost.
TEST_F(ScmV5Texts, OwnedParametersBecomePartAttributesAndComponentValues) {
    // OWNERINDEX counts the records from 0: the first component is 0, its designator 1, its
    // parameter 2, which makes the second component 3.
    ASSERT_EQ(Read({Comp("R", 0, 0, "|CURRENTPARTID=1"), Designator(0, "R1"),
                    "|RECORD=41|OWNERINDEX=0|NAME=Value|TEXT=10k|LOCATION.X=3|LOCATION.Y=4|UNIQUEID=A",
                    Comp("R", 50, 0, "|CURRENTPARTID=1"), Designator(3, "R2"),
                    "|RECORD=41|OWNERINDEX=3|NAME=Value|TEXT=22k|LOCATION.X=53|LOCATION.Y=4|UNIQUEID=B"}),
              MerrowbyComplete);
    CString value;
    ASSERT_TRUE(Part("R")->GetAttributeValue("Value", value));
    EXPECT_EQ(value, "10k");
    EXPECT_FALSE(Component("R1")->GetAttributeValue("Value", value));
    ASSERT_TRUE(Component("R2")->GetAttributeValue("Value", value));
    EXPECT_EQ(value, "22k");
    CValuePosition* position = Instance("R2")->ValuePositions().FindValuePosition(CString("Value"));
    ASSERT_NE(position, nullptr);
    // The position is the record's own (53, 4) on the page, not relative to the component at (50,
    // 0).
    EXPECT_EQ(position->position, CPoint(53 * kScmUnit, 4 * kScmUnit));
}

// The pins start at x 0 and 50 and are 10 long, so their outer ends are at 10 and 60, just where
// the wire starts and stops. Comparing the whole set also rules out further nets with pins.
TEST_F(ScmV5Wiring, WireJoinsThePinsAtItsEnds) {
    ASSERT_EQ(Read({Comp("R", 0, 0, "|CURRENTPARTID=1"), Pin(0, "1", 0, 0), Designator(0, "R1"),
                    Comp("R", 50, 0, "|CURRENTPARTID=1"), Pin(3, "1", 50, 0), Designator(3, "R2"), Wire(10, 0, 60, 0)}),
              MerrowbyComplete);
    EXPECT_EQ(PinSets(), (std::set<PinSet>{{"R1.1", "R2.1"}}));
}

// The junction at (20, 0) comes twice, and the repeat must not disturb the net. The label SIG lies
// on the first wire only, so finding two tracks in its net shows that the second wire was joined.
TEST_F(ScmV5Wiring, JunctionsLabelsAndBusRanges) {
    ASSERT_EQ(Read({Wire(0, 0, 20, 0), "|RECORD=29|LOCATION.X=20|LOCATION.Y=0", "|RECORD=29|LOCATION.X=20|LOCATION.Y=0",
                    Wire(20, 0, 20, 20), "|RECORD=25|LOCATION.X=5|LOCATION.Y=0|TEXT=SIG",
                    "|RECORD=25|LOCATION.X=20|LOCATION.Y=10|TEXT=D[0..7]|COLOR=255"}),
              MerrowbyComplete);
    const CNet* net = Net("SIG");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->Items(CNet::kTrack).size(), 2u);
    // A range stands for several nets, so it can't name the one wire it lies on; it is kept as a
    // free text instead.
    EXPECT_EQ(Net("D[0..7]"), nullptr);
    bool rangeText = false;
    for (CScmText* t : FreeTexts(Items())) rangeText = rangeText || t->text == "D[0..7]";
    EXPECT_TRUE(rangeText);
}

// The third port has no TEXT and must not stop the reading.
TEST_F(ScmV5Wiring, PowerPortsNameTheirNets) {
    ASSERT_EQ(Read({"|RECORD=17|LOCATION.X=0|LOCATION.Y=0|STYLE=4|TEXT=GND",
                    "|RECORD=17|LOCATION.X=50|LOCATION.Y=0|STYLE=0|TEXT=VCC|ORIENTATION=1",
                    "|RECORD=17|LOCATION.X=90|LOCATION.Y=0|STYLE=2"}),
              MerrowbyComplete);
    const CNet* gnd = Net("GND");
    const CNet* vcc = Net("VCC");
    ASSERT_NE(gnd, nullptr);
    ASSERT_NE(vcc, nullptr);
    ASSERT_EQ(gnd->Nodes().size(), 1u);
    // With style 4 the port names the net but draws no name beside it.
    EXPECT_EQ(Items().FindItemText(gnd->Nodes()[0], 3), nullptr);
    const CScmText* name = Items().FindItemText(vcc->Nodes()[0], 3);
    ASSERT_NE(name, nullptr);
    // ORIENTATION=1 turns the port upwards, so its name stands 10 units above the location.
    EXPECT_EQ(name->position, CPoint(50 * kScmUnit, 10 * kScmUnit));
    EXPECT_EQ(name->alignment, 2);
}

// The two DATA ports are far apart with no wire between them, so they share a net by name alone.
// The CLK port reaches from x = -10 to -10 + 30 = 20 and so lies over the unnamed wire, whose net
// takes its name.
TEST_F(ScmV5Wiring, PortsJoinOrNameTheNetUnderThem) {
    ASSERT_EQ(Read({"|RECORD=17|LOCATION.X=0|LOCATION.Y=50|STYLE=4|TEXT=DATA",
                    "|RECORD=18|NAME=DATA|STYLE=0|WIDTH=30|LOCATION.X=100|LOCATION.Y=100", Wire(0, 0, 20, 0),
                    "|RECORD=18|NAME=CLK|STYLE=0|WIDTH=30|LOCATION.X=-10|LOCATION.Y=0"}),
              MerrowbyComplete);
    const CNet* data = Net("DATA");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Nodes().size(), 2u);
    const CNet* clk = Net("CLK");
    ASSERT_NE(clk, nullptr);
    EXPECT_EQ(clk->Items(CNet::kTrack).size(), 1u);
}

TEST_F(ScmV5Wiring, PortsOfASheetInsideASymbolAreBlockPorts) {
    // The setting must be in place before Read, as it decides what kind of port the record
    // becomes.
    m_prepare = [](ScmV5Reader& reader) { reader.SetSubSheetOfSymbol(); };
    ASSERT_EQ(Read({"|RECORD=18|NAME=A\\|STYLE=0|WIDTH=30|LOCATION.X=0|LOCATION.Y=0"}), MerrowbyComplete);
    POSITION pos = nullptr;
    CSymbolInstance* port = m_design->FirstSymbolInstance(pos);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->IsBlockPort());
    const CAttribute* name = port->Pads()[0]->FindAttribute(DesignAttributeId::kPortName);
    ASSERT_NE(name, nullptr);
    // In the file the name is A\, an A with a bar over it. The import writes the bar as a pair of
    // escape characters on each side of the letter.
    EXPECT_EQ(name->GetValue(), "^^A^^");
}

// This test opens the file itself instead of going through Read, so it has to set the path and
// create a new design and reader first.
TEST_F(ScmV5Sheet, HandWrittenSheetHasTheNetsDrawn) {
    const std::string text = ScratchFolder::ReadFile(TEST_DATA_DIR "/two_stage.sch");
    m_path = m_folder / "sheet.sch";
    ScratchFolder::WriteFile(m_path, text);
    m_design = std::make_unique<CScmDesign>();
    m_reader = std::make_unique<ScmV5Reader>();
    void* handle = nullptr;
    ASSERT_EQ(m_reader->OpenDesign(CString(m_path), m_design.get(), 0, handle, nullptr), MerrowbyComplete);
    // A sheet without faults must not cause a single message, not even a warning.
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R1", "R2", "U1"}));
    EXPECT_EQ(PinsOf(Net("MID")), (PinSet{"R1.2", "R2.2", "U1.2", "U1.3"}));
    EXPECT_EQ(PinsOf(Net("VCC")), (PinSet{"R1.1"}));
    EXPECT_EQ(PinsOf(Net("OUT")), (PinSet{"R2.1"}));
    EXPECT_EQ(PinsOf(Net("IN")), (PinSet{"U1.1"}));
    EXPECT_EQ(PinsOf(Net("GND")), (PinSet{"U1.4"}));
    // The five sets above hold all eight pins, and the count makes sure that no other net has one.
    EXPECT_EQ(PinSets().size(), 5u);
    // The second gate of U1 is a second instance of the one component.
    ASSERT_NE(Instance("U1", 1), nullptr);
    EXPECT_TRUE(Instance("U1", 1)->IsPlaced());
    EXPECT_EQ(m_design->GetSummaryTitle(), "Two stage buffer");
}

} // namespace
