/*
 * Tests the nearest-point functions of CItemDistance, which return the distance between two items
 * and the points where they come closest. Simple segments and copper come first, then searches
 * over several layers, templates, areas, planes and chamfered track corners. Distances run from
 * edge to edge, so half the width of a segment is taken off, and items that touch or overlap give
 * 0. The layer, points and positions are passed by reference and overwritten, which is why a layer
 * search sets its layer again before each call.
 */
#include "designbasics/clearance/CItemDistance.h"
#include "designbasics/tests/ClearanceFixtures.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"

#include <gtest/gtest.h>

#include <memory>

using namespace clearance_fixture;

namespace {

// A board with three copper layers, a layer that stands for all three and
// two nets.
struct LayeredBoard {
    // Declared first because the members below are built from it in order.
    CDesign design;
    CPcbItems& items = design.PcbItems();
    CLayerClass* copper = items.AddLayerClass("Copper", CLayer::kElectricalType);
    CLayer* top = items.AddLayer("Top", copper, CLayer::kElectricalType, 0);
    CLayer* inner = items.AddLayer("Inner", copper, CLayer::kElectricalType, 2);
    CLayer* bottom = items.AddLayer("Bottom", copper, CLayer::kElectricalType, 1);
    CLayer all{"All", CLayer::kElectricalType};
    CNet* a = items.AddNet("A", true);
    CNet* b = items.AddNet("B", true);

    // Gives the layers distinct keys, so that a search can be narrowed to one of them, and makes
    // them members of the combined layer. They are added as top, inner, bottom, and the touching
    // case below expects inner to be met before bottom.
    LayeredBoard() {
        top->key = 1;
        inner->key = 2;
        bottom->key = 4;
        all.key = 3;
        for (CLayer* l : {top, inner, bottom}) all.AddMemberLayer(l);
    }

    // A pad whose style has an exception (so each layer is looked at), with
    // an outline of its own on each layer.
    CPad* ExceptionPad(const CPoint& at, std::initializer_list<std::pair<CLayer*, CBox>> shapes) {
        auto style = std::make_unique<CPadStyle>("S", CPadShapeValues{}, 0, false);
        style->SetGeometry(CPadShapeGeometry{kRectangle, 100, 100, 0, CAngle(), CPoint()});
        // One exception, on any layer, is enough for the search to treat the layers separately.
        style->AddException(inner, CPadShapeValues{});
        CPad* pad = items.AddNode<CPad>(nullptr, "1");
        pad->SetStyle(items.AddPadStyle(std::move(style)));
        pad->SetPosition(at);
        pad->PlaceShape();
        // Done after PlaceShape, so that these outlines hold on their layers and not the common
        // one of the style.
        for (const auto& [layer, box] : shapes) pad->SetShape(layer, Rect(box.left, box.bottom, box.right, box.top));
        return pad;
    }
};

// What a query returns. Index 0 belongs to the first item passed and index 1 to the second.
struct ItemQuery {
    long distance;
    CPoint points[2];
    POSITION positions[2] = {nullptr, nullptr};
};

} // namespace

// The centre lines are 50 apart and the widths 10 and 20, so 50 - 5 - 10 leaves 35. Plain segments
// have no list of pieces to point into, and both positions stay null.
TEST(ItemNearPoints, SegmentItemsEdgeToEdge) {
    CCommonSegment first(CSegment(CPoint(0, 0), CPoint(100, 0)), 10);
    CCommonSegment second(CSegment(CPoint(0, 50), CPoint(100, 50)), 20);
    CLayer* layer = nullptr;
    ItemQuery q{};
    q.distance = CItemDistance::NearPoints(&first, &second, layer, q.points, q.positions, -1, -1, true);
    EXPECT_EQ(q.distance, 35);
    EXPECT_EQ(q.positions[0], nullptr);
    EXPECT_EQ(q.positions[1], nullptr);
    CCommonSegment crossing(CSegment(CPoint(50, -20), CPoint(50, 60)), 4);
    // Crossing items give 0, not a negative overlap.
    EXPECT_EQ(CItemDistance::NearPoints(&first, &crossing, layer, q.points, q.positions, -1, -1, true), 0);
    CPoint near;
    // The point is 30 from the centre line, less half the width of 10, which gives 25. The
    // reported point lies on the centre line and not on the edge.
    EXPECT_EQ(CItemDistance::NearPoint(CPoint(50, 30), &first, nullptr, near, true), 25);
    EXPECT_EQ(near, CPoint(50, 0));
}

