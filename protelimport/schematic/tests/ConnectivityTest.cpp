// The connectivity of a schematic page: wires, junctions, bus entries,
// buses, labels, pins, ports and power objects becoming nets. Each fixture
// is a tiny page drawn in the comment above it (file units, 10 mil).

#include "ScmSheetFixture.h"

namespace {

using Connectivity = ScmSheet;

int TrackCount(const CNet* net) {
    return net ? static_cast<int>(net->Items(CNet::kTrack).size()) : 0;
}

// A---B   C---D   then B---C:  "A" and "B" are both the user's names; the
// net of the first match ("A") takes the other.
TEST_F(Connectivity, AWireJoinsTwoUserNamedNetsIntoTheFirst) {
    Wire(0, 0, 10, 0)->net->SetName("A", true);
    Wire(20, 0, 30, 0)->net->SetName("B", true);
    CTrack* joining = Wire(10, 0, 20, 0);
    ASSERT_EQ(LiveNets().size(), 1u);
    EXPECT_EQ(LiveNets()[0]->GetName(), "A");
    EXPECT_EQ(joining->net, LiveNets()[0]);
    EXPECT_EQ(TrackCount(LiveNets()[0]), 3);
    // The ends are the junctions the first wires made.
    EXPECT_EQ(JunctionCount(), 4);
}

// Two unnamed nets join into the one found first; a user-named second net
// survives an unnamed first.
TEST_F(Connectivity, UnnamedNetsJoinIntoTheFirstFoundAndTheUsersNameWins) {
    CTrack* first = Wire(0, 0, 10, 0);
    Wire(20, 0, 30, 0);
    Wire(10, 0, 20, 0);
    ASSERT_EQ(LiveNets().size(), 1u);
    EXPECT_EQ(LiveNets()[0], first->net);

    CTrack* unnamed = Wire(0, 50, 10, 50);
    CTrack* named = Wire(20, 50, 30, 50);
    named->net->SetName("SIG", true);
    Wire(10, 50, 20, 50);
    EXPECT_EQ(unnamed->net, named->net);
    EXPECT_EQ(unnamed->net->GetName(), "SIG");
}

// A wire between two points where nothing lies: one unnamed net, two
// junctions.
TEST_F(Connectivity, AWireInTheEmptyMakesANetWithTwoJunctions) {
    CTrack* wire = Wire(0, 0, 10, 0);
    ASSERT_EQ(LiveNets().size(), 1u);
    EXPECT_FALSE(wire->net->IsUserDefinedName());
    EXPECT_EQ(wire->net->GetName(), "");
    EXPECT_EQ(JunctionCount(), 2);
    ASSERT_TRUE(wire->start && wire->end);
    EXPECT_EQ(wire->start->GetPosition(), P(0, 0));
    EXPECT_EQ(wire->start->GetNet(), wire->net);
    EXPECT_EQ(PageOfItem(wire->end), m_page);
}

// A wire that ends on a pin takes the pin as its end instead of a junction.
TEST_F(Connectivity, AWireEndingOnAPinTakesThePin) {
    CSymbolInstance* r1 = Part("R1", {P(0, 0), P(10, 0)});
    CTrack* wire = Wire(10, 0, 30, 0);
    EXPECT_EQ(wire->start, r1->Pads()[1]);
    EXPECT_EQ(r1->Pads()[1]->GetNet(), wire->net);
    EXPECT_EQ(JunctionCount(), 1);
}

// ====  bus along y = 0 from x = 0 to 100; an entry from (50, 0) to
//   |   (50, 10); a wire starting d database units above (50, 10).
TEST_F(Connectivity, BusEntriesSnapToWireEndsCloserThan200) {
    for (int d : {199, 200}) {
        SCOPED_TRACE(d);
        SetUp();
        CShape line;
        line.Start(P(0, 0));
        line.LineTo(P(100, 0));
        CBus* bus = Items().AddBus(line, nullptr, m_page);
        CTrack* wire = m_reader->AddWire(P(50, 10) + CPoint(0, d), P(50, 30), nullptr);
        m_reader->AddBusEntry(P(50, 0), P(50, 10));
        m_reader->ConnectBusEntries();
        ASSERT_EQ(Items().BusTerminals().size(), 1u);
        const CBusTerminal* terminal = Items().BusTerminals()[0].get();
        EXPECT_EQ(terminal->bus, bus);
        if (d == 199) {
            EXPECT_EQ(m_reader->CountBusEntries(), 0);
            EXPECT_EQ(wire->start, terminal);
            EXPECT_EQ(terminal->GetNet(), wire->net);
            EXPECT_EQ(terminal->first, P(50, 0));
            EXPECT_EQ(terminal->second, P(50, 10) + CPoint(0, 199));
        } else {
            EXPECT_EQ(m_reader->CountBusEntries(), 1);
            EXPECT_NE(terminal->GetNet(), wire->net);
            ASSERT_TRUE(terminal->GetNet());
            // A second attempt reuses the entry's terminal, and a wire drawn
            // since then completes it.
            m_reader->ConnectBusEntries();
            EXPECT_EQ(Items().BusTerminals().size(), 1u);
            CTrack* late = Wire(50, 10, 70, 10);
            m_reader->ConnectBusEntries();
            EXPECT_EQ(m_reader->CountBusEntries(), 0);
            EXPECT_EQ(Items().BusTerminals().size(), 1u);
            EXPECT_EQ(terminal->GetNet(), late->net);
        }
    }
}

// A bus entry given with its bus end first is turned round.
TEST_F(Connectivity, BusEntryEndsAreOrderedFarEndFirst) {
    CShape line;
    line.Start(P(0, 0));
    line.LineTo(P(100, 0));
    Items().AddBus(line, nullptr, m_page);
    CTrack* wire = Wire(50, 10, 50, 30);
    m_reader->AddBusEntry(P(50, 10), P(50, 0));
    m_reader->ConnectBusEntries();
    EXPECT_EQ(m_reader->CountBusEntries(), 0);
    EXPECT_EQ(Items().BusTerminals()[0]->GetNet(), wire->net);
}

// ==== ====   two buses whose ends are 2 units apart become one; a third 3
// units away stays apart.
TEST_F(Connectivity, TouchingBusesJoin) {
    auto bus = [&](CPoint a, CPoint b, const char* range) {
        CShape line;
        line.Start(a);
        line.LineTo(b);
        CBus* made = Items().AddBus(line, nullptr, m_page);
        m_reader->AddBusNetNames(made, range);
        return made;
    };
    bus(P(0, 0), P(10, 0), "D[0..1]");
    bus(P(10, 0) + CPoint(2, 0), P(20, 0), "D[1..2]");
    bus(P(20, 0) + CPoint(3, 0), P(30, 0), "A[0..1]");
    m_reader->JoinBuses();
    const auto buses = Items().BusesOn(m_page);
    ASSERT_EQ(buses.size(), 2u);
    EXPECT_EQ(buses[0]->shape.StartPoint(), P(0, 0));
    EXPECT_EQ(buses[0]->NetNames(), (std::vector<CString>{"D0", "D1", "D2"}));
}

// A net with nodes on one page keeps its name; on two pages it is named
// from the stem, made free.
TEST_F(Connectivity, ANetOverTwoPagesIsNamedNet1OrTheNextFreeName) {
    CTrack* wire = Wire(0, 0, 10, 0);
    CNet* net = wire->net;
    m_reader->NameMultiPageNet(net);
    EXPECT_EQ(net->GetName(), "");
    CPage* second = m_design->NewPage();
    net->AddNode(Items().AddJunction(nullptr, P(0, 0), nullptr, second));
    m_reader->NameMultiPageNet(net);
    EXPECT_EQ(net->GetName(), "NET1");
    EXPECT_TRUE(net->IsUserDefinedName());

    CNet* other = m_design->NewNet("", false);
    other->AddNode(Items().AddJunction(nullptr, P(5, 5), nullptr, m_page));
    other->AddNode(Items().AddJunction(nullptr, P(5, 5), nullptr, second));
    m_reader->NameMultiPageNet(other);
    EXPECT_EQ(other->GetName(), "NET2");
}

// --- VCC ---        a label "GND" over a wire of the user's net "VCC"
//     GND            stays a free text; "VCC" attaches; a label over an
//                    unnamed net's wire names it.
TEST_F(Connectivity, LabelsAttachOnlyToNetsOfTheirName) {
    CTrack* vcc = Wire(0, 0, 40, 0);
    vcc->net->SetName("VCC", true);
    CScmText* gnd = Label(P(25, 0), "GND");
    Label(P(30, 0), "VCC");
    CTrack* plain = Wire(0, 50, 40, 50);
    Label(P(10, 50), "DATA");
    m_reader->AttachNetLabels();
    EXPECT_EQ(gnd->page, m_page);
    EXPECT_EQ(gnd->owner, nullptr);
    EXPECT_EQ(Net("GND"), nullptr);
    // The attached labels became value texts of the nearer wire ends.
    bool vccAttached = false;
    for (const auto& text : Items().Texts())
        if (text->text == "VCC") {
            vccAttached = text->owner == vcc->end && text->kind == 3;
        }
    EXPECT_TRUE(vccAttached);
    int freeTexts = 0;
    for (const auto& text : Items().Texts()) freeTexts += text->owner == nullptr;
    EXPECT_EQ(freeTexts, 1); // "GND"; the "VCC" label itself went
    EXPECT_EQ(plain->net->GetName(), "DATA");
    EXPECT_TRUE(plain->net->IsUserDefinedName());
    EXPECT_NE(Items().FindItemText(plain->start, 3), nullptr);
}

// An unconnected pin exactly at the label's position takes the label before
// the wire under it.
TEST_F(Connectivity, AnUnconnectedPinAtTheLabelTakesItFirst) {
    Wire(0, 0, 40, 0);
    CSymbolInstance* u1 = Part("U1", {P(20, 0) + CPoint(0, 3 * U)});
    Label(P(20, 0) + CPoint(0, 3 * U), "CLK");
    m_reader->AttachNetLabels();
    ASSERT_TRUE(Net("CLK"));
    EXPECT_EQ(FirstPad(u1)->GetNet(), Net("CLK"));
    ASSERT_TRUE(Items().FindItemText(FirstPad(u1), 3));
    EXPECT_EQ(Items().FindItemText(FirstPad(u1), 3)->text, "CLK");
    // A second label of the name joins the existing net.
    CSymbolInstance* u2 = Part("U2", {P(60, 60)});
    Label(P(60, 60), "CLK");
    m_reader->AttachNetLabels();
    EXPECT_EQ(FirstPad(u2)->GetNet(), Net("CLK"));
}

// A-----o-----B   a pin lying inside a wire splits it in two at the pin.
TEST_F(Connectivity, APinInsideAWireSplitsIt) {
    CTrack* wire = Wire(0, 0, 20, 0);
    CNet* net = wire->net;
    CConnectPoint* farEnd = wire->end;
    CSymbolInstance* r1 = Part("R1", {P(10, 0)});
    CPad* pin = FirstPad(r1);
    m_reader->ConnectPins();
    EXPECT_EQ(pin->GetNet(), net);
    ASSERT_EQ(TrackCount(net), 2);
    auto* second = dynamic_cast<CTrack*>(net->Items(CNet::kTrack)[1]);
    EXPECT_EQ(wire->end, pin);
    EXPECT_EQ(wire->shape.StartPoint(), P(0, 0));
    EXPECT_EQ(wire->shape.GetSegment(wire->shape.LastPosn()).End(), P(10, 0));
    EXPECT_EQ(second->start, pin);
    EXPECT_EQ(second->end, farEnd);
    EXPECT_EQ(second->shape.StartPoint(), P(10, 0));
    EXPECT_EQ(second->shape.GetSegment(second->shape.LastPosn()).End(), P(20, 0));
    // Offered again, nothing changes.
    m_reader->ConnectPins();
    EXPECT_EQ(TrackCount(net), 2);
}

// Pins that touch are wired together; a power object on a pin brings its
// net.
TEST_F(Connectivity, TouchingPinsAndPowerObjectsConnectPins) {
    CSymbolInstance* r1 = Part("R1", {P(0, 0)});
    CSymbolInstance* r2 = Part("R2", {P(0, 0)});
    CSymbolInstance* r3 = Part("R3", {P(50, 0)});
    Power(P(50, 0), "VCC");
    m_reader->ConnectPins();
    EXPECT_TRUE(FirstPad(r1)->GetNet());
    EXPECT_EQ(FirstPad(r1)->GetNet(), FirstPad(r2)->GetNet());
    EXPECT_EQ(FirstPad(r3)->GetNet(), Net("VCC"));
    EXPECT_EQ(TrackCount(Net("VCC")), 1);
}

// A power object at a wire end takes the wire into its net.
TEST_F(Connectivity, PowerObjectsAtWireEndsJoinTheirNets) {
    CTrack* wire = Wire(0, 0, 20, 0);
    CSymbolInstance* gnd = Power(P(20, 0), "GND");
    m_reader->ConnectPowerObjects();
    // The junction at the wire's end is a node of the page there: the power
    // object's net takes its net and a wire to it.
    EXPECT_EQ(wire->net, Net("GND"));
    EXPECT_EQ(TrackCount(Net("GND")), 2);
    auto* joining = dynamic_cast<CTrack*>(Net("GND")->Items(CNet::kTrack)[1]);
    EXPECT_EQ(joining->start, FirstPad(gnd));
    EXPECT_EQ(joining->end, wire->end);

    // Without a node there, the wire takes the power object's pad as its end.
    CTrack* bare = Items().AddWire(m_design->NewNet("", false), nullptr, nullptr, P(0, 50), P(20, 50), nullptr, m_page);
    CSymbolInstance* vcc = Power(P(20, 50), "VCC");
    m_reader->ConnectPowerObjects();
    EXPECT_EQ(bare->net, Net("VCC"));
    EXPECT_EQ(bare->end, FirstPad(vcc));
}

//  o=====[PortHoriz]       a port whose wire meets only its far end: it is
//                          turned round once, and a second port of the
//                          same symbol reuses the copy.
TEST_F(Connectivity, APortWiredAtItsFarEndIsReplacedOnce) {
    CSymbolInstance* port = Port(P(60, 0));
    const CString name = port->GetSymbol()->GetName();
    CNet* named = m_design->NewNet("OUT", true);
    named->AddNode(FirstPad(port));
    CTrack* wire = Wire(0, 0, 20, 0); // ends at the port's far end (60 - 40)
    CSymbolInstance* other = Port(P(60, 40));
    m_design->NewNet("OUT2", true)->AddNode(FirstPad(other));
    Wire(0, 40, 20, 40);

    EXPECT_TRUE(m_reader->ReplaceUnconnectedPortSymbols(0));
    const auto instances = m_reader->PageOwnInstances();
    ASSERT_EQ(instances.size(), 2u);
    for (CSymbolInstance* replaced : instances) {
        EXPECT_EQ(replaced->GetSymbol()->GetName(), name + " V2");
        EXPECT_TRUE(m_reader->IsPortSymbol(replaced->GetSymbol()));
    }
    EXPECT_EQ(instances[0]->GetSymbol(), instances[1]->GetSymbol());
    CPad* pad = FirstPad(instances[0]);
    EXPECT_EQ(pad->GetPosition(), P(20, 0));
    EXPECT_EQ(pad->GetNet(), named);
    EXPECT_EQ(wire->net, named);
    EXPECT_TRUE(Items().FindItemText(pad, 3));
    // The finishing sequence's next steps wire the new pad; then nothing is
    // left to replace.
    m_reader->ConnectUnwiredPins();
    EXPECT_EQ(wire->end, pad);
    EXPECT_FALSE(m_reader->ReplaceUnconnectedPortSymbols(0));
    EXPECT_EQ(m_design->FindDocSymbol(name + " V2 V2"), nullptr);
}

// --A   B--   a lone wire of an unnamed net whose free end meets another
// net's wire end joins that net; the coincident junctions become one.
TEST_F(Connectivity, JoinLoneWires) {
    CNet* lone = m_design->NewNet("", false);
    CNet* main = m_design->NewNet("", false);
    CJunction* a = Items().AddJunction(lone, P(10, 0), m_reader->m_JunctionStyle, m_page);
    CJunction* b = Items().AddJunction(main, P(10, 0), m_reader->m_JunctionStyle, m_page);
    CTrack* first = Items().AddWire(lone, nullptr, a, P(0, 0), P(10, 0), nullptr, m_page);
    Items().AddWire(main, b, nullptr, P(10, 0), P(20, 0), nullptr, m_page);
    Items().AddWire(main, nullptr, nullptr, P(20, 0), P(20, 10), nullptr, m_page);
    m_reader->JoinLoneWires();
    EXPECT_EQ(first->net, main);
    EXPECT_TRUE(lone->Nodes().empty());
    EXPECT_EQ(JunctionCount(), 1);
    EXPECT_EQ(TrackCount(main), 3);
}

// A net whose pin has no wire though a wire of the net ends on it takes the
// pin as that end; a junction there goes.
TEST_F(Connectivity, UnwiredPinsTakeTheWireEndsOnThem) {
    CTrack* wire = Wire(0, 0, 20, 0);
    CSymbolInstance* r1 = Part("R1", {P(20, 0)});
    wire->net->AddNode(FirstPad(r1));
    ASSERT_TRUE(dynamic_cast<CJunction*>(wire->end));
    m_reader->ConnectUnwiredPins();
    EXPECT_EQ(wire->end, FirstPad(r1));
    EXPECT_EQ(JunctionCount(), 1);
}

// Junctions marked by the reader join the wires running through them.
TEST_F(Connectivity, MarkedJunctionsSplitTheWiresThroughThem) {
    CTrack* across = Wire(0, 0, 20, 0);
    CTrack* down = Wire(10, 10, 10, 30);
    CJunction* dot = Items().AddJunction(nullptr, P(10, 0), m_reader->m_JunctionStyle, m_page);
    m_reader->MarkJunction(dot);
    down->net->AddNode(dot);
    m_reader->ConnectJunctions();
    EXPECT_EQ(across->net, dot->GetNet());
    EXPECT_EQ(across->end, dot);
    EXPECT_EQ(TrackCount(across->net), 3);
}

// A label on a junction with one wire moves to the wire's other end.
TEST_F(Connectivity, NetNamesMoveOffWeakJunctions) {
    CTrack* wire = Wire(0, 0, 20, 0);
    CSymbolInstance* r1 = Part("R1", {P(20, 0)});
    wire->end = FirstPad(r1);
    CScmText* text = Items().AddItemText(wire->start, 3, P(0, 0), nullptr, 0);
    m_reader->MoveJunctionNetNames();
    EXPECT_EQ(text->owner, FirstPad(r1));
}

// A bus ending on a block port takes the port's name as its members.
TEST_F(Connectivity, BusEndsOnBlockPortsNameTheirMembers) {
    CSymbolInstance* port = Port(P(0, 0), 0, 0, 40, false);
    FirstPad(port)->SetAttribute("Port Name", DesignAttributeId::kPortName, "D[0..3]");
    CNet* before = m_design->NewNet("X", true);
    before->AddNode(FirstPad(port));
    CShape line;
    line.Start(P(0, 0));
    line.LineTo(P(50, 0));
    CBus* bus = Items().AddBus(line, nullptr, m_page);
    EXPECT_EQ(m_reader->ConnectBusEnds(bus), 1);
    EXPECT_EQ(bus->startNode, FirstPad(port));
    EXPECT_EQ(FirstPad(port)->GetNet(), nullptr);
    EXPECT_EQ(bus->NetNames(), (std::vector<CString>{"D0", "D1", "D2", "D3"}));
}

// Block instance pins join the nets that hold a block port of their name
// (attribute 47, any case), over pages.
TEST_F(Connectivity, BlockInstancePinsJoinByPortName) {
    CPage* inside = m_design->NewPage();
    CSymbolInstance* holder = m_design->AddSymbolInstance(m_design->NewSymbol("BP", 1), nullptr);
    CPad* blockPort = holder->AddPad(nullptr, P(0, 0), nullptr);
    Items().PlaceInstance(holder, CPoint(), 0, inside);
    blockPort->SetAttribute("Port Name", DesignAttributeId::kPortName, "clk");
    CNet* net = m_design->NewNet("", false);
    net->AddNode(blockPort);

    CBlockInstance* block = m_design->NewBlockInstance();
    block->SetPage(m_page);
    CPad* pin = block->AddPad(nullptr, P(5, 5), nullptr);
    pin->SetPinName("CLK");
    CPad* other = block->AddPad(nullptr, P(5, 10), nullptr);
    other->SetPinName("RESET");
    CNet* named = m_design->NewNet("RST", true);
    named->AddNode(other);
    CNet* resetInside = m_design->NewNet("", false);
    CPad* resetPort = holder->AddPad(nullptr, P(0, 10), nullptr);
    resetPort->SetAttribute("Port Name", DesignAttributeId::kPortName, "RESET");
    resetInside->AddNode(resetPort);

    m_reader->ConnectBlockInstancePins();
    EXPECT_EQ(pin->GetNet(), net);
    EXPECT_EQ(net->GetName(), "NET1");
    EXPECT_EQ(resetPort->GetNet(), named);
    EXPECT_EQ(named->GetName(), "RST");
}

// The finishing sequence on a small sheet: a resistor between a power
// object and a labelled wire.
//   VCC-o R1 o----- "OUT"
TEST_F(Connectivity, TheFinishingSequenceOnASmallSheet) {
    CSymbolInstance* r1 = Part("R1", {P(0, 0), P(10, 0)});
    Power(P(0, 0), "VCC");
    Wire(10, 0, 40, 0);
    Label(P(30, 0), "OUT");
    m_reader->AttachNetLabels();
    m_reader->FinishSheet();
    EXPECT_EQ(r1->Pads()[0]->GetNet(), Net("VCC"));
    EXPECT_EQ(r1->Pads()[1]->GetNet(), Net("OUT"));
    EXPECT_EQ(LiveNets().size(), 2u);
}

} // namespace

