// The text schematic reader's part instances (names, part types, sub-parts,
// display modes), sheet symbols and sub-sheets, and the same sheet read by
// both Protel schematic readers.
#include "protelimport/schematic/tests/ScmTextFixture.h"

#include "protelimport/entry/EntryPoints.h"

#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"

#include <algorithm>

namespace {

using PinSet = std::set<std::string>;

// Reads small text schematics built from strings and checks which components, parts, blocks, pages
// and nets come out. A test makes its records with the line builders and writes any sub-sheets
// into the scratch folder first, because Read follows the file names in sheet symbols while it
// runs. It then inspects the resulting design through the fixture's lookups and compares message
// ids. The last two tests leave that path: one reads the same drawing through the record-based
// reader as well, the other goes through the import entry points instead of a reader.
class ScmTextHierarchy : public ScmTextRead {
protected:
    // The symbol is 80 wide and 60 high, with (x, y) its top left corner, so one at (300, 500) has
    // its right edge at x = 380. The entries in nets must stand before the EndSheetSymbol line to
    // belong to this symbol.
    static Lines SheetSymbolAt(int x, int y, const std::string& name, const std::string& file,
                               const Lines& nets = {}) {
        Lines lines = {"SheetSymbol " + std::to_string(x) + " " + std::to_string(y) + " 80 60 1 0 0 0 1",
                       "SheetFileName 0 0 0 0 0 0 0 " + Quote(file),
                       "SheetName " + std::to_string(x) + " " + std::to_string(y + 5) + " 0 0 1 0 0 " + Quote(name)};
        Append(lines, nets);
        lines.push_back("EndSheetSymbol");
        return lines;
    }
    // Side 0 is the left edge and 1 the right. The position counts down from the top edge in steps
    // of ten units: position 2 on a symbol at y = 500 lies at y = 480, where the wires of Top end.
    static std::string SheetNet(const std::string& name, int side, int position) {
        return "SheetNet 0 0 " + std::to_string(side) + " " + std::to_string(position) + " 0 0 0 0 " + Quote(name);
    }
    // The sheet "amp.sch": R1 between the ports IN (left) and OUT (right).
    void WriteAmp(const Lines& library = Library({Resistor()})) {
        // R1's pads lie 20 units either side of its centre, at x = 90 and 130, which is where the
        // wires start or end. Each port is 30 long, so IN spans 30 to 60 and OUT spans 160 to 190,
        // and the wires meet their outer or inner ends there.
        Lines records = PartAt("RES", "R1", 110, 100);
        Append(records, {PortLine("IN", 30, 100), WireLine(60, 100, 90, 100), WireLine(130, 100, 190, 100),
                         PortLine("OUT", 160, 100)});
        WriteTextSheet("amp.sch", File(library, records));
    }
    // The top sheet: R2, a sheet symbol of amp.sch at (300, 500) with IN on
    // its left and OUT on its right edge, and R3.
    Lines Top(const std::string& name = "Amp", const std::string& file = "amp.sch") {
        // R2's right pad is at 250 and R3's left pad at 430, so the two wires run exactly from pad
        // to symbol edge: 250 to 300 and 380 to 430. Moving a part or the symbol means moving the
        // wires too, or the nets no longer join.
        Lines records = PartAt("RES", "R2", 230, 480);
        Append(records, PartAt("RES", "R3", 450, 480));
        Append(records, {WireLine(250, 480, 300, 480), WireLine(380, 480, 430, 480)});
        Append(records, SheetSymbolAt(300, 500, name, file, {SheetNet("IN", 0, 2), SheetNet("OUT", 1, 2)}));
        return File(Library({Resistor()}), records);
    }
    std::vector<CBlockInstance*> Blocks() const {
        std::vector<CBlockInstance*> blocks;
        POSITION pos = nullptr;
        for (CBlockInstance* b = m_design->FirstBlockInstance(pos); b; b = m_design->NextBlockInstance(pos))
            blocks.push_back(b);
        return blocks;
    }
    // Counts instead of finding the first match, since two parts of a design can end up with the
    // same name.
    int CountParts(const char* name) const {
        int count = 0;
        POSITION pos = nullptr;
        for (CPart* p = m_design->FirstPart(pos); p; p = m_design->NextPart(pos)) count += p->GetName() == name;
        return count;
    }
};

// The question mark stands for an unassigned number, and each stem counts by itself: R gets 5000
// and 5001 while U starts again at 5000. Three components are numbered, yet one message covers
// them all.
TEST_F(ScmTextHierarchy, UnallocatedNamesAreNumberedFrom5000) {
    ComponentDraw dual("DUAL", {TwoPins(), TwoPins()});
    Lines records = PartAt("RES", "R?", 100, 100);
    Append(records, PartAt("RES", "R?", 200, 100));
    // The last two arguments are the sub-part, counted from 1, and the component's place in the
    // Library, counted from 0. Here they pick DUAL's first gate, and the next line its second.
    Append(records, PartAt("DUAL", "U?", 100, 300, 1, 1));
    Append(records, PartAt("DUAL", "U?", 200, 300, 2, 1));
    ASSERT_EQ(Read(File(Library({Resistor(), dual}), records)), MerrowbyComplete);
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R5000", "R5001", "U5000"}));
    EXPECT_EQ(MessagesOf(21659).size(), 1u);
    // The second sub-part filled the first component's unplaced gate.
    ASSERT_NE(Instance("U5000", 1), nullptr);
    EXPECT_TRUE(Instance("U5000", 1)->IsPlaced());
    EXPECT_EQ(Instance("U5000", 1)->GetPosition(), At(200, 300));
}

// The first R1 keeps its name. The second takes its new name from the same range as unnumbered
// parts, and the warning has to contain that new name.
TEST_F(ScmTextHierarchy, DesignatorUsedTwiceIsRenamed) {
    Lines records = PartAt("RES", "R1", 100, 100);
    Append(records, PartAt("RES", "R1", 200, 100));
    ASSERT_EQ(Read(File(Library({Resistor()}), records)), MerrowbyComplete);
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R1", "R5000"}));
    const auto warnings = MessagesOf(21660);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0]->text.Find("R5000"), -1);
}

