/*
 * Exercises the helpers that add, find, merge and remove the pads of a star point, a symbol
 * instance on which several nets can meet. StarPointBoard supplies a design with one such instance
 * and its own styled pad; each test adds further pads, puts them on nets, calls a helper and looks
 * at the pads that remain. Pads are listed with the own one first and the added ones after it in
 * order of adding, and several expectations rely on that order.
 */
#include "designbasics/designhelpers/StarPoints.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPad.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A board with a star-point symbol of one pad and an instance of it at
// (1000, 2000) on the top layer, its own pad styled and 200 units square.
class StarPointBoard {
public:
    // Creating the instance does not give it a pad for the symbol's pad, so the own pad is added
    // by hand right after and becomes the first in its list.
    StarPointBoard() {
        top = design.NewLayer("Top");
        symbol = design.NewSymbol("STAR", SymbolType::kStarPoint);
        symbol->AddPad(&style, CPoint(0, 0), top);
        starPoint = design.NewSymbolInstance(symbol);
        own = starPoint->AddPad(&style, CPoint(1000, 2000), top);
        // The shape is in board coordinates, around the pad's position (1000, 2000), and exists on
        // the top layer only. The point searches below depend on both.
        own->SetShape(top, CBoundaryShape(CShape(CBox(900, 1900, 1100, 2100))));
    }

    // An added pad on the net.
    CPad* PadOn(CNet* net) {
        // A null net leaves the new pad on no net, as AddStarPointPad made it.
        CPad* pad = AddStarPointPad(starPoint);
        if (net) net->AddNode(pad);
        return pad;
    }
    std::vector<CPad*> Pads() const {
        std::vector<CPad*> pads;
        POSITION pos = nullptr;
        for (CPad* p = starPoint->FirstPad(pos); p; p = starPoint->NextPad(pos)) pads.push_back(p);
        return pads;
    }

    CPcbDesign design;
    CPadStyle style{"ROUND"};
    CLayer* top;
    CSymbol* symbol;
    CSymbolInstance* starPoint;
    CPad* own;
};

TEST(StarPoints, AProperStarPointHasASymbolWithOnePad) {
    StarPointBoard board;
    // One lookup starts from a pad and the other is given the instance here; further down the
    // second one takes a pad as well.
    EXPECT_EQ(GetStarPoint(board.own), board.starPoint);
    EXPECT_EQ(GetStarPointSymbol(board.starPoint), board.starPoint);

    // The second pad goes to the symbol, not to the instance, so it is the symbol's pad count that
    // the strict lookup judges. GetStarPoint now refuses, while GetStarPointSymbol and the net
    // test still accept the instance.
    board.symbol->AddPad(&board.style, CPoint(10, 0), board.top);
    CNet* gnd = board.design.NewNet("GND");
    gnd->AddNode(board.own);
    EXPECT_EQ(GetStarPoint(board.own), nullptr);
    EXPECT_EQ(GetStarPointSymbol(board.own), board.starPoint);
    EXPECT_TRUE(IsStarPointOnThisNet(board.own, gnd));

    CSymbolInstance* ordinary = board.design.NewSymbolInstance(board.design.NewSymbol("0805"));
    EXPECT_EQ(GetStarPointSymbol(ordinary), nullptr);
    EXPECT_EQ(GetStarPointSymbol(nullptr), nullptr);
}

TEST(StarPoints, AddingAndFindingPads) {
    StarPointBoard board;
    CNet* gnd = board.design.NewNet("GND");
    CNet* agnd = board.design.NewNet("AGND");
    CPad* added = AddStarPointPad(board.starPoint);
    ASSERT_NE(added, nullptr);
    // An added pad takes over the own pad's place and layer but no style. The missing style sets
    // it apart from the symbol's own pad.
    EXPECT_EQ(added->GetStyle(), nullptr);
    EXPECT_EQ(added->GetPosition(), CPoint(1000, 2000));
    EXPECT_EQ(added->GetLayer(), board.top);
    EXPECT_EQ(added->GetNet(), nullptr);

    gnd->AddNode(added);
    EXPECT_EQ(FindStarPointPad(board.starPoint, gnd, false), added);
    // A null net asks for a pad on no net. The own pad qualifies, as nothing has put it on one.
    EXPECT_EQ(FindStarPointPad(board.starPoint, nullptr, false), board.own) << "the first pad on no net";
    EXPECT_EQ(FindStarPointPad(board.starPoint, agnd, false), nullptr);
    // With true a missing pad is created. The free own pad is not reused for it: the count below
    // rises from two to three.
    CPad* made = FindStarPointPad(board.starPoint, agnd, true);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, added);
    EXPECT_EQ(board.Pads().size(), 3u);
    EXPECT_TRUE(IsStartPointOnNet(board.starPoint));
    EXPECT_TRUE(ArePadsOnSameStarPoint(added, made));
    EXPECT_FALSE(ArePadsOnSameStarPoint(added, nullptr));
}