// The segment inside is 400 or more from the copper's outline, so measuring to the outline alone
// would miss the contact. The start of the segment has to be tested against the filled area,
// whichever item is passed first.
TEST(ItemNearPoints, ASegmentStartingOnFilledCopperTouchesIt) {
    CCommonShape copper = Copper(0, 0, 1000, 1000);
    CCommonSegment inside(CSegment(CPoint(500, 500), CPoint(600, 500)), 10);
    CCommonSegment beside(CSegment(CPoint(1100, 500), CPoint(1200, 500)), 10);
    CLayer* layer = nullptr;
    ItemQuery q{};
    EXPECT_EQ(CItemDistance::NearPoints(&inside, &copper, layer, q.points, q.positions, -1, -1, true), 0);
    EXPECT_EQ(q.points[0], CPoint(500, 500));
    EXPECT_EQ(CItemDistance::NearPoints(&copper, &inside, layer, q.points, q.positions, -1, -1, true), 0);
    // From x = 1000 to the segment's start at 1100, less half its width of 10, leaves 95.
    EXPECT_EQ(CItemDistance::NearPoints(&beside, &copper, layer, q.points, q.positions, -1, -1, true), 95);
    EXPECT_EQ(q.points[0], CPoint(1100, 500)) << "the first point lies on the first item";
    // With the items swapped the points swap too, so the one on the segment is now at index 1.
    EXPECT_EQ(CItemDistance::NearPoints(&copper, &beside, layer, q.points, q.positions, -1, -1, true), 95);
    EXPECT_EQ(q.points[1], CPoint(1100, 500));
    // The item against a run of the copper's segments.
    EXPECT_EQ(CItemDistance::NearPoints(&beside, &copper, layer, copper.FirstPosn(), 4, q.points, q.positions, true), 95);
}

TEST(ItemNearPoints, ALayerSearchReportsTheNearestLayer) {
    LayeredBoard board;
    // The right edges are at 50, 130 and 100 and the other item starts at 200, so the gaps are
    // 150, 70 and 100. Inner is nearest although it is neither the first nor the last layer
    // searched.
    CPad* pad = board.ExceptionPad(CPoint(0, 0), {{board.top, {-50, -50, 50, 50}},
                                                  {board.inner, {-50, -50, 130, 50}},
                                                  {board.bottom, {-50, -50, 100, 50}}});
    CCommonShape other = Copper(200, -50, 300, 50);
    // Passed in as the combined layer and changed to the member on which the result was found.
    CLayer* layer = &board.all;
    ItemQuery q{};
    q.distance = CItemDistance::NearPoints(pad, &other, layer, q.points, q.positions, -1, -1, true);
    EXPECT_EQ(q.distance, 70);
    EXPECT_EQ(layer, board.inner);

    // Touching on the first layer that touches: the search stops there.
    CPad* wide = board.ExceptionPad(CPoint(0, 0), {{board.top, {-50, -50, 50, 50}},
                                                   {board.inner, {-50, -50, 200, 50}},
                                                   {board.bottom, {-50, -50, 250, 50}}});
    // The call before left inner in this variable; without setting it again only that layer would
    // be searched.
    layer = &board.all;
    EXPECT_EQ(CItemDistance::NearPoints(wide, &other, layer, q.points, q.positions, -1, -1, true), 0);
    EXPECT_EQ(layer, board.inner);

    // With a key only the layers of that key are searched.
    layer = &board.all;
    // The gap of 70 on inner is passed over, and bottom gives 200 - 100 = 100.
    EXPECT_EQ(CItemDistance::NearPoints(pad, &other, layer, q.points, q.positions, 4, -1, true), 100);
    EXPECT_EQ(layer, board.bottom);
}

