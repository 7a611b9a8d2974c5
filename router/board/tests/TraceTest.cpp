// Traces on a board: contacts, joins and splits, centre-line changes with
// their partial tree updates, normalisation, pin exits and tightening.
#include "router/board/ItemSearchTree.h"
#include "router/board/RecordingItemOutputStream.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/TraceTightener.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/board/output/RecordingInfoOutput.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/BoardConsistency.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::LineChain;
using geometry::LineChainPtr;
using geometry::Point;
using testing::BoardBuilder;
using testing::boardIsConsistent;
using testing::TestBoard;

using testing::chain;

// The corners come in the trace's own direction, so a comparison with a literal list also checks
// that direction. Where the direction is open, the tests reverse the list first or use
// traceShapes.
std::vector<Point> corners(const PathTrace& trace) { return trace.getPolyline()->corners(); }

// Converts each integer corner to a Point, so that expected corner lists can be written as plain
// braces and compared with what corners returns.
std::vector<Point> points(std::vector<IntegerPoint> list) { return {list.begin(), list.end()}; }

// The cast is unchecked and relies on the traces of these boards being PathTraces. The result is a
// list of its own that shares ownership of the traces, so a test may split, join or remove traces
// while it walks the list.
std::vector<PathTracePtr> tracesOf(const TestBoard& b) {
    std::vector<PathTracePtr> result;
    for (const auto& trace : b->allTraces()) result.push_back(std::static_pointer_cast<PathTrace>(trace));
    return result;
}

// The traces of the board as corner lists, sorted, for comparisons that do
// not depend on ids or directions.
std::vector<std::vector<Point>> traceShapes(const TestBoard& b) {
    // Two steps make the result canonical: each list is turned to begin at its smaller end, then
    // the lists are sorted among themselves. A trace from (1000, 0) to (0, 0) is thus listed as
    // (0, 0), (1000, 0). Literal expectations have to be written in the same form.
    std::vector<std::vector<Point>> result;
    for (const PathTracePtr& trace : tracesOf(b)) {
        std::vector<Point> list = corners(*trace);
        // Reads both ends, so each trace must have at least one corner. When both ends are the
        // same point the list keeps its direction, so two opposite runs round the same ring would
        // still compare as different.
        if (list.back().compareTo(list.front()) < 0) std::reverse(list.begin(), list.end());
        result.push_back(std::move(list));
    }
    // Orders corner by corner: lists with the same first corner are ranked by their second. Hence
    // (1000, 0), (1000, 1000) comes before (1000, 0), (2000, 0).
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& c) {
        return std::lexicographical_compare(a.begin(), a.end(), c.begin(), c.end(),
                                            [](const Point& p, const Point& q) { return p.compareTo(q) < 0; });
    });
    return result;
}

TEST(TraceTest, LayerIsClampedIntoTheBoard) {
    TestBoard b = BoardBuilder().layers(4).build();
    const std::vector<int> nets{1};
    // On four layers the valid range is 0 to 3, so 7 becomes 3, -2 becomes 0 and 2 stays.
    const struct {
        int given;
        int stored;
    } cases[] = {{7, 3}, {-2, 0}, {2, 2}};
    for (const auto& c : cases) {
        // Built directly on the board's pointer and not inserted, which shows that the constructor
        // itself does the clamping, before any tree or item list is involved.
        PathTrace trace(chain({{0, 0}, {100, 0}}), c.given, 10, nets, 1, 0, 0, LockLevel::NOT_LOCKED, &b.board());
        EXPECT_EQ(trace.getLayer(), c.stored) << c.given;
        EXPECT_TRUE(trace.isOnLayer(c.stored));
        EXPECT_EQ(trace.firstLayer(), trace.lastLayer());
    }
    // A centre line without any lines is reported through the diagnostics and still gives a usable
    // object: exactly one report, and no shapes for the search trees.
    geometry::DiagnosticsCapture capture;
    PathTrace empty(LineChain::create(std::vector<geometry::Line>{}), 0, 10, nets, 1, 0, 0, LockLevel::NOT_LOCKED,
                    &b.board());
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(empty.treeShapeCount(), 0);
}

// One trace end is surrounded by near misses that each differ in one respect: another net, another
// layer, a via on the middle of the line, a pad just out of reach. Only the trace of the same net
// and layer that starts exactly at the corner counts as a contact.
TEST(TraceTest, ContactsAreExactAtEndCorners) {
    TestBoard b = BoardBuilder().build();
    auto a = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    auto sameNet = b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {1});
    auto otherNet = b.trace({{1000, 0}, {2000, 0}}, 0, 10, {2});
    auto otherLayer = b.trace({{1000, 0}, {1000, -1000}}, 1, 10, {1});
    auto viaInTheMiddle = b.via({500, 0}, 100, {1});
    // Its pad misses the start's copper by one unit.
    auto padNearTheEnd = b.pin({0, 111}, 100, {1});

    EXPECT_EQ(a->contactsAt(a->lastCorner(), false), ItemSet({sameNet}));
    // With true as the second argument the net no longer matters, but the layer still does: the
    // trace on layer 1 starts at the same point and stays out of the set.
    EXPECT_EQ(a->contactsAt(a->lastCorner(), true), ItemSet({sameNet, otherNet}));
    // A via on the middle of the trace and a pad just beside its start are
    // no contacts.
    EXPECT_TRUE(a->contactsAt(Point(IntegerPoint(500, 0)), false).empty());
    // The pad is centred at y = 111 with half size 100, so its lower edge is at 11, while the
    // trace's copper ends at 10.
    EXPECT_TRUE(a->contactsAtStart().empty());
    EXPECT_EQ(a->normalContacts(), ItemSet({sameNet}));
    EXPECT_EQ(otherLayer->contactsAtStart().size(), 0u);
    EXPECT_TRUE(viaInTheMiddle->normalContacts().empty());
    EXPECT_TRUE(padNearTheEnd->normalContacts().empty());
    // One open end is enough to dangle. The last corner has its contact, so the start, (0, 0), is
    // the one attach point left.
    EXPECT_TRUE(a->isDangling());
    EXPECT_EQ(a->attachPoints(), std::vector<IntegerPoint>{IntegerPoint(0, 0)});
}