TEST(StarPoints, FindingThePadAtAPointAmongItems) {
    StarPointBoard board;
    CNet* gnd = board.design.NewNet("GND");
    CPad* pad = board.PadOn(gnd);
    CPad* loose = board.PadOn(nullptr);
    CNode other;
    CTypedSortedList<void*> items;
    // The cast to CDesignItem comes before the conversion to void*, since the address of that base
    // may differ from the address of the whole object and void* keeps no type to correct it. The
    // plain node is there to be passed over.
    items.Add(static_cast<CDesignItem*>(&other));
    items.Add(static_cast<CDesignItem*>(loose));
    items.Add(static_cast<CDesignItem*>(pad));
    // The loose pad's star point has a pad on the net too: it comes first.
    EXPECT_EQ(FindStarPointPad(&items, gnd, board.top, CPoint(1050, 2050)), loose);
    // The own pad's square spans 900 to 1100 by 1900 to 2100, so (1050, 2050) lies within it and x
    // = 1500 is far to the right.
    EXPECT_EQ(FindStarPointPad(&items, gnd, board.top, CPoint(1500, 2050)), nullptr) << "outside the shape";
    CLayer* bottom = board.design.NewLayer("Bottom");
    EXPECT_EQ(FindStarPointPad(&items, gnd, bottom, CPoint(1050, 2050)), nullptr) << "no shape there";
    EXPECT_EQ(FindStarPointPad(&items, board.design.NewNet("VCC"), board.top, CPoint(1050, 2050)), nullptr);
}

TEST(StarPoints, ConnectedByAConnectionOrByANet) {
    StarPointBoard board;
    EXPECT_FALSE(IsStarPointConnected(board.starPoint, true));
    CNet* gnd = board.design.NewNet("GND");
    CPad* pad = board.PadOn(gnd);
    // With true a pad on a net is enough. With false only a connection at a pad counts, and an
    // unrouted one ending there will do.
    EXPECT_TRUE(IsStarPointConnected(board.starPoint, true));
    EXPECT_FALSE(IsStarPointConnected(board.starPoint, false));
    CNode far;
    gnd->AddNode(&far);
    gnd->AddConnection(ConnectionKind::kUnrouted, &far, pad);
    EXPECT_TRUE(IsStarPointConnected(board.starPoint, false));
}

TEST(StarPoints, NetNamesAsARange) {
    StarPointBoard board;
    // Starts at -1 so that a count of 0 written by the call can be told from one left untouched.
    int count = -1;
    EXPECT_EQ(GetStarPointNetNames(&board.design, board.starPoint, -1, &count).str(), "");
    EXPECT_EQ(count, 0);
    board.own->SetStyle(&board.style);
    board.design.NewNet("VCC")->AddNode(board.own);
    board.PadOn(board.design.NewNet("GND"));
    board.PadOn(board.design.NewNet("AGND"));
    board.PadOn(board.design.NewNet("N3"));
    board.PadOn(board.design.NewNet("N1"));
    board.PadOn(board.design.NewNet("N2"));
    // The nets are added out of order, N3 before N1 and N2, yet the names come sorted and the run
    // N1 to N3 is joined. The count is that of the nets, 6, not of the 4 pieces of text.
    EXPECT_EQ(GetStarPointNetNames(&board.design, board.starPoint, -1, &count).str(), "AGND,GND,N1-N3,VCC");
    EXPECT_EQ(count, 6);
    // The limit is inclusive: the text has 18 characters, so 18 lets it through and 17 replaces it
    // by the general wording. A limit of -1 means none, and the count pointer may be null.
    EXPECT_EQ(GetStarPointNetNames(&board.design, board.starPoint, 18, nullptr).str(), "AGND,GND,N1-N3,VCC");
    EXPECT_EQ(GetStarPointNetNames(&board.design, board.starPoint, 17, nullptr).str(), "Multiple Nets");
}