TEST_F(ScmTextHierarchy, PartTypeTextsChooseTheComponentsPart) {
    // CHIP has three pins, RES two; BIG is an alias of RES (a part that is
    // no part type of the file).
    SubPart three = TwoPins();
    // The extra pin makes CHIP differ from RES in pin count, which is what keeps U1 from sharing
    // the part BIG.
    three.normal.push_back(PinLine({"3", "C", 0, 20}));
    ComponentDraw resistor = Resistor();
    resistor.aliases = {"BIG"};
    Lines records = PartAt("RES", "R1", 100, 100, 1, 0, "n.b.");
    Append(records, PartAt("RES", "R2", 200, 100, 1, 0, "10K"));
    Append(records, PartAt("RES", "R3", 300, 100, 1, 0, "CHIP"));
    Append(records, PartAt("CHIP", "U1", 400, 100, 1, 1, "BIG"));
    ASSERT_EQ(Read(File(Library({resistor, ComponentDraw("CHIP", {three})}), records)), MerrowbyComplete);
    // "n.b." keeps the library part.
    EXPECT_EQ(Component("R1")->GetPart()->GetName(), "RES");
    // A new name gives a copy of the part under it.
    EXPECT_EQ(Component("R2")->GetPart()->GetName(), "10K");
    // A part type of the file is stood in for and renamed back at the end.
    EXPECT_EQ(Component("R3")->GetPart()->GetName(), "CHIP");
    // One is the library's own three-pin CHIP, the other R3's renamed copy of RES. The pin count
    // of 2 on the next line shows that R3 still has the RES body.
    EXPECT_EQ(CountParts("CHIP"), 2);
    EXPECT_EQ(Component("R3")->GetPart()->GetBody()->GetGate(0)->Pins().size(), 2u);
    // A part of another pin count takes a name of its own.
    EXPECT_EQ(Component("U1")->GetPart()->GetName(), "BIG__1");
    ASSERT_EQ(MessagesOf(21688).size(), 1u);
    EXPECT_NE(MessagesOf(21688)[0]->text.Find("BIG__1"), -1);
}

