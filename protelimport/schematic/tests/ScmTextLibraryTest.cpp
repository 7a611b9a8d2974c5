// The text schematic reader's Library section: parts, gates, sub-part and
// variant symbols, pins and their pads, power parts, aliases and damaged
// component blocks.
#include "protelimport/schematic/tests/ScmTextFixture.h"

#include "librarybasics/libraries/CLibraryInfo.h"

#include <algorithm>

namespace {

class ScmTextLibrary : public ScmTextRead {
protected:
    MerrowbyResult ReadLibrary(const std::vector<ComponentDraw>& components, const Lines& records = {}) {
        return Read(File(Library(components), records));
    }
    static std::vector<std::string> PadNames(const CSymbol* symbol) {
        std::vector<std::string> names;
        for (const CPad* pad : symbol->Pads()) names.push_back(pad->GetName().str());
        return names;
    }
};

// The host's add-part procedure of the alias tests: what it was given and
// what it answers.
struct AliasProcLog {
    static inline std::vector<std::string> parts;
    static inline bool cancel = false;
    static bool Add(CPart* part, bool, bool& cancelled, CPartBody*) {
        parts.push_back(part->GetName().str());
        cancelled = cancel;
        return true;
    }
};

TEST_F(ScmTextLibrary, TwoSubPartsGiveTwoGatesAndTheirSymbols) {
    ComponentDraw gates("NAND", {TwoPins(), TwoPins()}, "U?", "DIP14");
    gates.subParts[1].deMorgan = {"Line 0 0 10 0 0 0 0", PinLine({"3", "Y", 10, 0})};
    ASSERT_EQ(ReadLibrary({gates}), MerrowbyComplete);
    CPart* part = Part("NAND");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetNameStem(), "U");
    EXPECT_EQ(part->GetDescription(), "a part");
    EXPECT_TRUE(part->FindFootprint("DIP14"));
    const CPartBody* body = part->GetBody();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->GetGateCount(), 2);
    EXPECT_EQ(body->GetGate(0)->GetDefaultSymbolName(), "NAND_1_n");
    EXPECT_EQ(body->GetGate(1)->GetDefaultSymbolName(), "NAND_2_n");
    ASSERT_NE(Symbol("NAND_1_n"), nullptr);
    ASSERT_NE(Symbol("NAND_2_n"), nullptr);
    // An empty DeMorgan block makes no symbol; a drawn one is the gate's.
    EXPECT_EQ(Symbol("NAND_1_d"), nullptr);
    EXPECT_EQ(Symbol("NAND_1_i"), nullptr);
    ASSERT_NE(Symbol("NAND_2_d"), nullptr);
    EXPECT_NE(body->GetGate(1)->FindSymbol("NAND_2_d"), nullptr);
    // Variant pins make no part pins.
    EXPECT_EQ(body->GetGate(1)->Pins().size(), 2u);
}

TEST_F(ScmTextLibrary, PadsAreNumberedInFileOrderAndPinsKeepTheirNumbers) {
    SubPart drawing;
    drawing.normal = {PinLine({"5", "A", 0, 0}), PinLine({"3", "B", 0, 10}), PinLine({"9", "R\\S\\T\\", 0, 20})};
    ASSERT_EQ(ReadLibrary({ComponentDraw("CHIP", {drawing})}), MerrowbyComplete);
    CSymbol* symbol = Symbol("CHIP_1_n");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(PadNames(symbol), (std::vector<std::string>{"1", "2", "3"}));
    const std::vector<CPartPin>& pins = Part("CHIP")->GetBody()->GetGate(0)->Pins();
    ASSERT_EQ(pins.size(), 3u);
    EXPECT_EQ(pins[0].GetGate(), "1");
    EXPECT_EQ(pins[0].GetName(), "5");
    EXPECT_EQ(pins[1].GetName(), "3");
    EXPECT_EQ(pins[2].GetName(), "9");
    // Overlined names are written between the design's overbar toggles.
    EXPECT_EQ(pins[2].GetLogicName(), "^^RST^^");
}

