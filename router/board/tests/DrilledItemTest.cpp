// Pins and vias: layer ranges through the layer stack, pin geometry from the
// component, moving with the traces left behind, pin exchange with undo,
// pin exits, side changes of vias, drawing and information entries.
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/board/output/RecordingInfoOutput.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/BoardConsistency.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/Padstacks.h"
#include "router/designfile/records/PartSwapGroup.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::AxisBox;
using geometry::Direction;
using geometry::IntegerPoint;
using geometry::IntegerVector;
using geometry::Point;
using testing::BoardBuilder;
using testing::boardIsConsistent;
using testing::TestBoard;

// A padstack with the pad on the layers first .. last.
designfile::PadstackPtr padstack(TestBoard& b, int first, int last, geometry::ConvexOutlinePtr pad,
                                 bool layersFixed = false) {
    // Slots outside first..last stay null, which marks a layer without a pad. With four layers,
    // first 0 and last 1 give {pad, pad, null, null}. The range is inclusive and must lie within
    // the board's layers, because the loop indexes the vector without a check.
    std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(b.layerCount()));
    for (int i = first; i <= last; ++i) shapes[static_cast<std::size_t>(i)] = pad;
    designfile::Padstacks& padstacks = *b->library().padstacks();
    // The number comes from the current count, so padstacks added one after another to the same
    // board get different names, and a test can make several without thinking of names.
    std::string name = "S";
    name += std::to_string(padstacks.count() + 1);
    return padstacks.add(std::move(name), std::move(shapes), false, layersFixed);
}

// Corners are given as lower left then upper right, relative to the origin of the pin. The shape
// is shared and const, so padstack() can put the same pointer on several layers.
geometry::ConvexOutlinePtr box(int x1, int y1, int x2, int y2) {
    return std::make_shared<const geometry::AxisBox>(x1, y1, x2, y2);
}

// The lists pins and nets run in parallel by index. nets may be the shorter one: place() gives a
// pin without an entry an empty net list, so a test about geometry can leave nets out.
struct PinPlacement {
    IntegerPoint location{0, 0};
    double rotation = 0.0;
    bool onFront = true;
    std::vector<designfile::PackagePin> pins;
    std::vector<std::vector<int>> nets;
};

// A component placed as described and its pins, in package order.
std::pair<std::shared_ptr<Component>, std::vector<ComponentPinPtr>> place(TestBoard& b, const PinPlacement& p) {
    // The same package is passed below for both package arguments of the component, so the pins
    // and their offsets do not depend on which of the two is consulted. Its number is one past the
    // component count, since each call to place() adds one component.
    auto package = std::make_shared<const designfile::Package>(
        "pkg", b->components().count() + 1, p.pins, std::nullopt, std::vector<designfile::PackageOutline>{},
        std::vector<designfile::PackageOutline>{}, std::vector<designfile::PackageOutline>{}, true,
        b->library().padstacks());
    std::string name = "U";
    name += std::to_string(b->components().count() + 1);
    auto component = b->components().add(std::move(name), p.location, p.rotation, p.onFront, package, package, false);
    // The loop index is both the pin's index in the package and its position in the result, so
    // pins[i] belongs to p.pins[i]. Tests with several pins rely on this order.
    std::vector<ComponentPinPtr> pins;
    for (std::size_t i = 0; i < p.pins.size(); ++i)
        pins.push_back(b->createPin(component->no(), static_cast<int>(i), i < p.nets.size() ? p.nets[i] : std::vector<int>{},
                                    1, LockLevel::NOT_LOCKED));
    return {component, pins};
}

// Shorthand for a package with a single pin. The component is dropped from the result; a test that
// needs it goes through the component number of the pin. The offset is that of the pin in the
// package, before rotation and mirroring.
ComponentPinPtr placeOne(TestBoard& b, const designfile::PadstackPtr& stack, IntegerPoint location, double rotation,
                         bool onFront, IntegerVector offset = {}, std::vector<int> nets = {}) {
    PinPlacement p{location, rotation, onFront, {{"1", stack->number(), offset, 0.0}}, {std::move(nets)}};
    return place(b, p).second.front();
}