TEST_F(ScmTextHierarchy, PartInstanceNeedsItsDesignatorAndPartTypeLines) {
    Lines missingDesignator = {PartAt("RES", "R1", 0, 0)[0], PartAt("RES", "R1", 0, 0)[2]};
    // A wire stands where the PartType line is due. The reader must fail there and not go on to
    // draw it, which the empty wire list confirms.
    Lines missingPartType = {PartAt("RES", "R1", 0, 0)[0], PartAt("RES", "R1", 0, 0)[1], WireLine(0, 0, 1, 0)};
    for (const Lines& records : {missingDesignator, missingPartType}) {
        EXPECT_NE(Read(File(Library({Resistor()}), records)), MerrowbyComplete);
        EXPECT_EQ(MessagesOf(21619).size(), 1u);
        EXPECT_TRUE(Items().Wires().empty());
    }
}

TEST_F(ScmTextHierarchy, MirroredTurnedPartAndFootprint) {
    // The orientation and the mirror flag are both 1 here, giving one quarter turn plus mirroring.
    Lines records = PartAt("RES", "R1", 100, 100, 1, 0, "", "0 1 1");
    // The part record ends in an empty quoted footprint. Searching from the end finds that pair
    // and leaves the quoted part type before it alone.
    records[0].replace(records[0].rfind("''"), 2, "'AXIAL0.3'");
    ASSERT_EQ(Read(File(Library({Resistor()}), records)), MerrowbyComplete);
    CSymbolInstance* instance = Instance("R1");
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsMirrored());
    // Turned first, then mirrored about the vertical axis: the quarter turn
    // becomes three.
    EXPECT_EQ(instance->GetRotation(), 3 * CAngle::kQuarterTurn);
    // The footprint of the instance wins over the library's AXIAL0.4 as the component's attribute,
    // and it is also added to the part's own list of footprints.
    const CAttribute* footprint = Component("R1")->FindAttribute(8);
    ASSERT_NE(footprint, nullptr);
    EXPECT_EQ(footprint->GetValue(), "AXIAL0.3");
    EXPECT_TRUE(Part("RES")->FindFootprint("AXIAL0.3"));
}

TEST_F(ScmTextHierarchy, TwoSheetHierarchyJoinsNetsThroughTheSheetEntries) {
    WriteAmp();
    ASSERT_EQ(Read(Top()), MerrowbyComplete);
    EXPECT_EQ(PageNames().size(), 2u);
    const std::vector<CBlockInstance*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->GetName(), "Block1");
    EXPECT_EQ(blocks[0]->GetBlock()->GetName(), "Amp");
    EXPECT_EQ(blocks[0]->GetPosition(), At(300, 500));
    // R2.2 reaches R1.1 through IN, and R1.2 reaches R3.1 through OUT. The outer pins R2.1 and
    // R3.2 have no wire and must not show up in a set.
    const std::set<PinSet> expected = {{"R2.2", "R1.1"}, {"R1.2", "R3.1"}};
    EXPECT_EQ(PinSets(), expected);
    // The ports inside the sheet are block ports.
    int blockPorts = 0;
    POSITION pos = nullptr;
    for (CSymbolInstance* i = m_design->FirstSymbolInstance(pos); i; i = m_design->NextSymbolInstance(pos))
        blockPorts += i->GetSymbol()->GetName().Left(6) == "Block ";
    EXPECT_EQ(blockPorts, 2);
}

// Block names have to be unique per file: the second Amp points at amp2.sch and becomes Amp2.
// Finding both R1 and R9 shows that each file was really read and neither symbol reused the
// other's sheet.
TEST_F(ScmTextHierarchy, SameSheetNameForAnotherFileGetsANameOfItsOwn) {
    WriteAmp();
    WriteTextSheet("amp2.sch", File(Library({Resistor()}), PartAt("RES", "R9", 0, 0)));
    Lines records = SheetSymbolAt(100, 500, "Amp", "amp.sch");
    Append(records, SheetSymbolAt(300, 500, "Amp", "amp2.sch"));
    ASSERT_EQ(Read(File({}, records)), MerrowbyComplete);
    std::vector<std::string> names;
    for (CBlockInstance* b : Blocks()) names.push_back(b->GetBlock()->GetName().str());
    EXPECT_EQ(names, (std::vector<std::string>{"Amp", "Amp2"}));
    EXPECT_NE(Component("R9"), nullptr);
    EXPECT_NE(Component("R1"), nullptr);
}

