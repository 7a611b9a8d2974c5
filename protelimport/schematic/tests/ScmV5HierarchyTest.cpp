// The record schematic reader's sheet symbols: blocks and their instances,
// sub-sheets read onto pages of their own, and the check of block terminals
// against the ports inside their sheets.
#include "protelimport/schematic/tests/ScmV5Fixture.h"

#include "platform/ambridge/HierNets.h"
#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/DesignAttributeIds.h"

namespace {

using PinSet = std::set<std::string>;

class ScmV5Hierarchy : public ScmV5Read {
protected:
    static std::string SheetSymbol(int x, int y, int xs, int ys, const std::string& more = "") {
        return "|RECORD=15|LOCATION.X=" + std::to_string(x) + "|LOCATION.Y=" + std::to_string(y) +
               "|XSIZE=" + std::to_string(xs) + "|YSIZE=" + std::to_string(ys) + "|ISSOLID=T" + more;
    }
    static std::string Entry(const std::string& name, int side, int distance, const std::string& more = "") {
        return "|RECORD=16|NAME=" + name + "|SIDE=" + std::to_string(side) +
               "|DISTANCEFROMTOP=" + std::to_string(distance) + more;
    }
    static std::string SheetName(const std::string& name) {
        return "|RECORD=32|LOCATION.X=0|LOCATION.Y=0|TEXT=" + name;
    }
    static std::string SheetFile(const std::string& file) { return "|RECORD=33|TEXT=" + file; }
    static std::string Port(const std::string& name, int x, int y) {
        return "|RECORD=18|NAME=" + name + "|STYLE=0|IOTYPE=1|WIDTH=30|LOCATION.X=" + std::to_string(x) +
               "|LOCATION.Y=" + std::to_string(y);
    }
    // A resistor named name at (x, y): pin 1 ends 20 units left of it, pin
    // 2 20 units right.
    static std::vector<std::string> Resistor(int index, const std::string& name, int x, int y) {
        return {Comp("RES", x, y), Pin(index, "1", x - 10, y, 10, 26), Pin(index, "2", x + 10, y, 10, 24),
                Designator(index, name)};
    }
    // The sheet "amp.sch": R1 between the ports IN (left) and OUT (right).
    void WriteAmp(const std::string& file = "amp.sch") {
        std::vector<std::string> records = Resistor(0, "R1", 110, 100);
        for (const std::string& r : {Port("IN", 30, 100), Wire(60, 100, 90, 100), Wire(130, 100, 190, 100),
                                     Port("OUT", 160, 100)})
            records.push_back(r);
        WriteSheet(file, records);
    }
    // The top sheet: R2, a sheet symbol of amp.sch at (300, 500) with IN on
    // its left and OUT on its right edge, and R3.
    std::vector<std::string> Top(const std::string& file = "amp.sch", const std::string& name = "Amp") {
        std::vector<std::string> records = Resistor(0, "R2", 230, 480);
        for (const std::string& r : Resistor(4, "R3", 450, 480)) records.push_back(r);
        for (const std::string& r :
             {Wire(250, 480, 300, 480), Wire(380, 480, 430, 480), SheetSymbol(300, 500, 80, 60), Entry("IN", 0, 2),
              Entry("OUT", 1, 2), SheetName(name), SheetFile(file)})
            records.push_back(r);
        return records;
    }
    std::vector<CBlockInstance*> Blocks() const {
        std::vector<CBlockInstance*> blocks;
        POSITION pos = nullptr;
        for (CBlockInstance* b = m_design->FirstBlockInstance(pos); b; b = m_design->NextBlockInstance(pos))
            blocks.push_back(b);
        return blocks;
    }
};

TEST_F(ScmV5Hierarchy, SheetSymbolDrawsItsBoxAndEntries) {
    ASSERT_EQ(Read({SheetSymbol(100, 500, 80, 60, "|COLOR=255|AREACOLOR=16777215"),
                    Entry("IN", 1, 2, "|DISTANCEFROMTOP_FRAC1=5"), SheetName("Amp"), SheetFile("")}),
              MerrowbyComplete);
    const std::vector<CBlockInstance*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u);
    CBlockInstance* block = blocks[0];
    EXPECT_EQ(block->GetName(), "Block1");
    ASSERT_NE(block->GetBlock(), nullptr);
    EXPECT_EQ(block->GetBlock()->GetName(), "Amp");
    ASSERT_NE(block->GetSymbol(), nullptr);
    EXPECT_EQ(block->GetSymbol()->GetName(), "Amp");
    EXPECT_EQ(block->GetSymbol()->GetSymbolType(), 2);
    EXPECT_EQ(block->GetPosition(), CPoint(100 * kScmUnit, 500 * kScmUnit));
    // The box, placed with the instance: (100, 500) to (180, 440).
    const std::vector<CDesignShape*> shapes = Shapes(block->GetSymbol());
    ASSERT_EQ(shapes.size(), 2u);
    CBox box = shapes[0]->Box();
    EXPECT_EQ(box.left + block->GetPosition().x, 100 * kScmUnit);
    EXPECT_EQ(box.right + block->GetPosition().x, 180 * kScmUnit);
    EXPECT_EQ(box.bottom + block->GetPosition().y, 440 * kScmUnit);
    EXPECT_EQ(box.top + block->GetPosition().y, 500 * kScmUnit);
    EXPECT_TRUE(shapes[0]->filled);
    EXPECT_EQ(shapes[0]->colour, 255u);
    // The entry on the right edge, 25 units below the top; its name 20
    // units inside the box, aligned right.
    const std::vector<CPad*> pads = block->Pads();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0]->GetPosition(), CPoint(180 * kScmUnit, 475 * kScmUnit));
    EXPECT_EQ(pads[0]->GetPinName(), "IN");
    const CPad* symbolPad = block->GetSymbol()->Pads().front();
    const CScmText* name = Items().FindItemText(symbolPad, 6);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "IN");
    EXPECT_EQ(name->position, CPoint(60 * kScmUnit, -25 * kScmUnit));
    EXPECT_EQ(name->alignment, 1);
    EXPECT_EQ(block->GetBlock()->Ports(), (std::vector<CString>{"IN"}));
    // No file name and no page of that name.
    ASSERT_EQ(MessagesOf(21670).size(), 1u);
    EXPECT_EQ(MessagesOf(21670)[0]->text, "No Filename defined for Sheet 'Amp'");
}