// Templates count as filled, so one within the other gives 0 in either order, though the outlines
// are 400 apart. They have no width to take off: from 1000 to 1100 is the full 100.
TEST(ItemNearPoints, Templates) {
    CTemplateShape outer{Rect(0, 0, 1000, 1000)}, inside{Rect(400, 400, 600, 600)}, apart{Rect(1100, 0, 1200, 100)};
    CLayer* layer = nullptr;
    ItemQuery q{};
    EXPECT_EQ(CItemDistance::NearPoints(&outer, &inside, layer, q.points, q.positions, -1, -1, true), 0)
        << "overlapping templates whose outlines do not cross";
    EXPECT_EQ(CItemDistance::NearPoints(&inside, &outer, layer, q.points, q.positions, -1, -1, true), 0);
    EXPECT_EQ(CItemDistance::NearPoints(&outer, &apart, layer, q.points, q.positions, -1, -1, true), 100);
}

// The gap from y = 10 to y = 30 is 20 as long as the area covers the items. Moved away from both
// of them, the area leaves nothing to measure and the result is -1.
TEST(ItemNearPoints, UsingAnArea) {
    CCommonShape lower = Copper(0, 0, 100, 10), upper = Copper(0, 30, 100, 40);
    CArea area;
    area.Shape() = Rect(-50, -50, 150, 60);
    CLayer* layer = nullptr;
    ItemQuery q{};
    EXPECT_EQ(CItemDistance::NearPointsUsingAreas(&lower, &upper, layer, q.points, q.positions, -1, 0, 25, &area, -1,
                                                  0, true),
              20);
    area.Shape() = Rect(500, 500, 600, 600);
    EXPECT_EQ(CItemDistance::NearPointsUsingAreas(&lower, &upper, layer, q.points, q.positions, -1, 0, 25, &area, -1,
                                                  0, true),
              -1);
}

namespace {

// The plane carries net A, which makes a template of net B foreign to it: a hole that the plane's
// copper keeps out of.
struct PlaneBoard : LayeredBoard {
    CLayer plane{"Plane", CLayer::kElectricalType};
    // Owns the templates; the plane is only given plain pointers to them.
    std::vector<std::unique_ptr<CTemplateShape>> templates;
    PlaneBoard() { plane.SetNet(a); }
    CTemplateShape* Template(CNet* net, const CBox& box) {
        templates.push_back(std::make_unique<CTemplateShape>(Rect(box.left, box.bottom, box.right, box.top)));
        templates.back()->SetNet(net);
        plane.AddTemplate(templates.back().get());
        return templates.back().get();
    }
};

} // namespace

// The result is how far a point is from the copper of the plane: 0 where the plane covers it,
// otherwise the way to the edge of whatever keeps the plane out.
TEST(ItemNearPoints, PlanePoints) {
    PlaneBoard board;
    board.Template(board.b, CBox(0, 0, 100, 100));
    board.Template(board.b, CBox(80, 0, 300, 50));
    // An empty list means that there are no areas to respect. The later call passes null together
    // with the design, and the areas are then taken from the design.
    const std::vector<CDesignItem*> noAreas;
    CPoint near;
    // Inside both foreign templates: to the nearest edge of their box
    // (0..300 x 0..100): the bottom edge, 20 away.
    EXPECT_EQ(CItemDistance::PlanePoint(&board.plane, CPoint(90, 20), near, &noAreas), 20);
    EXPECT_EQ(near, CPoint(90, 0));
    // Inside one: to its own edge.
    EXPECT_EQ(CItemDistance::PlanePoint(&board.plane, CPoint(30, 60), near, &noAreas), 30);
    // On the plane, clear of every template.
    EXPECT_EQ(CItemDistance::PlanePoint(&board.plane, CPoint(500, 500), near, &noAreas), 0);

    // A plane area of the design keeps the plane out too.
    CArea* keepOut = board.design.AddArea();
    keepOut->SetFlags(CArea::kPlaneArea);
    keepOut->Shape() = Rect(400, 400, 700, 700);
    // The bottom edge of the area at y = 400 is nearest, 50 below the point.
    EXPECT_EQ(CItemDistance::PlanePoint(&board.plane, CPoint(500, 450), near, nullptr, &board.design), 50);

    // An outline inside a foreign template.
    const CBoundaryShape pad = Rect(20, 20, 40, 40);
    CPoint points[2];
    // Measured from the outline and not its centre: from 20 to the template's edge at 0, both to
    // the left and below.
    EXPECT_EQ(CItemDistance::PlanePoint(&board.plane, &pad, points, &noAreas), 20);
}

