/*
 * Checks how an outline is cut into pieces where it meets rule check areas, and which areas each
 * piece is said to lie in. The setup call compares the outline with the design's areas and yields
 * a state and a list of change points; the walk then steps along the outline with that list, or
 * with none, and copies out each piece. Setup has to come first and use the same outline, which
 * must outlive the pieces because they point at its segments. Most tests use rectangles worked out
 * by hand, and the last one compares random layouts with areas found by a containment test.
 */
#include "designbasics/clearance/CDrcAreas.h"
#include "designbasics/tests/ClearanceFixtures.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CDesign.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace clearance_fixture;

namespace {

// A copy of what the walk reports at one step. The areas are copied too, but segment still points
// into the outline, which lets the tests tell by address when the walk moves on to another
// segment.
struct DrcPiece {
    CPoint start, end;
    bool valid, atCrossing, more;
    const CSegment* segment;
    std::vector<CDesignItem*> areas;
};

// Walks every piece of the outline.
std::vector<DrcPiece> WalkPieces(const CBoundaryShape& outline, const CSegAreaIntersectList* list) {
    std::vector<DrcPiece> pieces;
    tag_SUBSEG_CONTROL control;
    tag_SEG_INFO info;
    // FirstSubSegment fills control and info and NextSubSegment overwrites them on its way on, so
    // both live outside the loop and each piece is copied before the next step.
    for (bool going = CDrcAreas::FirstSubSegment(&outline, list, control, info); going;
         going = CDrcAreas::NextSubSegment(control, info)) {
        DrcPiece piece{info.start, info.end, info.valid != 0, info.atCrossing != 0, info.more != 0, control.segment, {}};
        // Without a current change point the piece keeps an empty list of areas.
        if (control.current) piece.areas = control.current->areas;
        pieces.push_back(piece);
    }
    return pieces;
}

// The box is read as left, bottom, right, top, the order in which the tests write it. The returned
// pointer serves to recognise the area in a piece's list.
CArea* AddRuleArea(CDesign& design, const CBox& box) {
    CArea* area = design.AddRuleCheckArea();
    area->Shape() = Rect(box.left, box.bottom, box.right, box.top);
    return area;
}

struct DrcSetup {
    int state;
    std::unique_ptr<CSegAreaIntersectList> list;
};

DrcSetup SetupAreas(CDesign& design, const CBoundaryShape& outline) {
    // The call hands the list out through this reference and the caller has to delete it, hence
    // the unique_ptr. Starting from null keeps the result valid when no list is made.
    CSegAreaIntersectList* list = nullptr;
    const int state = CDrcAreas::SetupShapeDrcAreaIntersections(&design, &outline, nullptr, nullptr, list);
    return {state, std::unique_ptr<CSegAreaIntersectList>(list)};
}

} // namespace

TEST(DrcAreaPieces, NoAreaReachesTheOutline) {
    CDesign design;
    AddRuleArea(design, CBox(5000, 5000, 6000, 6000));
    const CBoundaryShape outline = Rect(0, 0, 100, 100);
    const DrcSetup s = SetupAreas(design, outline);
    EXPECT_EQ(s.state, CDrcAreas::kNoArea);
    EXPECT_EQ(s.list, nullptr);
    // With no list the walk still visits the outline, one whole piece for each of the four sides.
    const std::vector<DrcPiece> pieces = WalkPieces(outline, nullptr);
    ASSERT_EQ(pieces.size(), 4u);
    for (const DrcPiece& p : pieces) {
        EXPECT_TRUE(p.valid);
        EXPECT_FALSE(p.atCrossing);
        EXPECT_EQ(p.start, p.segment->Start());
        EXPECT_EQ(p.end, p.segment->End());
    }
}

TEST(DrcAreaPieces, AnOutlineWhollyInsideOneArea) {
    CDesign design;
    CArea* area = AddRuleArea(design, CBox(-100, -100, 200, 200));
    const CBoundaryShape outline = Rect(0, 0, 100, 100);
    const DrcSetup s = SetupAreas(design, outline);
    EXPECT_EQ(s.state, CDrcAreas::kInsideArea);
    ASSERT_NE(s.list, nullptr);
    ASSERT_EQ(s.list->GetCount(), 1);
    const tag_SEG_AREA_INTERSECT* start = s.list->GetHead();
    EXPECT_EQ(start->point, CPoint(0, 0));
    // Segments are numbered from 1. This entry stands for the start of the outline and not for a
    // crossing, so its crossing is 0.
    EXPECT_EQ(start->segmentNumber, 1);
    EXPECT_EQ(start->crossing, 0);
    // The areas of a change point hold until the next one, so the single entry at the start serves
    // all four sides.
    for (const DrcPiece& p : WalkPieces(outline, s.list.get()))
        EXPECT_EQ(p.areas, std::vector<CDesignItem*>{area});
}