TEST_F(ScmV5Hierarchy, EntriesOnEachSide) {
    struct Case {
        int side;
        CPoint pad;  // file units on the page
        CPoint text; // file units about the box's top-left corner
        int angle;
    };
    const Case cases[] = {
        {0, {100, 470}, {20, -30}, 0},
        {1, {180, 470}, {60, -30}, 0},
        {2, {130, 500}, {30, -20}, CAngle::kQuarterTurn},
        {3, {130, 440}, {30, -40}, CAngle::kQuarterTurn},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read({SheetSymbol(100, 500, 80, 60), Entry("E", c.side, 3), SheetName("S"), SheetFile("")}),
                  MerrowbyComplete);
        CBlockInstance* block = Blocks().at(0);
        EXPECT_EQ(block->Pads().at(0)->GetPosition(), CPoint(c.pad.x * kScmUnit, c.pad.y * kScmUnit)) << c.side;
        const CScmText* text = Items().FindItemText(block->GetSymbol()->Pads().front(), 6);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->position, CPoint(c.text.x * kScmUnit, c.text.y * kScmUnit)) << c.side;
        EXPECT_EQ(text->angle, c.angle) << c.side;
        // The entry's outline stays within the box.
        const CBox outline = Shapes(block->GetSymbol()).at(1)->Box();
        EXPECT_GE(outline.left, 0) << c.side;
        EXPECT_LE(outline.right, 80 * kScmUnit) << c.side;
        EXPECT_LE(outline.top, 0) << c.side;
        EXPECT_GE(outline.bottom, -60 * kScmUnit) << c.side;
    }
}