// An area is collected when it has the plane flag and is not tied to another layer. The first area
// has no layer and counts for top, the second is on the bottom layer, and the third lacks the
// flag.
TEST(ItemNearPoints, PlaneAreasOfTheDesignAndItsInstances) {
    LayeredBoard board;
    CArea* own = board.design.AddArea();
    own->SetFlags(CArea::kPlaneArea);
    CArea* other = board.design.AddArea();
    other->SetFlags(CArea::kPlaneArea);
    other->SetLayer(board.bottom);
    CArea* plain = board.design.AddArea();
    (void)plain;
    CComponent* component = board.design.NewComponent("U1");
    CSymbolInstance* instance = component->AddSymbolInstance(nullptr);
    CArea* placed = instance->AddArea();
    // The extra bit shows that the flag is tested on its own and not by comparing the whole value.
    placed->SetFlags(CArea::kPlaneArea | 1);
    std::vector<CDesignItem*> areas;
    CItemDistance::AddPlaneAreas(&board.design, board.top, areas);
    // The design's own areas come before those placed with symbol instances.
    EXPECT_EQ(areas, (std::vector<CDesignItem*>{own, placed}));
    // Asked again with the list filled: nothing twice.
    CItemDistance::AddPlaneAreas(&board.design, board.top, areas);
    EXPECT_EQ(areas.size(), 2u);
}

// The function corrects a distance already found when the nearest point lies at a corner that is
// cut off. It returns whether it raised the distance, and otherwise leaves the value alone.
TEST(ItemNearPoints, ChamferedTrackCorners) {
    CTrack track;
    track.width = 100;
    track.chamferFactor = 1.0;
    // The track runs right and then up, so the outer side of its bend faces the copper's corner at
    // (1070, -70).
    track.shape.Start(CPoint(0, 0));
    track.shape.LineTo(CPoint(1000, 0));
    track.shape.LineTo(CPoint(1000, 1000));
    // The first piece of the track, which ends at the bend.
    CTrackSegment segment(&track, track.shape.FirstPosn());
    CCommonShape beyond = Copper(1070, -110, 1110, -70);
    CPoint points[2];
    POSITION positions[2] = {nullptr, nullptr};
    struct Case {
        const char* name;
        CPoint onTrack;
        bool raised;
        long distance;
    } const cases[] = {
        // Setbacks of 71 (round(100 / sqrt 2)): the corner is cut from
        // (950, -50) to (1050, 50), 99 from the item's corner.
        {"at the chamfered corner", {990, 10}, true, 99},
        {"far from corners and ends", {500, 50}, false, 63},
        {"both points the same", {1070, -70}, false, 63},
    };
    for (const Case& c : cases) {
        // The points are input as well as output, so both are set again for each case, as is the
        // distance of 63.
        points[0] = c.onTrack;
        points[1] = CPoint(1070, -70);
        long distance = 63;
        EXPECT_EQ(CItemDistance::CheckChamferredTracks(&segment, &beyond, nullptr, points, positions, distance, true),
                  c.raised)
            << c.name;
        EXPECT_EQ(distance, c.distance) << c.name;
    }
    // A factor of 0 means there is no cut, so the same point near the corner no longer changes
    // anything.
    track.chamferFactor = 0;
    long distance = 63;
    points[0] = CPoint(990, 10);
    EXPECT_FALSE(CItemDistance::CheckChamferredTracks(&segment, &beyond, nullptr, points, positions, distance, true))
        << "a track without chamfers or back-off";
}