// The read still completes. The block stays in the design without a page of its own, so the one
// page is the top sheet, and the warning gives the full path looked for beside it.
TEST_F(ScmTextHierarchy, MissingSheetFileIsAWarning) {
    ASSERT_EQ(Read(File({}, SheetSymbolAt(100, 500, "Gone", "gone.sch"))), MerrowbyComplete);
    const auto warnings = MessagesOf(21632);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0]->text.Find((m_folder / "gone.sch").c_str()), -1);
    EXPECT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(PageNames().size(), 1u);
}

TEST_F(ScmTextHierarchy, SheetSymbolNamingItsOwnSheetIsNotReadAgain) {
    // Without a sheet name no page answers to the symbol: the loop is found
    // by the file.
    const Lines loop = File({}, SheetSymbolAt(100, 500, "", "loop.sch"));
    // Closes the loop: sheet.sch is the file Read writes for the top sheet. The top sheet and
    // loop.sch each give a page, and the second visit to sheet.sch gives a message instead of a
    // third one.
    WriteTextSheet("loop.sch", File({}, SheetSymbolAt(100, 500, "", "sheet.sch")));
    ASSERT_EQ(Read(loop), MerrowbyComplete);
    EXPECT_EQ(PageNames().size(), 2u);
    EXPECT_EQ(MessagesOf(21691).size(), 1u);
}

// The top sheet's library is read first, so RES is already known when amp.sch brings its own. The
// part is not duplicated in either case; what differs is whether its gate gains a second symbol.
TEST_F(ScmTextHierarchy, KnownPartTypeInASubSheetKeepsOnlyADifferentDrawing) {
    // The same drawing adds nothing.
    WriteAmp();
    ASSERT_EQ(Read(Top()), MerrowbyComplete);
    EXPECT_EQ(Symbol("RES_1_1_n"), nullptr);
    EXPECT_EQ(CountParts("RES"), 1);

    // Another drawing of the first sub-part is kept beside the known one
    // and draws the sub-sheet's instance.
    ComponentDraw other = Resistor();
    // One added line is enough to make the drawing different while the pins stay the same.
    other.subParts[0].normal.push_back("Line 0 0 0 10 0 0 0");
    WriteAmp(Library({other}));
    ASSERT_EQ(Read(Top()), MerrowbyComplete);
    ASSERT_NE(Symbol("RES_1_1_n"), nullptr);
    EXPECT_NE(Part("RES")->GetBody()->GetGate(0)->FindSymbol("RES_1_1_n"), nullptr);
    ASSERT_NE(Instance("R1"), nullptr);
    EXPECT_EQ(Instance("R1")->GetSymbol()->GetName(), "RES_1_1_n");
    // R2 on the top sheet keeps the first drawing, so both symbols live side by side in one gate.
    EXPECT_EQ(Instance("R2")->GetSymbol()->GetName(), "RES_1_n");
}

TEST_F(ScmTextHierarchy, TemplateFileReadsWithoutAPage) {
    // The mode has to be set on the reader before it starts reading, hence the hook and not a call
    // after Read.
    m_prepare = [](ScmTextReader& reader) { reader.SetTemplateMode(); };
    ASSERT_EQ(Read(Sheet({"Template", "x", "Rectangle 0 0 100 100 0 0 0 0 0", "EndTemplate"})), MerrowbyComplete);
    EXPECT_EQ(m_reader->GetPage(), nullptr);
    EXPECT_NE(m_design->FindDocSymbol("Template1"), nullptr);
}