// On the back a padstack layer i lands on board layer 3 - i of the four, so pads on 0..1 end up on
// 2..3 and a through hole still covers 0..3. A padstack with fixed layers is exempt and keeps its
// own layer numbers.
TEST(DrilledItemTest, BackSidePinLayersAreMirroredThroughTheStack) {
    const struct {
        std::string name;
        int padFirst, padLast;
        bool onFront, layersFixed;
        // Expected layer range on the board, after any mirroring; padFirst and padLast count in
        // the padstack.
        int first, last;
    } cases[] = {
        {"front, top pad", 0, 0, true, false, 0, 0},
        {"back, top pad", 0, 0, false, false, 3, 3},
        {"back, top pad, layers fixed", 0, 0, false, true, 0, 0},
        {"back, two pads", 0, 1, false, false, 2, 3},
        {"back, inner pad", 1, 1, false, false, 2, 2},
        {"back, through hole", 0, 3, false, false, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().layers(4).build();
        auto stack = padstack(b, c.padFirst, c.padLast, box(-100, -100, 100, 100), c.layersFixed);
        auto pin = placeOne(b, stack, {0, 0}, 0.0, c.onFront);
        EXPECT_EQ(pin->firstLayer(), c.first);
        EXPECT_EQ(pin->lastLayer(), c.last);
        EXPECT_EQ(pin->isSingleLayer(), c.first == c.last);
        // Mirroring moves the pads but keeps their number, so the count is taken from the padstack
        // range and not from the board range.
        EXPECT_EQ(pin->treeShapeCount(), c.padLast - c.padFirst + 1);
        for (int layer = 0; layer < 4; ++layer) {
            const bool on = layer >= c.first && layer <= c.last;
            EXPECT_EQ(pin->isOnLayer(layer), on) << layer;
            // A box shrunk to the pin centre queries the search tree, so the layers stored in the
            // tree are checked as well as those the pin reports.
            EXPECT_EQ(b->overlappingItems(AxisBox(0, 0, 0, 0), layer).contains(pin), on) << layer;
        }
        EXPECT_NE(pin->shapeOnBoardLayer(c.first), nullptr);
        EXPECT_TRUE(boardIsConsistent(b));
    }
}

// The pads lie on padstack layers 0..1 and, seen from the back, on board layers 2..3. The argument
// counts from the pin's first board layer: 0 means board layer 2, which is padstack layer 3 - 2 =
// 1, and 1 means board layer 3, which is padstack layer 0.
TEST(DrilledItemTest, PadstackLayerOfABackSidePinCountsFromTheOtherSide) {
    TestBoard b = BoardBuilder().layers(4).build();
    auto stack = padstack(b, 0, 1, box(-100, -100, 100, 100));
    auto pin = placeOne(b, stack, {0, 0}, 0.0, false);
    EXPECT_EQ(pin->padstackLayer(0), 1);
    EXPECT_EQ(pin->padstackLayer(1), 0);
    // Board layer 0 is outside the pin's range 2..3. Asking for a shape there gives null and one
    // diagnostic; the capture has to be alive before the call in order to count it.
    geometry::DiagnosticsCapture capture;
    EXPECT_EQ(pin->shapeOnBoardLayer(0), nullptr);
    EXPECT_EQ(capture.count(), 1u);
}

// The package offset (1000, 0) turns counterclockwise with the component, and the back side
// negates x. The order matters at 90 degrees: mirroring first gives (-1000, 0) and then (0,
// -1000), while turning first gives (0, 1000), which the mirror leaves alone. At 45 degrees both
// coordinates are 707.1, rounded to 707.
TEST(DrilledItemTest, PinOffsetFollowsRotationAndSide) {
    const struct {
        std::string name;
        double rotation;
        bool onFront;
        bool mirrorAfterRotation;
        IntegerVector offset;
    } cases[] = {
        {"front, 0", 0.0, true, false, {1000, 0}},
        {"front, 90 exactly", 90.0, true, false, {0, 1000}},
        {"front, 180", 180.0, true, false, {-1000, 0}},
        {"front, 45 rounded", 45.0, true, false, {707, 707}},
        {"back, 0", 0.0, false, false, {-1000, 0}},
        {"back, 90, mirrored first", 90.0, false, false, {0, -1000}},
        {"back, 90, mirrored after", 90.0, false, true, {0, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().build();
        // This is a setting of the whole component list, not of one component, so it is set before
        // the pin is placed and its position is read.
        b->components().setMirrorAfterRotation(c.mirrorAfterRotation);
        auto stack = padstack(b, 0, 0, box(-100, -50, 100, 50));
        auto pin = placeOne(b, stack, {5000, 5000}, c.rotation, c.onFront, {1000, 0});
        EXPECT_EQ(pin->relativeOffset(), c.offset);
        EXPECT_EQ(pin->getCentre(), IntegerPoint(5000 + c.offset.x, 5000 + c.offset.y));
        // The pad is centred on the pin's origin, so it must have moved by the same offset as the
        // centre. A pad left at the component's location would span x 4900 to 5100 and miss a
        // centre at x = 6000.
        EXPECT_TRUE(pin->shapeOnLayer(0)->contains(Point(pin->getCentre())));
    }
}

// The pad spans x 200 to 400 and leaves out the pin's origin. A trace ending at the origin would
// miss the copper, so the centre moves to the middle of the pad: 1000 + 300 = 1300 in x, with y
// unchanged.
TEST(DrilledItemTest, PadBesideTheOriginMovesTheCentreIntoIt) {
    TestBoard b = BoardBuilder().build();
    auto stack = padstack(b, 0, 0, box(200, -50, 400, 50));
    auto pin = placeOne(b, stack, {1000, 1000}, 0.0, true);
    EXPECT_EQ(pin->getCentre(), IntegerPoint(1300, 1000));
    EXPECT_EQ(pin->attachPoints(), std::vector<IntegerPoint>{IntegerPoint(1300, 1000)});
}

TEST(DrilledItemTest, PinFollowsItsComponentAfterATurnOrASideChange) {
    for (bool turn : {true, false}) {
        SCOPED_TRACE(turn ? "turn" : "side change");
        TestBoard b = BoardBuilder().layers(4).build();
        auto stack = padstack(b, 0, 0, box(-100, -100, 100, 100));
        auto pin = placeOne(b, stack, {0, 0}, 0.0, true, {1000, 0});
        ASSERT_EQ(pin->getCentre(), IntegerPoint(1000, 0));
        const int no = pin->getComponentNo();
        // The tree holds the pin under its present shapes, so the pin is taken out before its
        // geometry changes and put back afterwards. Otherwise the tree would go on answering for
        // the old place, which boardIsConsistent() is there to notice.
        b->searchTrees().removeItem(*pin);
        if (turn) {
            // The component changes first and the pin follows with the same arguments, because the
            // pin takes its position from the location, rotation and side of its component.
            b->components().turn90Degree(no, 1, {0, 0});
            pin->rotate(1, {0, 0});
        } else {
            b->components().changeSide(no, {500, 0});
            pin->changeSide({500, 0});
        }
        b->searchTrees().insertItem(*pin);
        // A quarter turn about the origin takes (1000, 0) to (0, 1000). The side change mirrors at
        // x = 500, so the component goes from x = 0 to 1000 and the offset of 1000 becomes -1000,
        // which puts the pin at x = 0.
        EXPECT_EQ(pin->getCentre(), turn ? IntegerPoint(0, 1000) : IntegerPoint(0, 0));
        EXPECT_EQ(pin->firstLayer(), turn ? 0 : 3);
        EXPECT_TRUE(boardIsConsistent(b));
    }
}

// The via starts with one trace on layer 0 and one on layer 1. The shift (2000, 1000) is neither
// axis parallel nor diagonal, so under the two stricter rules one straight piece cannot bridge it
// and the new connection needs a bend.
TEST(DrilledItemTest, MovedViaLeavesATraceOnEveryConnectedLayer) {
    const AngleRule rules[] = {AngleRule::DIAGONAL_45, AngleRule::ORTHOGONAL_90, AngleRule::ANY_ANGLE};
    for (AngleRule rule : rules) {
        SCOPED_TRACE(std::string(name(rule)));
        TestBoard b = BoardBuilder().angleRule(rule).build();
        auto via = b.via({0, 0}, 100, {1});
        b.trace({{-3000, 0}, {0, 0}}, 0, 10, {1});
        b.trace({{0, -3000}, {0, 0}}, 1, 10, {1});
        via->translateBy({2000, 1000});
        EXPECT_EQ(via->getCentre(), IntegerPoint(2000, 1000));
        // One contact per layer is expected: the trace that now ends at the new centre. A missing
        // layer would mean that the move tore that connection.
        const ItemSet contacts = via->normalContacts();
        ASSERT_EQ(contacts.size(), 2u);
        std::set<int> layers;
        for (const BoardItemPtr& item : contacts) {
            ASSERT_TRUE(item->isTrace());
            const auto& trace = static_cast<const PathTrace&>(*item);
            layers.insert(trace.getLayer());
            // The connection still runs through the old centre, bent as the
            // angle rule wants.
            EXPECT_TRUE(trace.getPolyline()->contains(Point(IntegerPoint(0, 0))));
            if (rule == AngleRule::ORTHOGONAL_90) {
                EXPECT_TRUE(trace.isOrthogonal());
            }
            if (rule == AngleRule::DIAGONAL_45) {
                EXPECT_TRUE(trace.isOctilinear());
            }
            // Without an angle rule a straight piece may run from (0, 0) to (2000, 1000). It meets
            // the old trace at an angle, so the old centre must be a real corner and not merely a
            // point on the line.
            if (rule == AngleRule::ANY_ANGLE) {
                const std::vector<Point> corners = trace.getPolyline()->corners();
                EXPECT_NE(std::find(corners.begin(), corners.end(), Point(IntegerPoint(0, 0))), corners.end());
            }
        }
        EXPECT_EQ(layers, (std::set<int>{0, 1}));
        EXPECT_TRUE(boardIsConsistent(b));
    }
}

// A zero shift leaves no gap to bridge, so the trace count must stay at the one trace laid here,
// with no piece of zero length added.
TEST(DrilledItemTest, ViaMovedByNothingLaysNoTrace) {
    TestBoard b = BoardBuilder().build();
    auto via = b.via({0, 0}, 100, {1});
    b.trace({{-3000, 0}, {0, 0}}, 0, 10, {1});
    via->translateBy({0, 0});
    EXPECT_EQ(b->allTraces().size(), 1u);
}

// Traces are added one at a time to find the step at which the via becomes useful. The number of
// contacts does not decide it: two on layer 0 still leave it dangling, and the first one on layer
// 1 ends that.
TEST(DrilledItemTest, ViaIsDanglingUnlessItConnectsLayers) {
    TestBoard b = BoardBuilder().build();
    auto via = b.via({0, 0}, 100, {1});
    EXPECT_TRUE(via->isDangling());
    b.trace({{-3000, 0}, {0, 0}}, 0, 10, {1});
    EXPECT_TRUE(via->isDangling());
    b.trace({{3000, 0}, {0, 0}}, 0, 10, {1});
    EXPECT_TRUE(via->isDangling()); // both contacts on layer 0
    b.trace({{0, 3000}, {0, 0}}, 1, 10, {1});
    EXPECT_FALSE(via->isDangling());
    EXPECT_TRUE(via->isPushable());
    // Three traces end at the via, yet there is a single attach point, the centre.
    EXPECT_EQ(via->attachPoints(), std::vector<IntegerPoint>{IntegerPoint(0, 0)});
}

// The traces leave in three directions, but the pin still offers one attach point and not one per
// contact. Unlike the unlocked via in the test before, the pin is not pushable.
TEST(DrilledItemTest, PinAttachesAtItsCentreWhateverEndsThere) {
    TestBoard b = BoardBuilder().build();
    auto pin = b.pin({0, 0}, 100, {1});
    for (IntegerPoint end : {IntegerPoint(1000, 0), IntegerPoint(0, 1000), IntegerPoint(-1000, 0)})
        b.trace({{0, 0}, end}, 0, 10, {1});
    EXPECT_EQ(pin->normalContacts().size(), 3u);
    EXPECT_EQ(pin->attachPoints(), std::vector<IntegerPoint>{IntegerPoint(0, 0)});
    EXPECT_FALSE(pin->isPushable());
}

// Copper of one net joins where it overlaps or touches on a common layer,
// whatever the centres; the contact holds both ways.
TEST(DrilledItemTest, PadsOfOneNetJoinWhereTheyOverlap) {
    // The fixed pad reaches x = 500. A second pad of half size 500 at x = 1000 starts exactly
    // there and joins, since touching counts; at x = 1001 it starts at 501 and stays apart. The
    // via at x = 700 with half size 300 starts at 400 and overlaps.
    const struct {
        const char* name;
        bool via;
        IntegerPoint centre;
        int halfSize;
        std::vector<int> nets;
        int firstLayer, lastLayer;
        bool joined;
    } cases[] = {
        {"pad inside the pad", false, {100, 0}, 100, {1}, 0, 0, true},
        {"overlapping pads", false, {800, 0}, 500, {1}, 0, 0, true},
        {"pads touching at an edge", false, {1000, 0}, 500, {1}, 0, 0, true},
        {"pads one unit apart", false, {1001, 0}, 500, {1}, 0, 0, false},
        {"pad of another net inside", false, {100, 0}, 100, {2}, 0, 0, false},
        {"pad on the other layer", false, {100, 0}, 100, {1}, 1, 1, false},
        {"pin of two nets, one shared", false, {100, 0}, 100, {2, 1}, 0, 0, true},
        {"through via overlapping the pad", true, {700, 0}, 300, {1}, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().layers(2).nets(2).build();
        auto pad = b.pin({0, 0}, 500, {1}, 0, 0);
        // Both branches are cast to the base pointer because the conditional operator finds no
        // common type for a via pointer and a pin pointer.
        BoardItemPtr other = c.via ? BoardItemPtr(b.via(c.centre, c.halfSize, c.nets, c.firstLayer, c.lastLayer))
                                   : BoardItemPtr(b.pin(c.centre, c.halfSize, c.nets, c.firstLayer, c.lastLayer));
        EXPECT_EQ(pad->normalContacts().contains(other), c.joined);
        EXPECT_EQ(other->normalContacts().contains(pad), c.joined);
        // Net 1 forms one group when the pads join, and also when the other pad is not on net 1
        // and so does not count. Two groups remain when both carry the net without meeting, as
        // with the pads one unit apart.
        EXPECT_EQ(b->connectedGroupsOfNet(1).size(), c.joined || !other->containsNet(1) ? 1u : 2u);
    }
}

// Contacts are kept between reads: each change of the net's copper since
// shows in the next read of the pin and of the area, copper of another net
// does not.
TEST(DrilledItemTest, KeptContactsFollowEveryChangeOfTheirNet) {
    const struct {
        const char* name;
        // Runs after the pin and the area have both been read once, so it works against contacts
        // that are already kept. The counts that follow are what the next read of each must give.
        std::function<void(TestBoard&, const PathTracePtr&)> change;
        std::size_t pinContacts;
        std::size_t areaContacts;
    } cases[] = {
        {"nothing changed", [](TestBoard&, const PathTracePtr&) {}, 1, 1},
        {"a trace of the net ends at the pin",
         [](TestBoard& b, const PathTracePtr&) { b.trace({{0, 0}, {0, -3000}}, 0, 10, {1}); }, 2, 1},
        {"a via of the net in the area", [](TestBoard& b, const PathTracePtr&) { b.via({4000, 0}, 100, {1}); }, 1, 2},
        {"the trace leaves the board", [](TestBoard& b, const PathTracePtr& t) { b->removeItem(t); }, 0, 0},
        {"the trace moves", [](TestBoard&, const PathTracePtr& t) { t->translateBy({0, 4000}); }, 0, 0},
        {"the trace takes another net", [](TestBoard&, const PathTracePtr& t) { t->assignNet(2); }, 0, 0},
        {"copper of the net taken back",
         [](TestBoard& b, const PathTracePtr&) {
             // The snapshot comes before the new copper, so undo takes back exactly the trace and
             // the via laid here. The contacts must return to one each, although the net changed
             // twice in between.
             b->newSnapshot();
             b.trace({{0, 0}, {0, -3000}}, 0, 10, {1});
             b.via({4000, 0}, 100, {1});
             // ASSERT_TRUE leaves just the function it stands in, here the lambda, so the counts
             // below are still compared after a failed undo.
             ASSERT_TRUE(b->undo(nullptr));
         },
         1, 1},
        {"copper of another net",
         [](TestBoard& b, const PathTracePtr&) {
             b.trace({{0, 0}, {0, -3000}}, 0, 10, {2});
             b.via({4000, 0}, 100, {2});
         },
         1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().layers(2).nets(2).build();
        auto pin = b.pin({0, 0}, 500, {1}, 0, 0);
        // The area starts at x = 2000, clear of the pin, which ends at x = 500. The trace from (0,
        // 0) to (3000, 0) is the link between them and the one contact of both, so removing it,
        // moving it up by 4000 or changing its net brings both counts to 0.
        auto area = b.copperArea(AxisBox(2000, -1000, 6000, 1000), 0, {1}, false);
        auto trace = b.trace({{0, 0}, {3000, 0}}, 0, 10, {1});
        // These reads do more than check the setup: they fill the kept contacts. Without them the
        // later reads would compute from scratch and could not show a stale result.
        ASSERT_EQ(pin->normalContacts().size(), 1u);
        ASSERT_EQ(area->normalContacts().size(), 1u);
        c.change(b, trace);
        EXPECT_EQ(pin->normalContacts().size(), c.pinContacts);
        EXPECT_EQ(area->normalContacts().size(), c.areaContacts);
    }
}

// A layer whose name starts with a minus is not a signal layer here. A pin with pads on such
// layers alone has nothing to measure and returns the largest 32-bit integer, so a caller taking a
// minimum is not limited by it.
TEST(DrilledItemTest, MinPadExtentCountsSignalLayersOnly) {
    TestBoard b = BoardBuilder().layers({"top", "-gnd", "-pwr", "bottom"}).build();
    auto planesOnly = placeOne(b, padstack(b, 1, 2, box(-100, -100, 100, 100)), {0, 0}, 0.0, true);
    EXPECT_EQ(planesOnly->minPadExtent(), 2147483647.0);
    auto through = placeOne(b, padstack(b, 0, 3, box(-300, -100, 300, 100)), {5000, 0}, 0.0, true);
    // The pad is 600 by 200: its smaller full width is 200, and the nearest edge is 100 from the
    // centre.
    EXPECT_EQ(through->minPadExtent(), 200.0);
    EXPECT_EQ(through->minShapeDistanceToCentre(), 100.0);
}

TEST(DrilledItemTest, ExchangeSwapsNetsExactlyAndUndoBringsThemBack) {
    const struct {
        std::string name;
        std::vector<int> first;
        std::vector<int> second;
    } cases[] = {
        {"both with nets", {1}, {2}},
        {"only the first", {1}, {}},
        {"only the second", {}, {2}},
        {"neither", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().build();
        auto stack = padstack(b, 0, 0, box(-100, -100, 100, 100));
        PinPlacement placement{{0, 0}, 0.0, true, {{"1", stack->number(), {0, 0}, 0.0}, {"2", stack->number(), {1000, 0}, 0.0}},
                               {c.first, c.second}};
        auto pins = place(b, placement).second;
        // The ids are noted before the exchange because the items are looked up on the board again
        // after undo and redo, instead of relying on the old pointers to be the items in use.
        const int firstId = pins[0]->getId();
        const int secondId = pins[1]->getId();
        // Undo returns to the latest snapshot, so it must be taken after the pins are placed and
        // before they are exchanged. Taken earlier, undo would remove the pins as well.
        b->newSnapshot();
        ASSERT_TRUE(pins[0]->exchangeWith(*pins[1]));
        auto expectNets = [&](int id, const std::vector<int>& nets) {
            const BoardItemPtr item = b->getItemById(id);
            EXPECT_EQ(std::vector<int>(item->nets().begin(), item->nets().end()), nets) << id;
        };
        expectNets(firstId, c.second);
        expectNets(secondId, c.first);
        // Both sides of the link are checked: each pin has to name the other as its partner.
        EXPECT_EQ(pins[0]->getSwapPartner(), pins[1]);
        EXPECT_EQ(pins[1]->getSwapPartner(), pins[0]);
        EXPECT_TRUE(boardIsConsistent(b));

        ASSERT_TRUE(b->undo(nullptr));
        expectNets(firstId, c.first);
        expectNets(secondId, c.second);
        auto first = std::static_pointer_cast<ComponentPin>(b->getItemById(firstId));
        // A pin that has not been exchanged is its own partner, so undo must bring back its own
        // key and not an empty one.
        EXPECT_EQ(first->swapPartnerKey(), first->key());
        EXPECT_TRUE(boardIsConsistent(b));

        ASSERT_TRUE(b->redo(nullptr));
        expectNets(firstId, c.second);
        // Fetched anew, because redo may have replaced the item that undo put on the board.
        first = std::static_pointer_cast<ComponentPin>(b->getItemById(firstId));
        EXPECT_EQ(first->getSwapPartner(), b->getItemById(secondId));
        EXPECT_TRUE(boardIsConsistent(b));
    }
}

// The first pin has nets 1 and 2, so there is no single net to hand over. The exchange is refused
// with one diagnostic and before anything is altered: the second pin keeps net 3 and remains its
// own partner.
TEST(DrilledItemTest, PinsWithSeveralNetsAreNotExchanged) {
    TestBoard b = BoardBuilder().build();
    auto stack = padstack(b, 0, 0, box(-100, -100, 100, 100));
    PinPlacement placement{{0, 0}, 0.0, true, {{"1", stack->number(), {0, 0}, 0.0}, {"2", stack->number(), {1000, 0}, 0.0}},
                           {{1, 2}, {3}}};
    auto pins = place(b, placement).second;
    geometry::DiagnosticsCapture capture;
    EXPECT_FALSE(pins[0]->exchangeWith(*pins[1]));
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(pins[1]->getNet(0), 3);
    EXPECT_EQ(pins[1]->getSwapPartner(), pins[1]);
}

TEST(DrilledItemTest, CopiesKeepTheSwapPartner) {
    TestBoard b = BoardBuilder().build();
    auto stack = padstack(b, 0, 0, box(-100, -100, 100, 100));
    PinPlacement placement{{0, 0}, 0.0, true, {{"1", stack->number(), {0, 0}, 0.0}, {"2", stack->number(), {1000, 0}, 0.0}},
                           {{1}, {2}}};
    auto pins = place(b, placement).second;
    ASSERT_TRUE(pins[0]->exchangeWith(*pins[1]));
    // The copy takes over the partner of the exchanged pin and finds it on the board through its
    // key, although the copy itself has not been inserted.
    const auto copy = std::static_pointer_cast<ComponentPin>(pins[0]->copy(0));
    EXPECT_NE(copy->getId(), pins[0]->getId());
    EXPECT_EQ(copy->swapPartnerKey(), pins[1]->key());
    EXPECT_EQ(copy->getSwapPartner(), pins[1]);
    EXPECT_EQ(copy->getCentre(), pins[0]->getCentre());
    EXPECT_FALSE(copy->isOnBoard());
}

// Entries 0 and 1 agree in gate A and code 1, so each is the other's one candidate and neither
// lists itself. Entry 2 is in gate B and entry 3 has code 0, which leaves both without a partner.
TEST(DrilledItemTest, SwappablePinsShareGateAndSwapCode) {
    TestBoard b = BoardBuilder().build();
    auto stack = padstack(b, 0, 0, box(-100, -100, 100, 100));
    PinPlacement placement{{0, 0}, 0.0, true, {}, {}};
    for (int i = 0; i < 4; ++i) placement.pins.emplace_back(std::to_string(i), stack->number(), IntegerVector(1000 * i, 0), 0.0);
    auto [component, pins] = place(b, placement);
    // The swap data is attached after the pins exist, so the pins have to look it up through their
    // component when asked.
    component->setLibraryPart(std::make_shared<const designfile::PartSwapGroup>(
        "gates", 1,
        std::vector<designfile::OrderedIntEntry>{{0, "0", "A", 1, "", 0},
                                                 {1, "1", "A", 1, "", 0},
                                                 {2, "2", "B", 1, "", 0},
                                                 {3, "3", "A", 0, "", 0}}));
    EXPECT_EQ(pins[0]->swappablePins(), ItemSet({pins[1]}));
    EXPECT_EQ(pins[1]->swappablePins(), ItemSet({pins[0]}));
    EXPECT_TRUE(pins[2]->swappablePins().empty());
    EXPECT_TRUE(pins[3]->swappablePins().empty());
}

// The mirror image of a padstack on layers 0..1 of four is one on 2..3. It already exists in the
// library at the first attempt, but that is not enough: it must be among the via padstacks. Until
// then the side change leaves padstack and position alone.
TEST(DrilledItemTest, ViaChangesSideOnlyWithAMirroredPadstack) {
    TestBoard b = BoardBuilder().layers(4).build();
    auto top = padstack(b, 0, 1, box(-100, -100, 100, 100));
    auto bottom = padstack(b, 2, 3, box(-100, -100, 100, 100));
    auto through = padstack(b, 0, 3, box(-100, -100, 100, 100));
    auto blind = b->createVia(top, {0, 0}, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED, false);
    auto full = b->createVia(through, {0, 500}, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED, false);
    auto turnOver = [&](const ViaPtr& via) {
        // The via leaves the search tree while it changes and goes back in even when the side
        // change did nothing; otherwise it would stay on the board but be missing from searches.
        b->searchTrees().removeItem(*via);
        via->changeSide({1000, 0});
        b->searchTrees().insertItem(*via);
    };
    turnOver(blind);
    EXPECT_EQ(blind->getPadstack(), top);
    EXPECT_EQ(blind->getCentre(), IntegerPoint(0, 0));

    b->library().setViaPadstacks({top, bottom});
    turnOver(blind);
    EXPECT_EQ(blind->getPadstack(), bottom);
    // The mirror axis is x = 1000, so x = 0 becomes 2000 - 0 = 2000 and y stays.
    EXPECT_EQ(blind->getCentre(), IntegerPoint(2000, 0));
    EXPECT_EQ(blind->firstLayer(), 2);
    // The through padstack is not in the via list, but it covers 0..3 and is its own mirror image,
    // so the via changes side and keeps its padstack.
    turnOver(full);
    EXPECT_EQ(full->getPadstack(), through);
    EXPECT_EQ(full->getCentre(), IntegerPoint(2000, 500));
    EXPECT_TRUE(boardIsConsistent(b));
}

// Turns the exit restrictions into letters and distances that can be compared and printed. Their
// order is kept, so the expected lists check the order too, and a direction off the four axes
// shows up as "?" instead of being dropped.
std::vector<std::pair<std::string, double>> exits(const ComponentPin& pin, int layer) {
    std::vector<std::pair<std::string, double>> result;
    for (const AngledValue& exit : pin.exitRestrictions(layer)) {
        const char* name = "?";
        if (Direction::equals(exit.angle, Direction(Direction::DIRECTION_EAST))) name = "E";
        if (Direction::equals(exit.angle, Direction(Direction::DIRECTION_WEST))) name = "W";
        if (Direction::equals(exit.angle, Direction(Direction::DIRECTION_NORTH))) name = "N";
        if (Direction::equals(exit.angle, Direction(Direction::DIRECTION_SOUTH))) name = "S";
        result.emplace_back(name, exit.value);
    }
    return result;
}

// The value of an exit is the distance from the centre to that edge. A 400 by 100 pad may be left
// over its short ends, both at 200. At 200 by 100 the long sides open as well, at 50, but not when
// the package has four pins. A round pad has no restrictions.
TEST(DrilledItemTest, ExitRestrictionsFollowThePadShape) {
    using Exits = std::vector<std::pair<std::string, double>>;
    const struct {
        std::string name;
        geometry::ConvexOutlinePtr pad;
        // Number of pins in the package. It decides the two to one cases, which use the same pad
        // with 1 and with 4 pins.
        int pinCount;
        double rotation;
        Exits expected;
    } cases[] = {
        {"long pad", box(-200, -50, 200, 50), 1, 0.0, {{"E", 200}, {"W", 200}}},
        {"two to one, few pins", box(-100, -50, 100, 50), 1, 0.0, {{"E", 100}, {"W", 100}, {"N", 50}, {"S", 50}}},
        {"two to one, many pins", box(-100, -50, 100, 50), 4, 0.0, {{"E", 100}, {"W", 100}}},
        {"long pad turned", box(-200, -50, 200, 50), 1, 90.0, {{"N", 200}, {"S", 200}}},
        {"round pad", std::make_shared<const geometry::Circle>(IntegerPoint(0, 0), 100), 1, 0.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().build();
        auto stack = padstack(b, 0, 0, c.pad);
        PinPlacement placement{{0, 0}, c.rotation, true, {}, {}};
        for (int i = 0; i < c.pinCount; ++i)
            placement.pins.emplace_back(std::to_string(i), stack->number(), IntegerVector(2000 * i, 0), 0.0);
        auto pin = place(b, placement).second.front();
        EXPECT_EQ(exits(*pin, 0), c.expected);
        EXPECT_EQ(pin->hasExitRestrictions(), !c.expected.empty());
        // The pad is on layer 0 alone, so layer 1 has no shape to derive an exit from.
        EXPECT_TRUE(exits(*pin, 1).empty());
    }
}

TEST(DrilledItemTest, ExitPointsAndSmoothExitsOfALongPad) {
    TestBoard b = BoardBuilder().build();
    // Must be set before the exit points are asked for, since it enters their distance: 200 + 10 +
    // 5 = 215. The exit lies on the pad's axis, so the 300 in y of the first target does not show
    // in the result.
    b->rules().setRuleSetting(10.0);
    auto pin = placeOne(b, padstack(b, 0, 0, box(-200, -50, 200, 50)), {0, 0}, 0.0, true);
    // The pad grows by the rule setting and the half width: 15.
    EXPECT_EQ(pin->exitPoint({1000, 300}, 5, 0), geometry::RealPoint(215, 0));
    EXPECT_EQ(pin->exitPoint({-1000, 0}, 5, 0), geometry::RealPoint(-215, 0));
    // This chain leaves the pad over its upper edge at x = 100, where a long pad has no exit. The
    // answer is the east exit, the nearer of the two allowed ones.
    const auto northEast = geometry::LineChain::create(std::vector<IntegerPoint>{{0, 0}, {100, 0}, {100, 3000}});
    EXPECT_EQ(pin->smoothExitFrom(*northEast, 5, 0), Direction(Direction::DIRECTION_EAST));
    // The chain ends at x = 100, inside the pad, so it never leaves it and there is no exit to
    // correct.
    const auto inside = geometry::LineChain::create(std::vector<IntegerPoint>{{0, 0}, {100, 0}});
    EXPECT_EQ(pin->smoothExitFrom(*inside, 5, 0), std::nullopt);
    // The allowance of 49 is one below the pad's half height of 50. The two sizes after it are
    // full widths, 400 and 100, not distances from the centre.
    EXPECT_EQ(pin->exitAllowance(0), 49);
    EXPECT_EQ(pin->padMaxSize(0), 400.0);
    EXPECT_EQ(pin->padMinSize(0), 100.0);
    // A negative setting switches the exit rule off, so the call that gave 215 above now gives no
    // point.
    b->rules().setRuleSetting(-1.0);
    EXPECT_EQ(pin->exitPoint({1000, 300}, 5, 0), std::nullopt);
}

// The colours follow the layers an item covers, not its class: a via on two layers takes the via
// colours and one on a single layer takes the pin colours. The through via causes one drawing call
// per layer.
TEST(DrilledItemTest, DrawingChoosesColoursByKind) {
    TestBoard b = BoardBuilder().build();
    DrawingContext context(b->getBoardBox(), PanelSize{800, 800}, b->layers(), Locale());
    RecordingGraphics graphics(ScreenRectangle{0, 0, 800, 800});
    auto through = b.via({0, 0}, 100, {1});
    through->draw(&graphics, context);
    ASSERT_EQ(graphics.calls().size(), 2u);
    EXPECT_EQ(graphics.calls()[0].paint.colour, (*context.getViaColours(false))[0]);
    // The recorder collects calls until cleared, so without this the next count would include the
    // earlier drawing.
    graphics.clear();
    auto single = b.via({2000, 0}, 100, {1}, 0, 0);
    single->draw(&graphics, context);
    ASSERT_EQ(graphics.calls().size(), 1u);
    EXPECT_EQ(graphics.calls()[0].paint.colour, (*context.getPinColours())[0]);
    graphics.clear();
    // With both layer factors at 0 the via is invisible, and the drawing is skipped entirely
    // instead of being issued with no intensity.
    context.setLayerFactor(0, 0.0);
    context.setLayerFactor(1, 0.0);
    through->draw(&graphics, context);
    EXPECT_TRUE(graphics.calls().empty());
}

TEST(DrilledItemTest, InformationEntriesLinkThePadstack) {
    TestBoard b = BoardBuilder().build();
    auto via = b.via({0, 0}, 100, {1});
    auto pin = b.pin({2000, 0}, 100, {1});
    // One loop serves both kinds, since the cast below needs no more than the common base
    // DrilledItem. The padstack must be the first object of the first link, and the text opens
    // with a bold entry and closes with a line break.
    for (const BoardItemPtr& item : {BoardItemPtr(via), BoardItemPtr(pin)}) {
        RecordingInfoOutput out;
        item->printInfo(out, Locale());
        ASSERT_FALSE(out.links().empty());
        EXPECT_EQ(out.links().front().objects.front(), static_cast<const DrilledItem&>(*item).getPadstack());
        EXPECT_EQ(out.entries().front().kind, RecordingInfoOutput::Kind::BOLD);
        EXPECT_EQ(out.entries().back().kind, RecordingInfoOutput::Kind::NEW_LINE);
    }
}

} // namespace
} // namespace marrowick::board

// Net numbers need not be dense: what the board keeps per net for the kept
// contacts grows with the nets in use, not with the largest number (a vector
// by net number took gigabytes in an editing test, and here throws).
TEST(DrilledItemTest, KeptContactsOfALargeNetNumber) {
    // Close to the top of a 32-bit int, which ends at 2147483647, yet still a valid positive net
    // number.
    constexpr int LARGE_NET = 2'000'000'000;
    TestBoard b = BoardBuilder().layers(2).nets(2).build();
    auto pin = b.pin({0, 0}, 500, {LARGE_NET}, 0, 0);
    auto trace = b.trace({{0, 0}, {3000, 0}}, 0, 10, {LARGE_NET});
    EXPECT_EQ(pin->normalContacts().size(), 1u);
    // The read before this has filled the kept contacts, so the removal also checks that a change
    // of so large a net is noticed.
    b->removeItem(trace);
    EXPECT_EQ(pin->normalContacts().size(), 0u);
}
