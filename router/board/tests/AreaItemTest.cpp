/*
 * Tests the area items of a board: keepouts, via keepouts, copper areas, the board outline and
 * component outlines. Most tests build a small board with BoardBuilder, place items on it and
 * compare geometry, layers, search results, drawing calls, snapshot records or printed text with
 * values worked out by hand. Recording streams, graphics and info outputs stand in for real ones,
 * so that the output can be read back. The last test runs a table of items against one copper
 * plane and asks for their contacts from both sides.
 */
#include "router/board/BoardBoundary.h"
#include "router/board/ComponentBodyOutline.h"
#include "router/board/CopperArea.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/RecordingItemOutputStream.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/ViaKeepoutArea.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/board/output/RecordingInfoOutput.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Point.h"
#include "router/geometry/SimplePolygonShape.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace marrowick::board;
using marrowick::board::testing::BoardBuilder;
using marrowick::board::testing::TestBoard;
using marrowick::geometry::AreaPtr;
using marrowick::geometry::AxisBox;
using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::IntegerVector;
using marrowick::geometry::Point;
using marrowick::geometry::Vector;

namespace {

AreaPtr box(int x1, int y1, int x2, int y2) { return std::make_shared<const AxisBox>(x1, y1, x2, y2); }

// A keepout of the area in its own frame, placed on the board.
std::shared_ptr<KeepoutArea> placed(TestBoard& b, AreaPtr area, int layer, IntegerVector translation,
                                    double rotation, bool sideChanged) {
    return b->createKeepout(std::move(area), layer, Vector(translation), rotation, sideChanged, 1, 0, "",
                            LockLevel::NOT_LOCKED);
}

TEST(AreaItemTest, RotationIsKeptInOneTurn) {
    // Angles are brought into the range from 0 up to, but not including, 360: 450 - 360 = 90, -90
    // + 360 = 270, and a full turn becomes 0.
    const std::pair<double, double> cases[] = {{450, 90}, {-90, 270}, {360, 0}, {45, 45}};
    for (const auto& [given, kept] : cases) {
        // Built directly, without a shape or a board, since only the angle is read.
        KeepoutArea area(nullptr, 0, {}, given, false, 1, 3, 0, "", LockLevel::NOT_LOCKED, nullptr);
        EXPECT_DOUBLE_EQ(area.getRotation(), kept) << given;
    }
}

TEST(AreaItemTest, PlacementOfTheRelativeArea) {
    TestBoard b = BoardBuilder().build();
    // (0, 0)..(100, 50) in its own frame, moved by (1000, 0) on the board.
    const struct {
        const char* name;
        double rotation;
        bool sideChanged;
        bool mirrorAfterRotation;
        AxisBox expected;
    } cases[] = {
        {"plain", 0, false, false, AxisBox(1000, 0, 1100, 50)},
        {"quarter turn", 90, false, false, AxisBox(950, 0, 1000, 100)},
        {"other side", 0, true, false, AxisBox(900, 0, 1000, 50)},
        {"mirrored, then turned", 90, true, false, AxisBox(950, -100, 1000, 0)},
        {"turned, then mirrored", 90, true, true, AxisBox(1000, 0, 1050, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order of mirroring and turning is a setting of the board's components, not of the
        // area, so it is set before each area is placed.
        b->components().setMirrorAfterRotation(c.mirrorAfterRotation);
        auto area = placed(b, box(0, 0, 100, 50), 0, {1000, 0}, c.rotation, c.sideChanged);
        EXPECT_EQ(area->getArea()->boundingBox(), c.expected);
        EXPECT_EQ(area->boundingBox(), c.expected);
    }
    // 45 degrees: turned in doubles and rounded onto the grid.
    b->components().setMirrorAfterRotation(false);
    auto diamond = placed(b, box(-100, -100, 100, 100), 0, {0, 0}, 45, false);
    // The corner (100, 100) turns to (0, 141.42), and 141.42 rounds to 141.
    EXPECT_EQ(diamond->getArea()->boundingBox(), AxisBox(-141, -141, 141, 141));
}

TEST(AreaItemTest, MovingTurningAndChangingSide) {
    TestBoard b = BoardBuilder().layers(4).build();
    auto area = placed(b, box(0, 0, 100, 50), 1, {1000, 200}, 0, false);
    // The area is off the board while it is altered; the shared pointer keeps it alive.
    b->removeItem(area);
    area->changeSide(IntegerPoint(300, 0));
    EXPECT_TRUE(area->isSideChanged());
    // Layers are counted from the other end after the change: 4 - 1 - 1 = 2.
    EXPECT_EQ(area->getLayer(), 2);
    // Mirrored at the vertical line x = 300: 2 * 300 - 1000 = -400, while y stays 200.
    EXPECT_EQ(area->getTranslation(), Vector(IntegerVector(-400, 200)));
    // The box itself is mirrored too, so it reaches from the translation to the left: -400 - 100 =
    // -500.
    EXPECT_EQ(area->getArea()->boundingBox(), AxisBox(-500, 200, -400, 250));

    area->rotate(1, IntegerPoint(0, 0));
    EXPECT_DOUBLE_EQ(area->getRotation(), 90);
    // The translation turns about the origin like a point: (-400, 200) becomes (-200, -400).
    EXPECT_EQ(area->getTranslation(), Vector(IntegerVector(-200, -400)));
    // Two quarter turns back: 90 - 180 = -90, kept as 270, and the translation becomes (200, 400),
    // from which the move below starts.
    area->rotate(-2, IntegerPoint(0, 0));
    EXPECT_DOUBLE_EQ(area->getRotation(), 270);

    area->moveBy(IntegerVector(5, 6));
    EXPECT_EQ(area->getTranslation(), Vector(IntegerVector(205, 406)));
    area->rotateByAngle(90, IntegerPoint(0, 0));
    // 270 + 90 = 360 is kept as 0, so the sum is normalised as well, not just the angle given at
    // construction.
    EXPECT_DOUBLE_EQ(area->getRotation(), 0);
    EXPECT_EQ(area->getTranslation(), Vector(IntegerVector(-406, 205)));
}

TEST(AreaItemTest, ConvexPiecesAreTheTreeShapes) {
    TestBoard b = BoardBuilder().build();
    // An L with arms 100 wide. It is not convex, so it needs at least two convex pieces; the exact
    // number is left to the decomposition.
    const IntegerPoint corners[] = {{0, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 300}, {0, 300}};
    auto shape = marrowick::geometry::SimplePolygonShape::fromPolygon(corners);
    auto area = b->createKeepout(shape, 1, 1, LockLevel::NOT_LOCKED);
    const auto pieces = area->convexPieces();
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(area->treeShapeCount(), static_cast<int>(pieces.size()));
    ItemSearchTree& tree = b->searchTrees().defaultTree();
    EXPECT_EQ(area->treeShapeCountIn(tree), static_cast<int>(pieces.size()));
    for (int i = 0; i < area->treeShapeCount(); ++i) EXPECT_EQ(area->shapeLayer(i), 1);
    // The notch of the L is free.
    EXPECT_FALSE(b->overlappingItems(AxisBox(200, 200, 250, 250), 1).contains(area));
    // This box lies in the lower arm, where y runs from 0 to 100.
    EXPECT_TRUE(b->overlappingItems(AxisBox(200, 20, 250, 50), 1).contains(area));
}

TEST(AreaItemTest, AnAreaWithoutShapeWarns) {
    KeepoutArea empty(nullptr, 0, {}, 0, false, 1, 3, 0, "", LockLevel::NOT_LOCKED, nullptr);
    DiagnosticsCapture capture;
    // A missing shape gives a null area, no tree shapes and an empty box, so callers must be ready
    // for null here.
    EXPECT_EQ(empty.getArea(), nullptr);
    EXPECT_EQ(empty.treeShapeCount(), 0);
    EXPECT_TRUE(empty.boundingBox().isEmpty());
    // Three queries met the missing shape, but only one report may come until the item is changed.
    EXPECT_EQ(capture.count(), 1u) << "once per change";
}

TEST(AreaItemTest, CopiesKeepTheirState) {
    TestBoard b = BoardBuilder().build();
    // The obstacle flag is false, unlike the helper's default, so the copy can only have it from
    // the original.
    auto copper = b.copperArea(AxisBox(0, 0, 100, 100), 1, {2}, false);
    // The copy comes back under a base type; the cast also proves that it is still a CopperArea.
    auto copy = std::dynamic_pointer_cast<CopperArea>(copper->copy(0));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->getId(), copper->getId());
    EXPECT_FALSE(copy->isObstacle());
    EXPECT_EQ(copy->getLayer(), 1);
    EXPECT_TRUE(copy->hasSameNets(*copper));
    EXPECT_EQ(copy->getArea()->boundingBox(), AxisBox(0, 0, 100, 100));
    auto viaKeepout = b->createViaKeepout(box(0, 0, 10, 10), 0, 1, LockLevel::USER_LOCKED);
    auto viaCopy = viaKeepout->clone();
    // Cloning must keep the kind of the item, or a via keepout would turn into another keepout.
    EXPECT_EQ(viaCopy->type(), ItemType::VIA_KEEPOUT);
    EXPECT_EQ(viaCopy->getLockLevel(), LockLevel::USER_LOCKED);
}

TEST(AreaItemTest, SnapshotFields) {
    TestBoard b = BoardBuilder().build();
    auto copper = b.copperArea(AxisBox(0, 0, 100, 100), 1, {2}, true);
    RecordingItemOutputStream stream;
    EXPECT_TRUE(copper->writeTo(stream));
    ASSERT_FALSE(stream.lines().empty());
    EXPECT_EQ(stream.lines().front(), "begin CopperArea");
    // The order of the records is part of what is tested: the nets come as the third one, here
    // just net 2.
    EXPECT_EQ(stream.lines()[2], "ints 2");
    // The obstacle flag is the last value before the end mark.
    EXPECT_EQ(stream.lines()[stream.lines().size() - 2], "bool true");
    EXPECT_EQ(stream.lines().back(), "end");
    // This stream refuses a write on the way, and writeTo has to pass the failure on as false.
    RecordingItemOutputStream failing(3);
    EXPECT_FALSE(copper->writeTo(failing));
    RecordingItemOutputStream outlineStream;
    EXPECT_TRUE(b->getBoundary()->writeTo(outlineStream));
    EXPECT_EQ(outlineStream.lines().front(), "begin BoardBoundary");
}

TEST(AreaItemTest, BoardOutlineShapes) {
    TestBoard b = BoardBuilder().layers(2).build();
    BoardBoundary& outline = *b->getBoundary();
    EXPECT_EQ(outline.borderLineCount(), 4);
    // One shape for each border line on each layer: 4 * 2 = 8.
    EXPECT_EQ(outline.treeShapeCount(), 8);
    // The shapes are numbered layer by layer, so 0 to 3 lie on layer 0 and 4 to 7 on layer 1.
    EXPECT_EQ(outline.shapeLayer(3), 0);
    EXPECT_EQ(outline.shapeLayer(4), 1);
    EXPECT_EQ(outline.firstLayer(), 0);
    EXPECT_EQ(outline.lastLayer(), 1);
    // The outline answers yes even for a layer number beyond the two of this board.
    EXPECT_TRUE(outline.isOnLayer(7));
    // The region outside the outline: a frame of four pieces.
    const AreaPtr area = outline.outlineArea();
    ASSERT_TRUE(area);
    // One unit beyond the default box, which ends at x = 100000.
    EXPECT_TRUE(area->contains(Point(IntegerPoint(100001, 0))));
    EXPECT_FALSE(area->contains(Point(IntegerPoint(0, 0))));
    const int pieces = static_cast<int>(outline.outlinePieces().size());
    EXPECT_GE(pieces, 4);
    // From here on the pieces of the outer region replace the border lines as tree shapes, again
    // once per layer. The search tree must follow the switch, which the count in the default tree
    // shows.
    outline.setAsAreaShapes(true);
    EXPECT_EQ(outline.treeShapeCount(), 2 * pieces);
    EXPECT_EQ(outline.treeShapeCountIn(b->searchTrees().defaultTree()), 2 * pieces);
    EXPECT_TRUE(outline.validate());
    // An item crossing the outline meets it; one inside does not.
    auto crossing = b.trace({{99000, 0}, {101000, 0}}, 0, 10, {1});
    auto inside = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    EXPECT_TRUE(b->overlappingItems(AxisBox(100001, 0, 100001, 0), 0).contains(b->getBoundary()));
    EXPECT_FALSE(b->overlappingItems(AxisBox(500, 0, 500, 0), 0).contains(b->getBoundary()));
    EXPECT_EQ(crossing->violationCount(), 1);
    EXPECT_EQ(inside->violationCount(), 0);
    DiagnosticsCapture capture;
    // Valid indices end at 2 * pieces - 1, so this is the first one out of range; only the report
    // matters, not the result.
    outline.shapeLayer(2 * pieces);
    EXPECT_EQ(capture.count(), 1u);
}

TEST(AreaItemTest, ComponentOutlineLiesOnTheOuterLayerOfItsSide) {
    TestBoard b = BoardBuilder().layers(4).build();
    // The pin is placed to get a component that the outlines can belong to.
    auto pin = b.pin({0, 0}, 100, {1});
    auto front = b->createComponentOutline(box(-50, -50, 50, 50), false, Vector(), 0, pin->getComponentNo(),
                                           LockLevel::NOT_LOCKED);
    auto back = b->createComponentOutline(box(-50, -50, 50, 50), true, Vector(), 0, pin->getComponentNo(),
                                          LockLevel::NOT_LOCKED);
    // With false as second argument the outline lies on the last layer, 4 - 1 = 3; with true it
    // lies on layer 0.
    EXPECT_EQ(front->getLayer(), 3);
    EXPECT_EQ(back->getLayer(), 0);
    ItemKindFilter all;
    all.setAll();
    // Even a filter with all kinds set does not pick the outline, and with no tree shapes it takes
    // no part in searches either.
    EXPECT_FALSE(front->isSelectedBy(all));
    EXPECT_EQ(front->treeShapeCount(), 0);
    EXPECT_FALSE(front->isObstacleFor(pin.get()));
    EXPECT_EQ(front->drawPriority(), 3);
    RecordingInfoOutput out;
    front->printInfo(out, Locale::english());
    ASSERT_EQ(out.links().size(), 1u);
    EXPECT_EQ(out.links().front().text, pin->getComponent()->name());
}

TEST(AreaItemTest, DrawsOnItsLayerOnlyWhenVisible) {
    TestBoard b = BoardBuilder().box(AxisBox(0, 0, 1000, 1000)).build();
    auto keepout = b.keepout(AxisBox(100, 100, 200, 200), 1);
    // Board and panel are both 1000 by 1000.
    DrawingContext context(AxisBox(0, 0, 1000, 1000), PanelSize{1000, 1000}, b->layers(), Locale());
    context.setCurrentLayer(1);
    RecordingGraphics graphics(ScreenRectangle{0, 0, 1000, 1000});
    keepout->draw(&graphics, context);
    ASSERT_EQ(graphics.calls().size(), 1u);
    EXPECT_EQ(graphics.calls().front().kind, RecordingGraphics::Kind::FILL_POLYGONS);
    EXPECT_EQ(graphics.calls().front().paint.colour, context.getKeepoutColours()->at(1));
    // Empties the record, so that the checks below see only later calls.
    graphics.clear();
    // A factor of 0 hides the layer; nothing at all may be drawn then, not even in a transparent
    // colour.
    context.setLayerFactor(1, 0.0);
    keepout->draw(&graphics, context);
    EXPECT_TRUE(graphics.calls().empty());
    // Null graphics must be accepted; returning without a crash is the whole check.
    keepout->draw(nullptr, context);
    // One colour for every layer.
    context.setLayerFactor(1, 1.0);
    keepout->drawInColour(&graphics, Colour(1, 2, 3), 0.5, context);
    ASSERT_EQ(graphics.calls().size(), 1u);
    EXPECT_EQ(graphics.calls().front().paint, Paint::of(Colour(1, 2, 3), 0.5));
}

TEST(AreaItemTest, InformationEntry) {
    TestBoard b = BoardBuilder().layers({"front", "back"}).extraClasses(1).build();
    // Clearance class 2 exists only through extraClasses(1), which names it "c2".
    auto copper = b->createCopperArea(box(0, 0, 100, 100), 1, Vector(), 0, false, std::vector<int>{2}, 2, 0, "GND",
                                      LockLevel::USER_LOCKED, true);
    RecordingInfoOutput out;
    copper->printInfo(out, Locale::english());
    ASSERT_EQ(out.lines().size(), 1u);
    EXPECT_EQ(out.lines().front(),
              "Copper area GND, on layer back, obstacle for other nets, clearance class [c2], locked, net [N2]");
    RecordingInfoOutput german(Locale::german());
    b.keepout(AxisBox(0, 0, 10, 10), 0)->printInfo(german, Locale::german());
    // This keepout has no name, lock or net, so those parts are left out of the text instead of
    // printed empty.
    EXPECT_EQ(german.lines().front(), "Sperrfläche, auf Lage front, Abstandsklasse [default]");
}


// A copper area and the copper of its nets that touches it on its layer are
// contacts of each other, so that a plane and its pins form one group
// whichever item a walk starts from.
TEST(AreaItemTest, CopperAreaContactsAreMutual) {
    // The plane covers (0, 0)..(10000, 10000) on layer 1 for net 1. A pad of half size 500 at x =
    // 10300 starts at 9800 and overlaps it; at x = 10600 it starts at 10100 and misses. A trace
    // counts by its end points only, so one that merely crosses the plane is no contact.
    const struct {
        const char* name;
        // A function, not a finished item, because each case places its item on a board of its
        // own.
        std::function<BoardItemPtr(TestBoard&)> item;
        bool joined;
    } cases[] = {
        {"through pin with its centre inside", [](TestBoard& b) { return b.pin({5000, 5000}, 500, {1}, 0, 1); },
         true},
        {"through pin whose pad overlaps the edge",
         [](TestBoard& b) { return b.pin({10300, 5000}, 500, {1}, 0, 1); }, true},
        {"through pin beside the area", [](TestBoard& b) { return b.pin({10600, 5000}, 500, {1}, 0, 1); }, false},
        {"surface pin on the other layer", [](TestBoard& b) { return b.pin({5000, 5000}, 500, {1}, 0, 0); }, false},
        {"through pin of another net", [](TestBoard& b) { return b.pin({5000, 5000}, 500, {2}, 0, 1); }, false},
        {"via inside", [](TestBoard& b) { return b.via({5000, 5000}, 300, {1}); }, true},
        {"trace ending inside", [](TestBoard& b) { return b.trace({{5000, 5000}, {20000, 5000}}, 1, 100, {1}); },
         true},
        {"trace across without an end inside",
         [](TestBoard& b) { return b.trace({{-5000, 5000}, {20000, 5000}}, 1, 100, {1}); }, false},
        {"trace ending inside on the other layer",
         [](TestBoard& b) { return b.trace({{5000, 5000}, {20000, 5000}}, 0, 100, {1}); }, false},
        {"overlapping area of the net",
         [](TestBoard& b) { return b.copperArea(AxisBox(9000, 0, 15000, 5000), 1, {1}); }, true},
        {"area of the net on the other layer",
         [](TestBoard& b) { return b.copperArea(AxisBox(9000, 0, 15000, 5000), 0, {1}); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().layers(2).nets(2).build();
        auto plane = b.copperArea(AxisBox(0, 0, 10000, 10000), 1, {1}, false);
        const BoardItemPtr item = c.item(b);
        // Contact is asked from both sides, since a rule applied on one side only would make
        // groups depend on the starting item.
        EXPECT_EQ(plane->normalContacts().contains(item), c.joined);
        EXPECT_EQ(item->normalContacts().contains(plane), c.joined);
        // The walk over net 1 must reach the same items as the direct contacts.
        EXPECT_EQ(plane->connectedItems(1).contains(item), c.joined);
    }
}

} // namespace