TEST_F(ScmTextHierarchy, BothProtelFormatsOfOneSheetGiveTheSameComponentsAndNets) {
    Lines records = PartAt("RES", "R1", 100, 100);
    Append(records, PartAt("RES", "R2", 200, 100));
    Append(records, {WireLine(120, 100, 180, 100), NetLabelLine("MID", 150, 100), WireLine(220, 100, 260, 100),
                     PowerLine("VCC", 260, 100)});
    ASSERT_EQ(Read(File(Library({Resistor()}), records)), MerrowbyComplete);

    // The first argument of Pin and Designator is the zero-based place of their component in this
    // list: 0 for R1 and 4 for R2, after R1's component, two pins and designator. Inserting a
    // record before R2 shifts that number. The pins start at 90 and 110 and are 10 long, so they
    // end at 80 and 120 like the pads in the text version.
    const std::vector<std::string> v5Records = {
        Comp("RES", 100, 100), Pin(0, "1", 90, 100, 10, 26), Pin(0, "2", 110, 100),
        Designator(0, "R1"), Comp("RES", 200, 100), Pin(4, "1", 190, 100, 10, 26),
        Pin(4, "2", 210, 100), Designator(4, "R2"), Wire(120, 100, 180, 100),
        "|RECORD=25|LOCATION.X=150|LOCATION.Y=100|TEXT=MID", Wire(220, 100, 260, 100),
        "|RECORD=17|STYLE=0|LOCATION.X=260|LOCATION.Y=100|TEXT=VCC"};
    std::string text = kScmHeader + "\r\n";
    for (const std::string& r : v5Records) text += r + "\r\n";
    const std::filesystem::path path = m_folder / "record.sch";
    ScratchFolder::WriteFile(path, text);
    // Declared outside the block below so that it outlives the reader and can be examined once the
    // reader is gone.
    CScmDesign recordDesign;
    {
        CImportScmV5 recordReader;
        void* handle = nullptr;
        ASSERT_EQ(recordReader.OpenDesign(CString(path.string()), &recordDesign, 0, handle, nullptr),
                  MerrowbyComplete);
    }
    std::vector<std::string> recordNames;
    for (int i = 0; i < recordDesign.GetComponentCount(); ++i)
        recordNames.push_back(recordDesign.GetComponentAt(i)->GetName().str());
    EXPECT_EQ(ComponentNames(), recordNames);
    // Compares the pins grouped by net and not the net names, so the names MID and VCC are checked
    // separately below, on the text design.
    EXPECT_EQ(PinSets(), PinSetsOf(recordDesign));
    EXPECT_EQ(PinsOf(Net("MID")), (PinSet{"R1.2", "R2.1"}));
    EXPECT_EQ(PinsOf(Net("VCC")), (PinSet{"R2.2"}));
}

// Both files have the same content, so any difference in the result comes from the extension
// alone.
TEST_F(ScmTextHierarchy, EntryPointsTakeTextSheetsAndReadDotFilesAsTemplates) {
    const Lines frame = Sheet({"Template", "x", "Rectangle 0 0 100 100 0 0 0 0 0", "EndTemplate"});
    WriteTextSheet("frame.dot", frame);
    WriteTextSheet("frame.sch", frame);
    for (const char* name : {"frame.dot", "frame.sch"}) {
        const std::string path = m_folder / name;
        CTypedDocTemplate* docTemplate = nullptr;
        void* handle = nullptr;
        // This call has to come first: it fills the handle that OpenDesign is given below. The
        // value behind it is 3 for both names, so it does not tell a template from a sheet.
        ASSERT_TRUE(IsValidImportFile(CString(path), 0x8000, docTemplate, handle)) << name;
        EXPECT_EQ(*static_cast<int*>(handle), 3) << name;
        CScmDesign owned;
        CScmDocument document;
        document.SetDesign(&owned);
        EXPECT_EQ(OpenDesign(CString(path), &document, 0x8000, nullptr, handle), MerrowbyComplete) << name;
        CDesign* design = &owned;
        EXPECT_NE(design->FindDocSymbol("Template1"), nullptr) << name;
        // A template is read without a page; a sheet onto its first page.
        POSITION pos = nullptr;
        // Compares two truth values: the page must be missing for frame.dot and present for
        // frame.sch.
        EXPECT_EQ(design->FirstPage(pos) == nullptr, std::string(name) == "frame.dot") << name;
    }
}

} // namespace