TEST(StarPoints, RepairKeepsWhatANetOrTheSymbolNeeds) {
    StarPointBoard board;
    CPad* loose = board.PadOn(nullptr);
    CPad* alone = board.PadOn(board.design.NewNet("N$1", false));
    CPad* named = board.PadOn(board.design.NewNet("SENSE", true));
    CNet* shared = board.design.NewNet("N$2", false);
    CPad* withOthers = board.PadOn(shared);
    CNode other;
    shared->AddNode(&other);
    CNet* routed = board.design.NewNet("N$3", false);
    CPad* withTrack = board.PadOn(routed);
    CDesignItem track;
    routed->AddItem(CNet::kTrack, &track);
    (void)loose;
    (void)alone;

    // Pads on no net, or alone on an unnamed net without tracks, go. A net's given name, another
    // node on it or a track each suffices to keep a pad, and the own pad stays although it is on
    // no net.
    RepairStarPoint(board.own);
    EXPECT_EQ(board.Pads(), (std::vector<CPad*>{board.own, named, withOthers, withTrack}));
}

TEST(StarPoints, RepairAtAConnectionsStartMergesTheOtherPadsOfItsNet) {
    StarPointBoard board;
    CNet* gnd = board.design.NewNet("GND");
    CNet* vcc = board.design.NewNet("VCC");
    CPad* start = board.PadOn(gnd);
    CPad* second = board.PadOn(gnd);
    CPad* third = board.PadOn(gnd);
    CPad* otherNet = board.PadOn(vcc);
    CNode a, b;
    gnd->AddNode(&a);
    gnd->AddNode(&b);
    CConnection* first = gnd->AddConnection(ConnectionKind::kUnrouted, start, &a);
    CConnection* toSecond = gnd->AddConnection(ConnectionKind::kRouted, second, &b);
    // Here the pad to be merged is at the end of the connection, while above it is at the start,
    // so both ends must be redirected to the pad that survives.
    CConnection* toThird = gnd->AddConnection(ConnectionKind::kRouted, &b, third);

    RepairStarPointAtStart(first);
    // Only the second and third pads, on the same net as the start pad, are merged away; the pad
    // on VCC is left alone.
    EXPECT_EQ(board.Pads(), (std::vector<CPad*>{board.own, start, otherNet}));
    EXPECT_EQ(toSecond->GetStartNode(), start);
    EXPECT_EQ(toThird->GetEndNode(), start);
    EXPECT_EQ(start->GetNet(), gnd);
}

TEST(StarPoints, RepairingANetLeavesOnePadPerStarPointWithAllConnections) {
    for (int pads : {2, 3}) {
        SCOPED_TRACE(pads);
        StarPointBoard board;
        CNet* gnd = board.design.NewNet("GND");
        std::vector<CConnection*> connections;
        std::vector<std::unique_ptr<CNode>> ends;
        for (int i = 0; i < pads; ++i) {
            CPad* pad = board.PadOn(gnd);
            // Nodes are held through pointers because net and connections refer to them by
            // address, which must not change as the vector grows.
            ends.push_back(std::make_unique<CNode>());
            gnd->AddNode(ends.back().get());
            connections.push_back(gnd->AddConnection(ConnectionKind::kRouted, pad, ends.back().get()));
        }
        RepairNetsStarPoints(gnd);
        const std::vector<CPad*> left = board.Pads();
        ASSERT_EQ(left.size(), 2u) << "the symbol's own pad and one on the net";
        // Every connection started at a pad of its own; after the repair all share the one left,
        // at index 1 behind the symbol's own pad.
        for (CConnection* c : connections) EXPECT_EQ(c->GetStartNode(), left[1]);
        EXPECT_EQ(left[1]->GetNet(), gnd);
    }
}

} // namespace