TEST(DrcAreaPieces, CrossingsSplitSegments) {
    CDesign design;
    CArea* area = AddRuleArea(design, CBox(50, -100, 300, 300));
    const CBoundaryShape outline = Rect(0, 0, 100, 100);
    const DrcSetup s = SetupAreas(design, outline);
    EXPECT_EQ(s.state, CDrcAreas::kCrossed);
    const std::vector<DrcPiece> pieces = WalkPieces(outline, s.list.get());
    // Bottom edge: 0..50 outside, 50..100 inside; right edge inside; top
    // edge: 100..50 inside, 50..0 outside; left edge outside.
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_EQ(pieces[0].end, CPoint(50, 0));
    EXPECT_TRUE(pieces[0].areas.empty());
    EXPECT_FALSE(pieces[0].atCrossing);
    EXPECT_TRUE(pieces[0].more);
    EXPECT_EQ(pieces[1].start, CPoint(50, 0));
    EXPECT_TRUE(pieces[1].atCrossing);
    EXPECT_EQ(pieces[1].areas, std::vector<CDesignItem*>{area});
    EXPECT_EQ(pieces[2].areas, std::vector<CDesignItem*>{area});
    // The top edge is walked from x 100 down to 0, so its part inside the area comes first and
    // ends at x 50.
    EXPECT_EQ(pieces[3].end, CPoint(50, 100));
    EXPECT_TRUE(pieces[4].areas.empty());
    EXPECT_TRUE(pieces[5].areas.empty());
}

TEST(DrcAreaPieces, ChangePointsCloseTogether) {
    CDesign design;
    // Two areas whose edges cross the bottom edge 1 unit apart: one change
    // point.
    AddRuleArea(design, CBox(50, -100, 300, 300));
    AddRuleArea(design, CBox(51, -100, 300, 300));
    const CBoundaryShape outline = Rect(0, 0, 100, 100);
    const DrcSetup s = SetupAreas(design, outline);
    int onBottom = 0;
    for (POSITION pos = s.list->GetHeadPosition(); pos;) {
        const tag_SEG_AREA_INTERSECT* r = s.list->GetNext(pos);
        // The filter leaves out entries that mark a start, with crossing 0, and those on the top
        // edge, segment 3, which the same two areas cross as well.
        if (r->segmentNumber == 1 && r->crossing) ++onBottom;
    }
    EXPECT_EQ(onBottom, 1);
}

TEST(DrcAreaPieces, ShortPiecesAndCutouts) {
    CDesign design;
    // The area's edge crosses the bottom edge 8 units before its end: the
    // piece of 8 is judged at its end (inside), the first at its middle.
    CArea* area = AddRuleArea(design, CBox(92, -100, 300, 300));
    CBoundaryShape outline = Rect(0, 0, 100, 100);
    outline.AddCutout(RectShape(20, 20, 40, 40));
    const DrcSetup s = SetupAreas(design, outline);
    const std::vector<DrcPiece> pieces = WalkPieces(outline, s.list.get());
    EXPECT_EQ(pieces[1].start, CPoint(92, 0));
    EXPECT_EQ(pieces[1].areas, std::vector<CDesignItem*>{area});
    // The cut-out comes after the outline, its segments numbered on.
    const CSegment* last = pieces.back().segment;
    POSITION pos = nullptr;
    const CShape* cutout = outline.FirstCutout(pos);
    // Comparing addresses shows that the walk ends on the cut-out's own last segment within the
    // outline, not on an equal one elsewhere.
    EXPECT_EQ(last, &cutout->GetSegment(cutout->LastPosn()));
    int highest = 0;
    // The outline's sides take the numbers 1 to 4, so the cut-out begins at 5. It lies between x
    // 20 and 40, clear of the area that starts at 92, so its segments 6 to 8 get no change point.
    for (POSITION p = s.list->GetHeadPosition(); p;) highest = std::max(highest, s.list->GetNext(p)->segmentNumber);
    EXPECT_EQ(highest, 5) << "a change point at the cut-out's start, segment 5";
}

TEST(DrcAreaPieces, AZeroLengthLastPieceIsNotValid) {
    CDesign design;
    // The area's corner touches the bottom edge 1 unit from its end.
    AddRuleArea(design, CBox(99, -100, 300, 300));
    const CBoundaryShape outline = Rect(0, 0, 100, 100);
    const DrcSetup s = SetupAreas(design, outline);
    const std::vector<DrcPiece> pieces = WalkPieces(outline, s.list.get());
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].start, CPoint(99, 0));
    EXPECT_EQ(pieces[1].end, CPoint(100, 0));
    // The piece from 99 to 100 is still reported with its ends, only with valid cleared, so a user
    // of the walk has to look at valid before judging a piece.
    EXPECT_FALSE(pieces[1].valid);
}