namespace {

// Joining the nets of two items when the first has none gives the second's
// net rather than failing.
TEST_F(Connectivity, MergingWithAnItemWithoutANet) {
    CTrack* wire = Wire(0, 0, 10, 0);
    CSymbolInstance* r1 = Part("R1", {P(50, 50)});
    EXPECT_EQ(m_reader->MergeItemNets(FirstPad(r1), wire, nullptr), wire->net);
    EXPECT_EQ(m_reader->MergeItemNets(wire, FirstPad(r1), nullptr), wire->net);
    CNet* prefer = m_design->NewNet("P", true);
    EXPECT_EQ(m_reader->MergeItemNets(wire, FirstPad(r1), prefer), prefer);
    EXPECT_EQ(wire->net, prefer);
}

// A pin at a wire end that another pin holds already is not split off as
// an empty piece.
TEST_F(Connectivity, APinAtAnEndHeldByAnotherPinLeavesTheWireWhole) {
    CSymbolInstance* r1 = Part("R1", {P(20, 0)});
    CTrack* wire = Wire(0, 0, 20, 0);
    ASSERT_EQ(wire->end, FirstPad(r1));
    CSymbolInstance* r2 = Part("R2", {P(20, 0)});
    EXPECT_EQ(m_reader->ConnectNodeToTrack(wire, FirstPad(r2), nullptr), nullptr);
    EXPECT_EQ(TrackCount(wire->net), 1);
    EXPECT_EQ(wire->end, FirstPad(r1));
}

} // namespace