TEST_F(ScmV5Hierarchy, SubSheetIsReadOntoAPageOfItsOwnAndJoinsTheNets) {
    WriteAmp();
    ASSERT_EQ(Read(Top()), MerrowbyComplete);
    for (const ImportMessage& m : Messages()) EXPECT_EQ(m.id, 21667u) << m.text.str(); // no font table
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"", "Amp"}));
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R2", "R3", "R1"}));
    EXPECT_EQ(PinsOf(Net("IN")), (PinSet{"R1.1", "R2.2"}));
    EXPECT_EQ(PinsOf(Net("OUT")), (PinSet{"R1.2", "R3.1"}));
    // Each terminal is tied to the port of its name inside.
    for (CPad* terminal : Blocks().at(0)->Pads()) {
        ASSERT_NE(terminal->GetHierConnectedPad(), nullptr);
        EXPECT_EQ(terminal->GetHierConnectedPad()->FindAttribute(DesignAttributeId::kPortName)->GetValue(),
                  terminal->GetPinName());
    }
}

TEST_F(ScmV5Hierarchy, TwoSymbolsOfOneFileMakeTwoInstancesAndOnePage) {
    WriteAmp();
    std::vector<std::string> records = Top();
    for (const std::string& r : {SheetSymbol(300, 300, 80, 60), Entry("IN", 0, 2), SheetName("Amp"), SheetFile("amp.sch")})
        records.push_back(r);
    ASSERT_EQ(Read(records), MerrowbyComplete);
    ASSERT_EQ(Blocks().size(), 2u);
    EXPECT_EQ(Blocks()[1]->GetName(), "Block2");
    EXPECT_EQ(Blocks()[0]->GetBlock()->GetName(), Blocks()[1]->GetBlock()->GetName());
    EXPECT_EQ(PageNames().size(), 2u);
    EXPECT_EQ(m_reader->GetSharedState()->blockUses.at("Amp"), 2);
    EXPECT_EQ(ComponentNames().size(), 3u);
}

TEST_F(ScmV5Hierarchy, SheetFileIsLookedForBesideTheParent) {
    WriteAmp("amp.sch");
    // A folder of the file's own and another case: only the name counts.
    ASSERT_EQ(Read(Top("..\\Elsewhere\\AMP.SCH")), MerrowbyComplete);
    EXPECT_TRUE(MessagesOf(21632).empty());
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"", "Amp"}));
    EXPECT_EQ(PinsOf(Net("IN")), (PinSet{"R1.1", "R2.2"}));
}

TEST_F(ScmV5Hierarchy, MissingSheetFileIsAWarning) {
    ASSERT_EQ(Read(Top("gone.sch")), MerrowbyComplete);
    const auto warnings = MessagesOf(21632);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->text, "Schematic sheet file " + (m_folder / "gone.sch") + " does not exist");
    EXPECT_EQ(PageNames().size(), 1u);
    EXPECT_EQ(Blocks().size(), 1u);
}

TEST_F(ScmV5Hierarchy, SheetsThatNameEachOtherEnd) {
    // amp.sch holds a symbol of the top sheet's file: the page exists, so
    // nothing is read twice.
    std::vector<std::string> amp = {SheetSymbol(300, 500, 80, 60), Entry("IN", 0, 2), SheetName("Amp"),
                                    SheetFile("amp.sch")};
    WriteSheet("amp.sch", amp);
    ASSERT_EQ(Read(Top()), MerrowbyComplete);
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"", "Amp"}));
}

TEST_F(ScmV5Hierarchy, TerminalAndPortOnDifferentNamedNetsAreJoined) {
    WriteAmp();
    std::vector<std::string> records = Top();
    records.push_back("|RECORD=25|LOCATION.X=260|LOCATION.Y=480|TEXT=A");
    ASSERT_EQ(Read(records), MerrowbyComplete);
    const auto warnings = MessagesOf(21683);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->text,
              "Block Terminal and Block Port on different nets \"A\" and \"IN\" - Terminal IN on Block1 (Amp)");
    EXPECT_EQ(PinsOf(Net("A")), (PinSet{"R1.1", "R2.2"}));
    EXPECT_EQ(Net("IN"), nullptr);
}