TEST(DrcAreaPieces, TheListKeptInASlot) {
    CDesign design;
    AddRuleArea(design, CBox(50, -100, 300, 300));
    CBoundaryShape outline = Rect(0, 0, 100, 100);
    int slot = -1;
    // The slot goes in as -1 and comes back allocated. The list is then found by outline and slot
    // together, and it lives until the slot is freed.
    EXPECT_EQ(CDrcAreas::SetupShapeDrcAreaIntersectionsWs(&design, &outline, nullptr, nullptr, slot),
              CDrcAreas::kCrossed);
    ASSERT_NE(slot, -1);
    EXPECT_NE(CDrcAreas::GetSegAreaIntersectList(&outline, slot), nullptr);
    EXPECT_EQ(CDrcAreas::GetSegAreaIntersectList(&outline, -1), nullptr);
    CWorkspace::Free(slot); // frees the list (the sanitizer run checks)
}

TEST(DrcAreaPieces, ItemsInAnArea) {
    CDesign design;
    CArea* area = AddRuleArea(design, CBox(0, 0, 1000, 1000));
    CCommonShape inside = Copper(100, 100, 200, 200), across = Copper(900, 100, 1100, 200),
                 outside = Copper(1100, 100, 1200, 200);
    EXPECT_TRUE(CDrcAreas::IsItemInDRCArea(&inside, area, nullptr, -1, -1));
    // This item runs from x 900 to 1100 over the area's edge at 1000: lying partly inside is
    // enough.
    EXPECT_TRUE(CDrcAreas::IsItemInDRCArea(&across, area, nullptr, -1, -1));
    EXPECT_FALSE(CDrcAreas::IsItemInDRCArea(&outside, area, nullptr, -1, -1));
}

TEST(DrcAreaPieces, PiecesCoverEachSegmentAndCarryTheAreasAtTheirMiddle) {
    const unsigned seed = 3701;
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coord(-200, 1200), size(50, 600), count(1, 6);
    for (int round = 0; round < 60; ++round) {
        CDesign design;
        std::vector<CArea*> areas;
        // The number of areas is drawn once, in the initialiser, and then counted down.
        for (int i = count(random); i > 0; --i) {
            const int x = coord(random), y = coord(random);
            areas.push_back(AddRuleArea(design, CBox(x, y, x + size(random), y + size(random))));
        }
        CBoundaryShape outline{CShape::Circle(CPoint(500, 500), 300)};
        if (round % 2) outline = Rect(100, 150, 900, 850);
        // The cut-out lies within both outlines and has straight sides, so the rounds with a
        // circle also have line pieces whose areas can be compared.
        outline.AddCutout(RectShape(400, 400, 600, 450));
        const DrcSetup s = SetupAreas(design, outline);
        const std::vector<DrcPiece> pieces = WalkPieces(outline, s.list.get());
        // These two carry the check for gaps: a segment's first piece starts at its start, each
        // further piece starts where the one before ended, and the last ends at the segment's end.
        const CSegment* segment = nullptr;
        CPoint reached;
        for (const DrcPiece& p : pieces) {
            if (p.segment != segment) {
                if (segment) { EXPECT_EQ(reached, segment->End()) << "round " << round; }
                segment = p.segment;
                EXPECT_EQ(p.start, segment->Start()) << "round " << round;
            } else {
                EXPECT_EQ(p.start, reached) << "round " << round;
            }
            reached = p.end;
            // Such pieces have already counted for the check on gaps; only the comparison of areas
            // leaves them out.
            if (!p.valid || p.segment->IsArc()) continue;
            // The areas that hold the middle of a line piece, unless it lies
            // on an area's edge.
            const CLargePoint middle((p.start.x + p.end.x) / 2.0, (p.start.y + p.end.y) / 2.0);
            // Short pieces are judged at their end and not at their middle, like the piece of 8
            // units in ShortPiecesAndCutouts, so the expectation below would not fit them.
            if (std::abs(p.start.x - p.end.x) + std::abs(p.start.y - p.end.y) <= 10) continue;
            std::vector<CDesignItem*> expected;
            bool onEdge = false;
            for (CArea* a : areas) {
                CLargePoint q;
                POSITION at = nullptr;
                // Change points near each other are merged and coordinates are whole units, so
                // within 3 units of an edge either answer may be right. The qualified call uses
                // CShape's own NearPoint, not an override of it.
                if (a->Shape().CShape::NearPoint(middle, q, at) < 3) onEdge = true;
                // The vectors are compared element by element, so a piece has to list its areas in
                // the order in which they were added to the design.
                if (a->Shape().Contains(middle, true)) expected.push_back(a);
            }
            if (!onEdge) { EXPECT_EQ(p.areas, expected) << "round " << round << " piece at " << p.start.x << "," << p.start.y; }
        }
        // The loop checks a segment's end only when the next segment begins, so the last one is
        // checked here.
        if (segment) { EXPECT_EQ(reached, segment->End()); }
    }
}