// A loose end (nothing of its net meets it exactly) joins the pins of its net
// whose pads its copper overlaps, as hand-routed ends lie in their pads; the
// exact contacts that the editing code uses stay as they are.
TEST(TraceTest, LooseEndsJoinThePinsTheirCopperOverlaps) {
    // The pad's left edge is its centre less 50 and the copper reaches to x = 10. A centre at 59
    // puts the edge at 9, which overlaps by one unit; a centre at 61 puts it at 11, which misses.
    // The last two cases overlap well but fail on the net or on the kind of item.
    const struct {
        const char* what;
        IntegerPoint centre; // of a square pad of half size 50; the end is (0, 0), half width 10
        std::vector<int> nets;
        bool via;
        bool joined;
    } cases[] = {
        {"inside off the centre", {30, 20}, {1}, false, true},
        {"outside, its copper over the pad", {59, 0}, {1}, false, true},
        {"one unit beyond the copper", {61, 0}, {1}, false, false},
        {"a pin of another net", {30, 0}, {2}, false, false},
        {"a via, off its centre", {30, 0}, {1}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestBoard b = BoardBuilder().build();
        // Holds the start of the trace exactly at its centre, so that dangling and attach points
        // below depend on the end at (0, 0) alone.
        auto far = b.pin({-1000, 0}, 50, {1});
        auto trace = b.trace({{-1000, 0}, {0, 0}}, 0, 10, {1});
        // Pins and vias have different pointer types; both branches are converted to the common
        // item pointer so that the checks below need not tell them apart.
        const BoardItemPtr pad = c.via ? BoardItemPtr(b.via(c.centre, 50, c.nets)) : BoardItemPtr(b.pin(c.centre, 50, c.nets));
        const Point end = trace->lastCorner();
        // The exact query stays empty in every case, joined or not. The overlap with a pad is seen
        // by endContacts and by what builds on it.
        EXPECT_TRUE(trace->contactsAt(end, false).empty());
        EXPECT_EQ(trace->endContacts(end).contains(pad), c.joined);
        // The relation has to hold from both sides. If only one item saw the other, the connected
        // set would depend on the item the search starts from.
        EXPECT_EQ(pad->normalContacts().contains(trace), c.joined);
        EXPECT_EQ(trace->normalContacts().contains(pad), c.joined);
        EXPECT_EQ(trace->isDangling(), !c.joined);
        EXPECT_EQ(trace->attachPoints().empty(), c.joined);
        // Goes from the far pin through the trace to the pad, so it fails if the join is known to
        // the two neighbours but not followed by the connectivity search.
        EXPECT_EQ(far->connectedItems(-1).contains(pad), c.joined);
        if (c.joined) EXPECT_EQ(pad->contactPoint(*trace), end);
    }
    // An end met exactly by a trace of its net takes no pad besides.
    TestBoard b = BoardBuilder().build();
    // This pad spans x from -20 to 80 and so covers the end at (0, 0). It would be joined if no
    // other trace started there.
    auto pin = b.pin({30, 0}, 50, {1});
    auto trace = b.trace({{-1000, 0}, {0, 0}}, 0, 10, {1});
    auto onward = b.trace({{0, 0}, {0, 500}}, 0, 10, {1});
    EXPECT_EQ(trace->endContacts(trace->lastCorner()), ItemSet({onward}));
    EXPECT_FALSE(pin->normalContacts().contains(trace));
}

// The host draws a pad's rounded corners a few micrometres inside the design
// file's polygon: an end whose copper reaches the pad by less than that is
// open there, and so on the board. A board of 10 units per micrometre, a
// trace of half width 750 (as on a fine-pitch board), a square pad of half
// size 1500; the end at (0, 0) and the pad to its right.
TEST(TraceTest, AnEndJoinsAPadItsCopperReachesByMoreThanTheHostsArcError) {
    // Overlap is 750 less the pad's left edge, which is the centre less 1500. A centre at 2190
    // gives 750 - 690 = 60 units, or 6 um, and joins; 2210 gives 40 units, or 4 um, and does not.
    // The limit therefore lies between these two.
    const struct {
        const char* what;
        int padCentreX;
        bool joined;
    } cases[] = {
        {"in the pad", 1400, true},
        {"its copper over the pad by half its width", 1875, true},
        {"its copper 6 um over the pad", 2190, true},
        {"its copper 4 um over the pad", 2210, false},
        {"its copper 0.2 um over the pad", 2248, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The resolution must be set, since the limit is a physical length. In the test before, on
        // a board with the builder's default resolution, an overlap of a single unit was enough.
        TestBoard b = BoardBuilder().resolution(LengthUnit::MICROMETER, 10).build();
        auto far = b.pin({-100000, 0}, 1500, {1});
        auto trace = b.trace({{-100000, 0}, {0, 0}}, 0, 750, {1});
        auto pad = b.pin({c.padCentreX, 0}, 1500, {1});
        EXPECT_EQ(pad->touchesTraceEnd(trace->lastCorner(), 0, 750), c.joined);
        EXPECT_EQ(trace->normalContacts().contains(pad), c.joined);
        EXPECT_EQ(far->connectedItems(-1).contains(pad), c.joined);
    }
}

// A plane of its net under the end does not hide the pad the end's copper
// overlaps: the plane's piece there may be cut off from the pad's own.
TEST(TraceTest, AnEndOnAPlaneStillJoinsThePadItsCopperOverlaps) {
    TestBoard b = BoardBuilder().build();
    auto pin = b.pin({30, 20}, 50, {1});
    auto trace = b.trace({{-1000, 0}, {0, 0}}, 0, 10, {1});
    // The area reaches to x = 5 and so contains the end at (0, 0), which makes it an exact contact
    // there. The pin's pad also covers the end, but its centre is elsewhere.
    auto plane = b.copperArea(geometry::AxisBox(IntegerPoint(-200, -200), IntegerPoint(5, 200)), 0, {1});
    const Point end = trace->lastCorner();
    // Asserted first because the case is only meaningful if the exact query finds the plane and
    // nothing else. Unlike an exact contact with a trace, this one must not stop the search for
    // pads.
    ASSERT_EQ(trace->contactsAt(end, false), ItemSet({plane}));
    EXPECT_EQ(trace->endContacts(end), ItemSet({plane, pin}));
    EXPECT_TRUE(pin->normalContacts().contains(trace));
    EXPECT_EQ(pin->contactPoint(*trace), end);
}

// A via whose pad lies in a pin's pad of its net joins the pin.
TEST(TraceTest, ViaInsideAPinJoinsIt) {
    TestBoard b = BoardBuilder().build();
    auto pin = b.pin({0, 0}, 100, {1});
    auto via = b.via({40, 30}, 20, {1});
    // The mirror image of the first via, equally deep inside the pad, so that the net is the only
    // thing that can keep it apart.
    auto foreign = b.via({-40, -30}, 20, {2});
    EXPECT_TRUE(pin->normalContacts().contains(via));
    EXPECT_TRUE(via->normalContacts().contains(pin));
    EXPECT_FALSE(pin->normalContacts().contains(foreign));
}

// The tidy-up keeps a stub from a pin's centre that ends loose in the same
// pad (no loop), leaves a read design's loose end where it is, and the
// routing's tidy-up leads the loose end on to the pin's centre.
TEST(TraceTest, LooseEndsInAPinAreKeptAndLedToItsCentre) {
    // Both runs use the same board. The flag is passed on to normalizeTraces and decides whether
    // the end at (45, 30), inside the pad but off its centre, is moved.
    for (bool lead : {false, true}) {
        SCOPED_TRACE(lead);
        TestBoard b = BoardBuilder().build();
        auto pin = b.pin({0, 0}, 50, {1});
        auto far = b.pin({1000, 30}, 50, {1});
        auto stub = b.trace({{0, 0}, {40, 0}}, 0, 10, {1});
        auto joined = b.trace({{1000, 30}, {45, 30}}, 0, 10, {1});
        // Both ends of the stub lie in the same pad, one at the centre and one loose. That must
        // not be taken for a loop, or the tidy-up would have a reason to remove it.
        EXPECT_FALSE(stub->closesLoop());
        EXPECT_FALSE(joined->closesLoop());
        b->normalizeTraces(1, lead);
        EXPECT_TRUE(stub->isOnBoard());
        ASSERT_TRUE(joined->isOnBoard());
        // Holds for both values of the flag: leading the end to the centre makes the contact exact
        // but is not what connects the pins.
        EXPECT_TRUE(far->connectedItems(1).contains(pin));
        const std::vector<Point> corners = joined->getPolyline()->corners();
        // The last segment runs on along y = 30 until it is level with the centre, then a new
        // segment drops to it. So (45, 30) is replaced by (0, 30) and (0, 0) is added.
        if (lead) {
            EXPECT_EQ(corners, (std::vector<Point>{Point(IntegerPoint(1000, 30)), Point(IntegerPoint(0, 30)),
                                                   Point(IntegerPoint(0, 0))}));
            EXPECT_TRUE(joined->contactsAtEnd().contains(pin));
        } else {
            EXPECT_EQ(corners, (std::vector<Point>{Point(IntegerPoint(1000, 30)), Point(IntegerPoint(45, 30))}));
        }
        EXPECT_TRUE(boardIsConsistent(b));
    }
}

// A read design's trace that ends on the middle of another trace of its net,
// anywhere its copper overlaps the other's, runs on to the other's centre
// line and the two join there; one unit further off it stays open.
TEST(TraceTest, LooseEndsOnATraceJoinIt) {
    // The two half widths add up to 40. An end at y = 40 still touches the other trace's copper
    // and is joined; at 41 there is a gap of one unit.
    const struct {
        int endY; // the end of the branch; both half widths are 20
        bool joined;
    } cases[] = {{0, true}, {12, true}, {40, true}, {41, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endY);
        TestBoard b = BoardBuilder().build();
        auto left = b.pin({0, 0}, 50, {1});
        auto right = b.pin({2000, 0}, 50, {1});
        auto top = b.pin({1000, 1000}, 50, {1});
        b.trace({{0, 0}, {2000, 0}}, 0, 20, {1});
        auto branch = b.trace({{1000, 1000}, {1000, c.endY}}, 0, 20, {1});
        // This call brings the end on to the other trace's centre line. Contacts between traces
        // are made at end corners, so the through trace must then be cut at (1000, 0), which is
        // left to the normalisation that follows. The order of the two calls matters.
        b->joinLooseEndsToTraces(1);
        b->normalizeTraces(1, false);
        const ItemSet joined = top->connectedItems(1);
        // Both outer pins are asked for, because reaching just one would mean that only one half
        // of the through trace is attached at the junction.
        EXPECT_EQ(joined.contains(left) && joined.contains(right), c.joined);
        ASSERT_TRUE(branch->isOnBoard());
        // The branch is still the same object and keeps its direction, with its last corner at the
        // junction. In the open case that corner must not have moved at all.
        EXPECT_EQ(branch->lastCorner(), Point(IntegerPoint(1000, c.joined ? 0 : c.endY)));
        EXPECT_TRUE(boardIsConsistent(b));
    }
}

// A contact point exists only if two traces share exactly one end on a common layer. Sharing none,
// or both, gives an empty result.
TEST(TraceTest, ContactPointsBetweenTraces) {
    TestBoard b = BoardBuilder().build();
    auto a = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    auto meeting = b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {1});
    auto bothEnds = b.trace({{0, 0}, {500, 500}, {1000, 0}}, 0, 10, {1});
    // Starts at the same coordinates as the others but on layer 1, so the equal corner must not
    // count.
    auto elsewhere = b.trace({{1000, 0}, {2000, 0}}, 1, 10, {1});
    EXPECT_EQ(a->contactPoint(*meeting), Point(IntegerPoint(1000, 0)));
    EXPECT_EQ(meeting->contactPoint(*a), Point(IntegerPoint(1000, 0)));
    // Two traces sharing both ends form a loop: no single contact point.
    EXPECT_EQ(a->contactPoint(*bothEnds), std::nullopt);
    // The item meant is the detour over (500, 500), which begins and ends where this trace does.
    EXPECT_TRUE(a->touchesSameItemAtBothEnds());
    EXPECT_EQ(a->contactPoint(*elsewhere), std::nullopt);
    // Halfway between the ends the last corner wins.
    EXPECT_EQ(a->nearestEndCorner(Point(IntegerPoint(500, 7))), a->lastCorner());
    // Here the distances to the ends differ by two units along x, 499 against 501, which is enough
    // to decide for the first corner.
    EXPECT_EQ(a->nearestEndCorner(Point(IntegerPoint(499, 7))), a->firstCorner());
}

// With both ends on pin centres nothing is left open, so the trace offers no attach points and
// does not dangle, and each pin is found at its own end.
TEST(TraceTest, TraceBetweenTwoPinsHasNoAttachPoints) {
    TestBoard b = BoardBuilder().build();
    auto from = b.pin({0, 0}, 100, {1});
    auto to = b.pin({3000, 0}, 100, {1});
    auto trace = b.trace({{0, 0}, {3000, 0}}, 0, 10, {1});
    EXPECT_TRUE(trace->attachPoints().empty());
    EXPECT_FALSE(trace->isDangling());
    EXPECT_EQ(trace->endPins(), ItemSet({from, to}));
    EXPECT_TRUE(trace->contactPoint(*from));
}

TEST(TraceTest, PushLockByLevelOrNetClass) {
    TestBoard b = BoardBuilder().build();
    auto plain = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    auto locked = b.trace({{0, 100}, {1000, 100}}, 0, 10, {2}, LockLevel::PUSH_LOCKED);
    // A trace without any net carries no lock, yet it still may not be pushed.
    auto withoutNet = b.trace({{0, 200}, {1000, 200}}, 0, 10, {});
    EXPECT_FALSE(plain->isPushLocked());
    EXPECT_TRUE(plain->isPushable());
    EXPECT_TRUE(locked->isPushLocked());
    EXPECT_FALSE(withoutNet->isPushable());
    auto fixedClass = b->rules().addNetClass("fixed");
    fixedClass->setPushLocked(true);
    // The class is changed after the trace was made, and the trace itself is not touched. The
    // answer must therefore be worked out from the net's current class at each call and not be
    // stored in the trace.
    b->rules().netTable().getNet(1)->setNetClass(fixedClass);
    EXPECT_TRUE(plain->isPushLocked());
}

// The list in joined has to start at its smaller end, since the test turns the result that way
// before comparing. Corners that become collinear are left out of it: (1000, 0) vanishes from the
// straight cases and stays in the bent one.
struct JoinCase {
    std::string name;
    std::vector<IntegerPoint> first;
    std::vector<IntegerPoint> second;
    std::vector<IntegerPoint> joined;
};

TEST(TraceTest, CombineJoinsContinuationsWhateverTheirDirection) {
    const std::vector<JoinCase> cases{
        {"collinear, end to start", {{0, 0}, {1000, 0}}, {{1000, 0}, {2000, 0}}, {{0, 0}, {2000, 0}}},
        {"collinear, end to end", {{0, 0}, {1000, 0}}, {{2000, 0}, {1000, 0}}, {{0, 0}, {2000, 0}}},
        {"collinear, start to start", {{1000, 0}, {0, 0}}, {{1000, 0}, {2000, 0}}, {{0, 0}, {2000, 0}}},
        {"bend at the joint", {{0, 0}, {1000, 0}}, {{1000, 0}, {2000, 1000}}, {{0, 0}, {1000, 0}, {2000, 1000}}},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().build();
        auto first = b.trace(c.first, 0, 10, {1});
        auto second = b.trace(c.second, 0, 10, {1});
        ASSERT_TRUE(first->combine());
        ASSERT_EQ(tracesOf(b).size(), 1u);
        std::vector<Point> got = corners(*tracesOf(b).front());
        // The direction of the joined trace is not part of what is promised here, so it is
        // normalised before the comparison.
        if (got.front().compareTo(got.back()) > 0) std::reverse(got.begin(), got.end());
        EXPECT_EQ(got, points(c.joined));
        EXPECT_TRUE(boardIsConsistent(b));
    }
}

// Each case after the first changes a single property of the second trace, so a failure points to
// the condition that was missed. A third trace at the joint also prevents joining, as the end it
// attaches to would disappear.
TEST(TraceTest, CombineNeedsEqualWidthNetsLockAndASingleContact) {
    const struct {
        std::string name;
        int halfWidth;
        int net;
        LockLevel lock;
        bool branch;
        bool joins;
    } cases[] = {
        {"equal", 10, 1, LockLevel::NOT_LOCKED, false, true},
        {"other width", 20, 1, LockLevel::NOT_LOCKED, false, false},
        {"other net", 10, 2, LockLevel::NOT_LOCKED, false, false},
        {"other lock level", 10, 1, LockLevel::PUSH_LOCKED, false, false},
        {"branch at the joint", 10, 1, LockLevel::NOT_LOCKED, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().build();
        auto first = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
        b.trace({{1000, 0}, {2000, 0}}, 0, c.halfWidth, {c.net}, c.lock);
        if (c.branch) b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {1});
        EXPECT_EQ(first->combine(), c.joins);
        // The two traces count as one if joined and as two if not, plus one for the branch. The
        // branch case therefore expects three.
        EXPECT_EQ(tracesOf(b).size(), (c.joins ? 1u : 2u) + (c.branch ? 1u : 0u));
    }
}

// Starts from the middle piece, so the joining has to go on at both ends, and on the right beyond
// the direct neighbour, until no continuation is left.
TEST(TraceTest, CombineJoinsAWholeChainAndUndoBringsItBack) {
    TestBoard b = BoardBuilder().build();
    auto middle = b.trace({{1000, 0}, {2000, 0}}, 0, 10, {1});
    b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    b.trace({{2000, 0}, {3000, 1000}}, 0, 10, {1});
    b.trace({{3000, 1000}, {4000, 1000}}, 0, 10, {1});
    const auto before = traceShapes(b);
    // The snapshot has to be taken before the change, because undo returns to this state.
    b->newSnapshot();
    ASSERT_TRUE(middle->combine());
    ASSERT_EQ(tracesOf(b).size(), 1u);
    // Five distinct points go in. (1000, 0) lies on the straight run from (0, 0) to (2000, 0) and
    // is dropped, which leaves four corners.
    EXPECT_EQ(corners(*tracesOf(b).front()).size(), 4u);
    EXPECT_TRUE(boardIsConsistent(b));
    ASSERT_TRUE(b->undo(nullptr));
    EXPECT_EQ(traceShapes(b), before);
    EXPECT_TRUE(boardIsConsistent(b));
}

// The split replaces the trace by two new ones that meet at the point, in the old direction.
// Joining them drops that point again because it lies within a straight segment, so the original
// corner list must come back exactly.
TEST(TraceTest, SplitAndCombineRoundTrip) {
    const std::vector<IntegerPoint> path{{0, 0}, {3000, 0}, {5000, 2000}, {5000, 6000}};
    const struct {
        std::string name;
        IntegerPoint at;
    } cases[] = {
        {"first segment", {1000, 0}},
        {"diagonal segment", {4000, 1000}},
        {"last segment", {5000, 5999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().build();
        auto trace = b.trace(path, 0, 10, {1});
        const std::optional<PathTracePair> parts = trace->splitAt(c.at);
        ASSERT_TRUE(parts);
        // The old object is off the board after a split, so a caller must go on with the returned
        // parts and not with the pointer it called splitAt on.
        EXPECT_FALSE(trace->isOnBoard());
        EXPECT_EQ((*parts)[0]->lastCorner(), Point(c.at));
        EXPECT_EQ((*parts)[1]->firstCorner(), Point(c.at));
        EXPECT_EQ(tracesOf(b).size(), 2u);
        ASSERT_TRUE((*parts)[0]->combine());
        ASSERT_EQ(tracesOf(b).size(), 1u);
        // Compared without reversing: joining from the first part must keep the direction of the
        // original path.
        EXPECT_EQ(corners(*tracesOf(b).front()), points(path));
        EXPECT_TRUE(boardIsConsistent(b));
    }
    // No segment holds the point; a point at the trace's end splits nothing.
    TestBoard b = BoardBuilder().build();
    auto trace = b.trace(path, 0, 10, {1});
    // One unit beside the segment is already a miss; the point is not snapped to the line.
    EXPECT_FALSE(trace->splitAt({1000, 1}));
    EXPECT_FALSE(trace->splitAt({0, 0}));
    EXPECT_TRUE(trace->isOnBoard());
}

// The pad covers x from -300 to 300. A cut at 200 would leave two ends inside the pad and off its
// centre, so it is refused and the trace stays whole, while 1000 is outside the pad and works.
TEST(TraceTest, SplitInsideAPinOffItsCentreIsBlocked) {
    TestBoard b = BoardBuilder().build();
    b.pin({0, 0}, 300, {1});
    auto trace = b.trace({{0, 0}, {2000, 0}}, 0, 10, {1});
    EXPECT_FALSE(trace->splitAt({200, 0}));
    EXPECT_TRUE(trace->isOnBoard());
    EXPECT_TRUE(trace->splitAt({1000, 0}));
    // A pin of another net does not block.
    TestBoard other = BoardBuilder().build();
    other.pin({0, 0}, 300, {2});
    auto foreign = other.trace({{-1000, 0}, {2000, 0}}, 0, 10, {1});
    EXPECT_TRUE(foreign->splitAt({200, 0}));
}

TEST(TraceTest, NormalizeSplitsCrossingTracesAndTracesThroughVias) {
    TestBoard b = BoardBuilder().build();
    auto horizontal = b.trace({{0, 0}, {2000, 0}}, 0, 10, {1});
    b.trace({{1000, -1000}, {1000, 1000}}, 0, 10, {1});
    b.trace({{1500, -1000}, {1500, 1000}}, 0, 10, {2});
    b.via({500, 0}, 100, {1});
    // Called on the horizontal trace alone, yet the vertical trace of the same net is cut as well,
    // since a crossing needs end corners on both sides to become a contact.
    EXPECT_TRUE(horizontal->normalize(nullptr));
    // The net-1 horizontal trace is cut at the via and at the crossing, the
    // vertical one at the crossing; the net-2 trace stays whole.
    const std::vector<std::vector<Point>> expected{
        points({{0, 0}, {500, 0}}),          points({{500, 0}, {1000, 0}}),
        points({{1000, -1000}, {1000, 0}}),  points({{1000, 0}, {1000, 1000}}),
        points({{1000, 0}, {2000, 0}}),      points({{1500, -1000}, {1500, 1000}}),
    };
    EXPECT_EQ(traceShapes(b), expected);
    EXPECT_TRUE(boardIsConsistent(b));
    // A second pass must find nothing to do. Otherwise code that normalises until nothing changes
    // would not come to an end.
    for (const PathTracePtr& trace : tracesOf(b)) EXPECT_FALSE(trace->normalize(nullptr));
}

// The via sits on the second segment. An area by the first segment must leave the trace alone; an
// area that is no more than the via's centre is enough to have it cut there.
TEST(TraceTest, NormalizeOnlyLooksAtSegmentsInTheArea) {
    TestBoard b = BoardBuilder().build();
    auto trace = b.trace({{0, 0}, {2000, 0}, {2000, 2000}}, 0, 10, {1});
    b.via({2000, 1000}, 100, {1});
    const geometry::OctagonBox away(0, -100, 500, 100, -600, 600, -100, 600);
    EXPECT_FALSE(trace->normalize(&away));
    EXPECT_EQ(tracesOf(b).size(), 1u);
    const geometry::OctagonBox around = geometry::IntegerPoint(2000, 1000).boundingOctagon();
    EXPECT_TRUE(trace->normalize(&around));
    EXPECT_EQ(tracesOf(b).size(), 2u);
}

// The two traces run over the same ground in opposite directions, so joined end to end they would
// lead from (0, 0) back to (0, 0). The test requires only that no such closed trace remains, not
// how many traces are left.
TEST(TraceTest, NormalizeRemovesATraceThatEndsWhereItStarts) {
    TestBoard b = BoardBuilder().build();
    auto there = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    b.trace({{1000, 0}, {0, 0}}, 0, 10, {1});
    there->normalize(nullptr);
    for (const PathTracePtr& trace : tracesOf(b)) EXPECT_FALSE(trace->firstCorner() == trace->lastCorner());
    EXPECT_TRUE(boardIsConsistent(b));
}

TEST(TraceTest, CopperAreaUnderBothEndsMakesATraceRedundant) {
    TestBoard b = BoardBuilder().build();
    b.copperArea(geometry::AxisBox(-500, -500, 3000, 500), 0, {1});
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    // The area already connects both ends, so the trace adds nothing. It is removed, and the empty
    // list tells the caller that no piece of it is left.
    EXPECT_TRUE(trace->splitAtContacts(nullptr).empty());
    EXPECT_FALSE(trace->isOnBoard());
    // A user-locked trace stays.
    auto locked = b.trace({{0, 100}, {1000, 100}}, 0, 10, {1}, LockLevel::USER_LOCKED);
    // It also has both ends in the area, but the lock keeps it, and the single entry stands for
    // the uncut trace.
    EXPECT_EQ(locked->splitAtContacts(nullptr).size(), 1u);
}

// The square is built side by side. With three sides the start of the first trace is still free,
// so there is no loop; the fourth side leads back to (0, 0) and closes it.
TEST(TraceTest, ClosesLoopThroughOtherItems) {
    TestBoard b = BoardBuilder().build();
    auto a = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {1});
    EXPECT_FALSE(a->closesLoop());
    b.trace({{1000, 1000}, {0, 1000}}, 0, 10, {1});
    EXPECT_FALSE(a->closesLoop());
    b.trace({{0, 1000}, {0, 0}}, 0, 10, {1});
    EXPECT_TRUE(a->closesLoop());
}

TEST(TraceTest, ChangePolylineTakesANewLineThatExtendsOrShortensTheOld) {
    const std::vector<IntegerPoint> path{{0, 0}, {1000, 0}, {2000, 1000}, {3000, 1000}};
    LineChainPtr longer = chain(path);
    std::vector<geometry::Line> lines = longer->lines();
    // Dropping the last line takes away the last segment, from (2000, 1000) to (3000, 1000). What
    // remains is a true prefix of the line list.
    lines.pop_back();
    LineChainPtr prefix = LineChain::create(lines);
    for (bool shorten : {true, false}) {
        SCOPED_TRACE(shorten ? "new line is a prefix of the old" : "old line is a prefix of the new");
        TestBoard b = BoardBuilder().build();
        auto trace = b.trace(path, 0, 10, {1});
        // For the lengthening case the trace is first cut back to the prefix, so that the change
        // under test really starts from the shorter line.
        if (!shorten) trace->changePolyline(prefix);
        const LineChainPtr wanted = shorten ? prefix : longer;
        trace->changePolyline(wanted);
        EXPECT_TRUE(trace->getPolyline()->sameLines(*wanted));
        EXPECT_TRUE(boardIsConsistent(b));
        // The trees hold the new centre line: a probe on the part that only
        // the longer line has finds the trace exactly when it is there.
        const geometry::AxisBox probe(2900, 990, 2910, 1010);
        // The probe lies around y = 1000 between x = 2900 and 2910, on the segment that the prefix
        // lacks. A stale tree entry would show up when shortening and a missing one when
        // lengthening.
        const bool found = !b->overlappingItems(probe, 0).empty();
        EXPECT_EQ(found, !shorten);
    }
}

// Random edits of a long trace's corners: after every change the shapes in
// every tree equal those built from scratch, and undo brings back the old
// centre line.
TEST(TraceTest, PartialTreeUpdatesMatchShapesBuiltFromScratch) {
    // The fixed seed makes each run the same, and it is put into the failure message so that a
    // failing sequence can be repeated.
    const std::uint64_t seed = 20240605;
    SCOPED_TRACE("seed " + std::to_string(seed));
    geometry::Random random(seed);
    TestBoard b = BoardBuilder().clearance(100).build();
    b.via({-5000, -5000}, 200, {2});
    std::vector<IntegerPoint> path;
    // A sawtooth of 40 corners: x grows by 1000 each time and y goes 0, 700, 1400 and back to 0. A
    // long trace leaves many segments away from each edit, whose shapes a partial update may keep.
    for (int i = 0; i < 40; ++i) path.emplace_back(1000 * i, (i % 3) * 700);
    auto trace = b.trace(path, 0, 50, {1});
    SearchTreeSet& trees = b->searchTrees();
    // Called for its effect and not its result: the tree has to be there before the edits if it is
    // to be updated along with them and checked in the loop.
    trees.treeFor(1);
    for (int step = 0; step < 60; ++step) {
        std::vector<IntegerPoint> next = path;
        const std::size_t i = static_cast<std::size_t>(random.below(next.size()));
        switch (random.below(3)) {
        // Lifts one corner by 100 to 500, which changes the two segments that meet there, or just
        // one at an end of the path.
        case 0: next[i].y += static_cast<int>(random.below(5)) * 100 + 100; break;
        case 1:
            // Shifts the later segments down by one index. The size check keeps at least three
            // corners; at three, nothing is erased and the same line is set again.
            if (next.size() > 3) next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        default:
            // Adds a spike 5000 above the chosen corner and so shifts the later segments up by one
            // index. The new point is computed before the insertion moves the elements it is read
            // from.
            next.insert(next.begin() + static_cast<std::ptrdiff_t>(i),
                        IntegerPoint(next[i].x - 300, next[i].y + 5000));
            break;
        }
        // One snapshot for each step, so that a single undo takes back exactly this edit.
        b->newSnapshot();
        const LineChainPtr before = trace->getPolyline();
        trace->changePolyline(chain(next));
        ASSERT_TRUE(trace->isOnBoard()) << step;
        for (const auto& tree : trees.trees()) {
            // The stored shapes, which the change updated, are compared with shapes computed anew
            // from the same centre line. The number is checked first because the loop below
            // indexes both lists.
            const TreeShapesPtr cached = trace->treeShapesIn(*tree);
            const TreeShapes fresh = tree->traceTreeShapes(*trace);
            ASSERT_EQ(cached->size(), fresh.size()) << step;
            for (std::size_t k = 0; k < fresh.size(); ++k)
                ASSERT_EQ((*cached)[k]->floatCorners(), fresh[k]->floatCorners()) << step << " shape " << k;
            ASSERT_TRUE(tree->validateEntries(*trace)) << step;
        }
        if (random.below(4) == 0) {
            ASSERT_TRUE(b->undo(nullptr));
            // Undo may put another object on the board under the same id, so the trace is fetched
            // again instead of using the old pointer.
            trace = std::static_pointer_cast<PathTrace>(b->getItemById(trace->getId()));
            ASSERT_TRUE(trace->getPolyline()->sameLines(*before)) << step;
            ASSERT_TRUE(boardIsConsistent(b)) << step;
        } else {
            // The model path moves on only if the edit was kept. After an undo it stays as it was
            // and so still matches the trace for the next step.
            path = next;
        }
    }
}

TEST(TraceTest, ChangePolylineOffTheBoardOnlyStores) {
    TestBoard b = BoardBuilder().build();
    const std::vector<int> nets{1};
    PathTrace loose(chain({{0, 0}, {100, 0}}), 0, 10, nets, 1, 0, 0, LockLevel::NOT_LOCKED, &b.board());
    const LineChainPtr next = chain({{0, 0}, {200, 0}});
    loose.changePolyline(next);
    // The pointers are compared, not the lines: off the board the given chain is taken over as it
    // is, with no tree entries to update.
    EXPECT_EQ(loose.getPolyline(), next);
    EXPECT_FALSE(loose.isOnBoard());
}

TEST(TraceTest, SegmentShapesAndValidation) {
    TestBoard b = BoardBuilder().build();
    auto trace = b.trace({{0, 0}, {1000, 0}, {1000, 1000}}, 0, 10, {1});
    ASSERT_NE(trace->segmentShape(1), nullptr);
    // Segments are counted from 0, so 1 is the vertical one. Its box has no width at x = 1000,
    // which shows that the shape is the bare centre line without the half width of 10.
    EXPECT_EQ(trace->segmentShape(1)->boundingBox(), geometry::AxisBox(1000, 0, 1000, 1000));
    geometry::DiagnosticsCapture capture;
    // Three corners give two segments, so index 2 is out of range. The result is a null pointer
    // and one report, which callers have to expect.
    EXPECT_EQ(trace->segmentShape(2), nullptr);
    EXPECT_EQ(capture.count(), 1u);
    capture.clear();
    EXPECT_TRUE(trace->validate());
    // A trace that ends on its own first corner can be inserted, but validate refuses and reports
    // it.
    auto ring = b.trace({{0, 2000}, {1000, 2000}, {1000, 3000}, {0, 2000}}, 0, 10, {1});
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->validate());
    EXPECT_GE(capture.count(), 1u);
}

// A tightener that always proposes the same centre line.
class FixedTightener final : public TraceTightener {
public:
    FixedTightener(LineChainPtr result, std::vector<int> nets) : result_(std::move(result)), nets_(std::move(nets)) {}
    // The span points into this object's own list, so it is valid only as long as the tightener
    // lives and nets_ is not changed.
    std::span<const int> netFilter() const override { return nets_; }
    LineChainPtr tighten(const LineChainPtr& polyline, int, int, std::span<const int>, int,
                         const ItemSet& ignoreItems) override {
        ++calls;
        ignored = ignoreItems;
        // Without a preset result the given chain itself is returned, which the trace has to treat
        // as no improvement.
        return result_ ? result_ : polyline;
    }
    // Lets a test tell a trace that never asked the tightener from one that asked and got nothing
    // better.
    int calls = 0;
    ItemSet ignored;

private:
    LineChainPtr result_;
    std::vector<int> nets_;
};

TEST(TraceTest, TightenWithAppliesTheTightenersLine) {
    TestBoard b = BoardBuilder().build();
    auto pin = b.pin({0, 0}, 100, {1});
    auto trace = b.trace({{0, 0}, {1000, 1000}, {2000, 0}}, 0, 10, {1});
    const LineChainPtr straight = chain({{0, 0}, {2000, 0}});
    FixedTightener tightener(straight, {1});
    EXPECT_TRUE(trace->tightenWith(tightener));
    EXPECT_EQ(trace->getPolyline(), straight);
    // The pin at the trace's start is handed over as an item to ignore; otherwise the trace's own
    // contact would count as an obstacle to the new line.
    EXPECT_EQ(tightener.ignored, ItemSet({pin}));
    // An empty net filter lets every net through: the trace of net 1 does ask this tightener, as
    // the count of one at the end shows.
    FixedTightener unchanged(nullptr, {});
    EXPECT_FALSE(trace->tightenWith(unchanged));
    FixedTightener otherNets(straight, {2});
    EXPECT_FALSE(trace->tightenWith(otherNets));
    EXPECT_EQ(otherNets.calls, 0);
    auto locked = b.trace({{0, 500}, {1000, 1500}, {2000, 500}}, 0, 10, {1}, LockLevel::PUSH_LOCKED);
    // A push-locked trace is turned away before the tightener is asked, so the count stays at the
    // one call made above.
    EXPECT_FALSE(locked->tightenWith(unchanged));
    EXPECT_EQ(unchanged.calls, 1);
}

// A pin whose pad is long along x wants traces to leave east or west.
TestBoard boardWithExitRule() {
    // With these values the clearance decides the exit length, not the rule setting: max(10, 20 +
    // 1) = 21.
    TestBoard b = BoardBuilder().clearance(20).build();
    b->rules().setRuleSetting(10.0);
    return b;
}

ComponentPinPtr longPin(TestBoard& b, IntegerPoint at) {
    designfile::Padstacks& padstacks = *b->library().padstacks();
    // One entry for each layer. Only layer 0 gets a shape, 800 by 200 around the centre; the other
    // entry stays null, so the pad exists on one layer.
    std::vector<geometry::ConvexOutlinePtr> shapes(2);
    shapes[0] = std::make_shared<const geometry::AxisBox>(-400, -100, 400, 100);
    auto stack = padstacks.add("long", std::move(shapes), false, false);
    auto package = std::make_shared<const designfile::Package>(
        "long", 1, std::vector<designfile::PackagePin>{{"1", stack->number(), {0, 0}, 0.0}}, std::nullopt,
        std::vector<designfile::PackageOutline>{}, std::vector<designfile::PackageOutline>{},
        std::vector<designfile::PackageOutline>{}, true, b->library().padstacks());
    // The package's single pin has offset (0, 0) and the component is not rotated, so the pin's
    // centre is at the given point and its long axis runs along x.
    auto component = b->components().add("U1", at, 0.0, true, package, package, false);
    return b->createPin(component->no(), 0, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED);
}

TEST(TraceTest, PinExitIsValidAlongTheLongAxisFarEnough) {
    TestBoard b = boardWithExitRule();
    longPin(b, {0, 0});
    // The first segment must reach past the pad (400) by the half width (10)
    // plus max(rule setting, clearance + 1) = 21.
    const struct {
        // The corner after the pin must be at least 400 + 10 + 21 = 431 from the centre, so 431
        // passes and 430 does not. North fails however long it is, as the direction is tested too.
        std::string name;
        std::vector<IntegerPoint> corners;
        bool valid;
    } cases[] = {
        {"east, long enough", {{0, 0}, {431, 0}, {431, 1000}}, true},
        {"east, too short", {{0, 0}, {430, 0}, {430, 1000}}, false},
        {"west", {{0, 0}, {-2000, 0}}, true},
        {"north", {{0, 0}, {0, 2000}}, false},
        {"diagonal", {{0, 0}, {2000, 2000}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto trace = b.trace(c.corners, 0, 10, {1});
        EXPECT_EQ(trace->validatePinExit(true), c.valid);
        // The far end has no pin.
        EXPECT_TRUE(trace->validatePinExit(false));
        // Removed so that the next case meets a pin with no other trace on it.
        b->removeItem(*trace);
    }
}

TEST(TraceTest, SmoothEndAtPinLeavesAlongAnAllowedExit) {
    TestBoard b = boardWithExitRule();
    auto pin = longPin(b, {0, 0});
    auto trace = b.trace({{0, 0}, {0, 3000}, {3000, 3000}}, 0, 10, {1});
    // Makes sure the starting point is wrong: the trace leaves to the north, across the pad's
    // short side. Otherwise a smoothing that did nothing could pass the later checks.
    ASSERT_FALSE(trace->validatePinExit(true));
    ASSERT_TRUE(trace->smoothEndAtPin(AngleRule::DIAGONAL_45, true));
    EXPECT_TRUE(boardIsConsistent(b));
    // Every trace at the pin now leaves it along the pad's long axis, and the
    // connection from the pin still reaches the far end.
    int atPin = 0;
    // The smoothing may leave other trace objects than the original on the board, so the result is
    // looked up by position among all traces and not through the old pointer.
    for (const PathTracePtr& t : tracesOf(b)) {
        const bool start = t->firstCorner() == Point(IntegerPoint(0, 0));
        const bool end = t->lastCorner() == Point(IntegerPoint(0, 0));
        if (!start && !end) continue;
        ++atPin;
        // The argument picks the end to check: true for the first corner, false for the last. It
        // follows from which end lies on the pin.
        EXPECT_TRUE(t->validatePinExit(start));
    }
    // Without this the loop above would also pass on a board where nothing touches the pin any
    // more.
    EXPECT_GE(atPin, 1);
    bool reached = false;
    // The isTrace test comes first and guards the unchecked casts behind it, as the connected
    // items need not all be traces. Either end may be the far one, since the direction could have
    // changed.
    for (const BoardItemPtr& item : pin->connectedItems(1))
        if (item->isTrace() && (static_cast<const Trace&>(*item).lastCorner() == Point(IntegerPoint(3000, 3000)) ||
                                static_cast<const Trace&>(*item).firstCorner() == Point(IntegerPoint(3000, 3000))))
            reached = true;
    EXPECT_TRUE(reached);
}

TEST(TraceTest, InformationEntryAndSnapshotRecord) {
    TestBoard b = BoardBuilder().build();
    auto trace = b.trace({{0, 0}, {3000, 0}, {3000, 4000}}, 1, 25, {1}, LockLevel::USER_LOCKED);
    RecordingInfoOutput out;
    trace->printInfo(out, Locale());
    ASSERT_FALSE(out.entries().empty());
    EXPECT_EQ(out.entries().front().kind, RecordingInfoOutput::Kind::BOLD);
    std::vector<double> lengths;
    for (const auto& entry : out.entries())
        if (entry.kind == RecordingInfoOutput::Kind::LENGTH) lengths.push_back(entry.value);
    // Two lengths are printed, in this order: the full width, 2 * 25 = 50, and the length of the
    // centre line, 3000 + 4000 = 7000.
    EXPECT_EQ(lengths, (std::vector<double>{50.0, 7000.0}));
    EXPECT_EQ(out.entries().back().kind, RecordingInfoOutput::Kind::NEW_LINE);
    // The text names the layer instead of giving its index 1.
    EXPECT_NE(out.text().find("bottom"), std::string::npos);

    RecordingItemOutputStream stream;
    EXPECT_TRUE(trace->writeTo(stream));
    EXPECT_FALSE(stream.lines().empty());
}

TEST(TraceTest, DrawsItsLineOnlyOnVisibleLayers) {
    TestBoard b = BoardBuilder().build();
    auto trace = b.trace({{0, 0}, {3000, 0}}, 1, 25, {1});
    DrawingContext context(b->getBoardBox(), PanelSize{800, 800}, b->layers(), Locale());
    RecordingGraphics graphics(ScreenRectangle{0, 0, 800, 800});
    trace->draw(&graphics, context);
    EXPECT_EQ(graphics.calls().size(), 1u);
    // Cleared so that the check after the next draw cannot count the call recorded by the first
    // one.
    graphics.clear();
    // A factor of 0 hides the layer, and then the trace must make no drawing call at all, rather
    // than one that is fully transparent.
    context.setLayerFactor(1, 0.0);
    trace->draw(&graphics, context);
    EXPECT_TRUE(graphics.calls().empty());
    // Drawing with no graphics must simply return. There is nothing to compare; the test passes if
    // the call comes back.
    trace->draw(nullptr, context);
}

} // namespace
} // namespace marrowick::board
