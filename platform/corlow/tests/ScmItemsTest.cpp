// The schematic items of a design: merging nets, deleting junctions, the
// texts of items, bus ranges of net names.

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignNameRange.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/ScmItems.h"

#include <gtest/gtest.h>

namespace {

TEST(ScmItems, MergingANetMovesItsNodesAndWires) {
    CScmDesign design;
    CScmItems& items = design.ScmItems();
    CPage* page = design.NewPage();
    CNet* a = design.NewNet("A", true);
    CNet* b = design.NewNet("", false);
    CJunction* ja = items.AddJunction(a, CPoint(0, 0), nullptr, page);
    CJunction* jb = items.AddJunction(b, CPoint(10, 0), nullptr, page);
    CTrack* wire = items.AddWire(b, ja, jb, CPoint(0, 0), CPoint(10, 0), nullptr, page);
    // The call on a takes everything out of b: the junction, the wire and both node lists must
    // agree afterwards, or an item would name one net while another still lists it. The order of
    // a's nodes is checked too: its own first, then those of b.
    a->MergeNet(b);
    EXPECT_EQ(jb->GetNet(), a);
    EXPECT_EQ(wire->net, a);
    EXPECT_EQ(wire->GetNet(), a);
    EXPECT_EQ(a->Nodes(), (std::vector<CNode*>{ja, jb}));
    EXPECT_EQ(a->Items(CNet::kTrack).size(), 1u);
    EXPECT_TRUE(b->Nodes().empty());
    EXPECT_TRUE(b->Items(CNet::kTrack).empty());
    // Merging a net into itself must leave its two nodes as they are, neither emptied nor doubled.
    a->MergeNet(a);
    EXPECT_EQ(a->Nodes().size(), 2u);
}

TEST(ScmItems, DeletedJunctionsLeaveNoEndsOrTextsBehind) {
    CScmDesign design;
    CScmItems& items = design.ScmItems();
    CPage* page = design.NewPage();
    CNet* net = design.NewNet("", false);
    CJunction* first = items.AddJunction(net, CPoint(0, 0), nullptr, page);
    CJunction* second = items.AddJunction(net, CPoint(10, 0), nullptr, page);
    CJunction* third = items.AddJunction(net, CPoint(20, 0), nullptr, page);
    CTrack* wire = items.AddWire(net, first, second, CPoint(0, 0), CPoint(10, 0), nullptr, page);
    // The owner and the number, here second and 3, together are the key that FindItemText looks
    // up.
    CScmText* text = items.AddItemText(second, 3, CPoint(10, 0), nullptr, 0);
    text->text = "N";
    EXPECT_EQ(items.FindItemText(second, 3), text);
    items.DeleteJunction(second);
    // Deleting a junction does not delete the wire that ended there; the wire's end becomes null,
    // so code that follows a wire must expect that.
    EXPECT_EQ(wire->end, nullptr);
    EXPECT_EQ(net->Nodes(), (std::vector<CNode*>{first, third}));
    EXPECT_TRUE(items.Texts().empty());
    ASSERT_EQ(items.Junctions().size(), 2u);
    EXPECT_EQ(items.Junctions()[1].get(), third);
    // A new junction comes after those left.
    CJunction* fourth = items.AddJunction(net, CPoint(30, 0), nullptr, page);
    // With third and fourth left, the order shows that deletion closes the gap. Filling it with
    // the last element would give fourth, third.
    items.DeleteJunction(first);
    ASSERT_EQ(items.Junctions().size(), 2u);
    EXPECT_EQ(items.Junctions()[0].get(), third);
    EXPECT_EQ(items.Junctions()[1].get(), fourth);
}

TEST(ScmItems, TextsFollowTheirOwners) {
    CScmDesign design;
    CScmItems& items = design.ScmItems();
    CPage* page = design.NewPage();
    CJunction* a = items.AddJunction(nullptr, CPoint(0, 0), nullptr, page);
    CJunction* b = items.AddJunction(nullptr, CPoint(5, 0), nullptr, page);
    CScmText* one = items.AddItemText(a, 3, CPoint(), nullptr, 0);
    CScmText* two = items.AddItemText(a, 47, CPoint(), nullptr, 0);
    // All texts of a go over in one call and keep their order; SetTextOwner below moves a single
    // one and leaves the other with b.
    items.MoveItemTexts(a, b);
    EXPECT_TRUE(items.ItemTexts(a).empty());
    EXPECT_EQ(items.ItemTexts(b), (std::vector<CScmText*>{one, two}));
    items.SetTextOwner(two, a);
    EXPECT_EQ(items.FindItemText(a, 47), two);
    EXPECT_EQ(items.FindItemText(b, 47), nullptr);
    EXPECT_TRUE(items.DeleteItemText(a, 47));
    // The second call finds nothing left under that key and reports it by returning false.
    EXPECT_FALSE(items.DeleteItemText(a, 47));
}

TEST(ScmItems, StylesAreMadeOnceAndPinTypesBelongToTheDesign) {
    CScmDesign design;
    CScmItems& items = design.ScmItems();
    // Styles are compared by pointer here, so the same width and pattern must give the same
    // object, and another pattern a different one.
    const CLineStyle* solid = items.FindLineStyle(100, 0);
    EXPECT_EQ(items.FindLineStyle(100, 0), solid);
    EXPECT_NE(items.FindLineStyle(100, 3), solid);
    EXPECT_EQ(items.FindLineStyle(100, 3)->GetPattern(), 3);
    EXPECT_EQ(items.FindTrackStyle(7), items.FindTrackStyle(7));
    EXPECT_EQ(items.FindFont("Arial"), items.FindFont("ARIAL"));
    const int hiZ = items.AddPinTypeName("HiZ", 0, 0);
    EXPECT_EQ(hiZ, CScmItems::kFirstNamedPinType);
    // Names of pin types match without regard to case: hiz gets the number HiZ already has, and a
    // name not yet added gives -1.
    EXPECT_EQ(items.AddPinTypeName("hiz", 0, 0), hiZ);
    EXPECT_EQ(items.FindPinTypeName("Other"), -1);
}

TEST(NetNameRanges, BusRangesAndOtherTexts) {
    CScmDesign design;
    // A range may count down, as 2-0 does, or hold one number, as 5-5 does. R1-R3 shows the form
    // without brackets. A text that is no range, such as D[0-x], comes back whole as a single
    // name.
    const struct {
        const char* text;
        std::vector<CString> names;
    } cases[] = {
        {"D[0-3]", {"D0", "D1", "D2", "D3"}},
        {"A.B[2-0]", {"A.B2", "A.B1", "A.B0"}},
        {"D[5-5]", {"D5"}},
        {"R1-R3", {"R1", "R2", "R3"}},
        {"D[0-x]", {"D[0-x]"}},
    };
    for (const auto& c : cases) {
        CNetNameRange range(&design);
        range.SetString(c.text);
        EXPECT_EQ(range.GetNames(), c.names) << c.text;
    }
}

} // namespace