TEST_F(ScmTextLibrary, PinDrawingFollowsDotClockAndOrientation) {
    SubPart drawing;
    PinDraw up{"1", "A", 0, 0, 30, 1};
    up.dot = true;
    up.clock = true;
    drawing.normal = {PinLine(up)};
    ASSERT_EQ(ReadLibrary({ComponentDraw("ONE", {drawing})}), MerrowbyComplete);
    CSymbol* symbol = Symbol("ONE_1_n");
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->Pads().size(), 1u);
    // Turned a quarter: the pad ends the pin 30 units up.
    EXPECT_EQ(symbol->Pads()[0]->GetPosition(), At(0, 30));
    // The line, the dot's circle and the clock's wedge.
    EXPECT_EQ(Shapes(symbol).size(), 3u);
    const CScmText* number = Items().FindItemText(symbol->Pads()[0], 6);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->angle, CAngle::kQuarterTurn);
    EXPECT_NE(Items().FindItemText(symbol->Pads()[0], 7), nullptr);
}

TEST_F(ScmTextLibrary, ElectricalTypesGivePinTypes) {
    SubPart drawing;
    PinDraw out{"1", "O", 0, 0};
    out.electrical = 2;
    PinDraw hiZ{"2", "Z", 0, 10};
    hiZ.electrical = 5;
    PinDraw odd{"3", "X", 0, 20};
    odd.electrical = 12;
    drawing.normal = {PinLine(out), PinLine(hiZ), PinLine(odd)};
    ASSERT_EQ(ReadLibrary({ComponentDraw("TYPES", {drawing})}), MerrowbyComplete);
    const std::vector<CPartPin>& pins = Part("TYPES")->GetBody()->GetGate(0)->Pins();
    ASSERT_EQ(pins.size(), 3u);
    EXPECT_EQ(pins[0].GetPinType(), 1);
    EXPECT_EQ(pins[1].GetPinType(), Items().FindPinTypeName("HiZ"));
    // Outside 0 to 7: passive.
    EXPECT_EQ(pins[2].GetPinType(), 4);
}

TEST_F(ScmTextLibrary, HiddenPins) {
    // A lone hidden pin whose name is its number, without footprints: a
    // power part, its pin drawn without length.
    SubPart power;
    PinDraw vcc{"VCC", "VCC", 0, 0, 20};
    vcc.hidden = true;
    power.normal = {PinLine(vcc)};
    // A hidden pin beside visible ones: a pin without pad.
    SubPart gate = TwoPins();
    PinDraw supply{"14", "VDD", 0, 0};
    supply.hidden = true;
    gate.normal.push_back(PinLine(supply));
    ComponentDraw powerPart("VCCPOWER", {power}, "");
    ComponentDraw logic("LOGIC", {gate});
    ASSERT_EQ(ReadLibrary({powerPart, logic}, PartAt("VCCPOWER", "", 100, 100)), MerrowbyComplete);

    CSymbol* powerSymbol = Symbol("VCCPOWER_1_n");
    ASSERT_NE(powerSymbol, nullptr);
    ASSERT_EQ(powerSymbol->Pads().size(), 1u);
    EXPECT_EQ(powerSymbol->Pads()[0]->GetPosition(), CPoint(0, 0));
    // Placed with an empty designator, it names the net of its pin.
    CNet* net = Net("VCC");
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->Nodes().size(), 1u);
    EXPECT_TRUE(ComponentNames().empty());

    CPart* part = Part("LOGIC");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Symbol("LOGIC_1_n")->Pads().size(), 2u);
    const CPartPin* hidden = part->GetBody()->FindPin(1, "14");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetLogicName(), "VDD");
    EXPECT_TRUE(hidden->GetGate().IsEmpty());
}