TEST_F(ScmV5Hierarchy, TerminalOnABusWithThePortOnANetLosesTheBus) {
    WriteAmp();
    std::vector<std::string> records = Top();
    // A bus that ends on the IN terminal instead of the wire.
    records.erase(records.begin() + 8);
    records.push_back("|RECORD=26|LOCATIONCOUNT=2|X1=260|Y1=480|X2=300|Y2=480");
    ASSERT_EQ(Read(records), MerrowbyComplete);
    CPad* terminal = Blocks().at(0)->Pads().at(0);
    std::vector<CBus*> buses = Items().BusesOn(m_reader->GetPage());
    ASSERT_EQ(buses.size(), 1u);
    const auto warnings = MessagesOf(21682);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->text, "Block Terminal on a Bus, Block Port on Net IN - terminal IN on Block1 (Amp)");
    EXPECT_NE(buses[0]->startNode, terminal);
    EXPECT_NE(buses[0]->endNode, terminal);
}

// The check's other cases, set up on a read design by taking nodes off
// their nets and tying buses by hand.
TEST_F(ScmV5Hierarchy, CheckRepairsEachDisagreement) {
    WriteAmp();
    ASSERT_EQ(Read(Top()), MerrowbyComplete);
    CBlockInstance* block = Blocks().at(0);
    CPad* in = block->Pads().at(0);
    CPad* inPort = in->GetHierConnectedPad();
    CPad* out = block->Pads().at(1);
    CPad* outPort = out->GetHierConnectedPad();
    ASSERT_NE(inPort, nullptr);
    ASSERT_NE(outPort, nullptr);
    CNet* inNet = inPort->GetNet();
    CNet* outNet = outPort->GetNet();

    // 21685: the terminal on no net joins the port's.
    RemoveNodeFromNet(m_design.get(), in);
    // 21684: the port on no net joins the terminal's.
    RemoveNodeFromNet(m_design.get(), outPort);
    m_reader->CheckBlockConnectivity();
    ASSERT_EQ(MessagesOf(21685).size(), 1u);
    EXPECT_EQ(MessagesOf(21685)[0]->text, "Block Terminal IN not on Net - on Block1 (Amp)");
    ASSERT_EQ(MessagesOf(21684).size(), 1u);
    EXPECT_EQ(MessagesOf(21684)[0]->text, "Block Port OUT not on Net - on Block1 (Amp)");
    EXPECT_EQ(in->GetNet(), inNet);
    EXPECT_EQ(outPort->GetNet(), outNet);

    // 21681: a terminal on a net whose port ends a bus leaves its net.
    CBus* inside = Items().AddBus(CShape(), nullptr, m_design->FindPage("Amp"));
    inside->startNode = inPort;
    // 21686: two buses that differ carry each other's names.
    CBus* outsideBus = Items().AddBus(CShape(), nullptr, m_reader->GetPage());
    CBus* insideBus = Items().AddBus(CShape(), nullptr, m_design->FindPage("Amp"));
    outsideBus->AddNetName("D0", -1);
    insideBus->AddNetName("D1", -1);
    outsideBus->startNode = out;
    insideBus->startNode = outPort;
    RemoveNodeFromNet(m_design.get(), out);
    RemoveNodeFromNet(m_design.get(), outPort);
    m_reader->CheckBlockConnectivity();
    ASSERT_EQ(MessagesOf(21681).size(), 1u);
    EXPECT_EQ(MessagesOf(21681)[0]->text,
              "Block Terminal on Net " + inNet->GetName().str() + ", Block Port on a Bus - terminal IN on Block1 (Amp)");
    EXPECT_EQ(in->GetNet(), nullptr);
    ASSERT_EQ(MessagesOf(21686).size(), 1u);
    EXPECT_EQ(MessagesOf(21686)[0]->text, "Block Terminal and Block Port on different busses - Terminal OUT on Block1");
    EXPECT_TRUE(outsideBus->FindNetName("D1"));
    EXPECT_TRUE(insideBus->FindNetName("D0"));
}

} // namespace