TEST_F(ScmTextLibrary, FileOfALibraryAloneReadsItsParts) {
    ASSERT_EQ(Read(Library({Resistor()})), MerrowbyComplete);
    EXPECT_NE(Part("RES"), nullptr);
    EXPECT_TRUE(ComponentNames().empty());
}

TEST_F(ScmTextLibrary, PartTypeClashingInCaseIsRenamed) {
    ASSERT_EQ(ReadLibrary({Resistor("RES"), Resistor("res")}), MerrowbyComplete);
    EXPECT_NE(Part("res_Renamed1"), nullptr);
    EXPECT_EQ(MessagesOf(21650).size(), 1u);
}

TEST_F(ScmTextLibrary, LinesBeforePartNameThePartType) {
    Lines lines = ComponentLines(Resistor("FIRST"));
    // A line between the header and "Part" names the part type.
    auto part = std::find(lines.begin(), lines.end(), "Part");
    lines.insert(part, "SECOND extra words");
    Lines file = {"Library", "1"};
    Append(file, lines);
    ASSERT_EQ(Read(File(file, {})), MerrowbyComplete);
    EXPECT_EQ(Part("FIRST"), nullptr);
    EXPECT_NE(Part("SECOND"), nullptr);
}

TEST_F(ScmTextLibrary, DamagedComponentsFailNamingTheLine) {
    struct Case {
        const char* name;
        Lines file;
        UINT error;
    };
    Lines endBeforePart = ComponentLines(Resistor());
    endBeforePart.insert(std::find(endBeforePart.begin(), endBeforePart.end(), "Part"), "EndComponent");
    Lines badPin = ComponentLines(ComponentDraw("BAD", {SubPart{{"Pin 0 0 0 0 1 1 x"}, {}, {}}}));
    Lines badFlag = ComponentLines(ComponentDraw("BAD", {SubPart{{"Pin 2 0 0 0 1 1 10 0 0 0 0 'A' '1'"}, {}, {}}}));
    // A sub-part count far beyond the blocks that follow: the file ends
    // inside a block.
    Lines cutOff = ComponentLines(Resistor());
    cutOff[1] = "100000000";
    Lines header = {"Component", "1", "1", "x", "d"};
    const Case cases[] = {
        {"end before Part", endBeforePart, 21616},
        {"bad pin", badPin, 21618},
        {"flag out of range", badFlag, 21618},
        {"cut-off block", cutOff, 21616},
        {"cut-off header", header, 21616},
    };
    for (const Case& c : cases) {
        Lines file = {"Library", "1"};
        Append(file, c.file);
        EXPECT_NE(Read(file), MerrowbyComplete) << c.name;
        const auto errors = MessagesOf(c.error);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_GT(errors[0]->line, 0) << c.name;
        EXPECT_FALSE(errors[0]->file.IsEmpty()) << c.name;
    }
}

TEST_F(ScmTextLibrary, AliasesAreCopiesHandedToTheHost) {
    ComponentDraw resistor = Resistor("RES");
    resistor.aliases = {"RES2", "RES3"};
    const auto previous = CLibraryInfo::GetAddPartToLibraryProc();
    ASSERT_EQ(ReadLibrary({resistor}), MerrowbyComplete);
    ASSERT_NE(Part("RES2"), nullptr);
    ASSERT_NE(Part("RES3"), nullptr);
    EXPECT_EQ(Part("RES2")->GetBody()->GetGateCount(), 1);

    AliasProcLog::parts.clear();
    AliasProcLog::cancel = true;
    CLibraryInfo::SetAddPartToLibraryProc(&AliasProcLog::Add);
    const MerrowbyResult result = ReadLibrary({resistor});
    CLibraryInfo::SetAddPartToLibraryProc(previous);
    EXPECT_EQ(result, MerrowbyComplete);
    // The user cancelled at the first alias: the second is not offered.
    EXPECT_EQ(AliasProcLog::parts, std::vector<std::string>{"RES2"});
    EXPECT_EQ(MessagesOf(21662).size(), 1u);
}

} // namespace
