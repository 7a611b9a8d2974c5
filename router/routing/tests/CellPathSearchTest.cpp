#include "router/routing/CellPathSearch.h"

#include "router/routing/BoardPushQueries.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/Portal.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/ViaSite.h"
#include "router/routing/ViaSiteTileGrid.h"
#include "router/routing/tests/SearchTestHost.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::AxisBox;
using geometry::RealLine;
using geometry::RealPoint;
using testing::SearchTestHost;

// One step of a found path, from the hit back to the start door.
struct PathStep {
    const Portal* portal;
    PortalKind kind;
    int section;
    AxisBox box;
    bool ripped;
};

// The chain the search left in the section states.
std::vector<PathStep> backtrack(const SearchHit& hit) {
    std::vector<PathStep> steps;
    Portal* portal = hit.portal;
    int section = hit.section;
    while (portal != nullptr && steps.size() < 10000) {
        SectionSearchState& state = portal->sectionState(section);
        steps.push_back({portal, portal->kind(), section, portal->shape()->boundingBox(), state.ripped});
        portal = state.backtrackPortal;
        section = state.backtrackSection;
    }
    return steps;
}

// The layer changes of a chain: a via site reached from another of its own
// sections.
int layerChanges(const std::vector<PathStep>& steps) {
    int changes = 0;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        if (steps[i].kind == PortalKind::VIA_SITE && steps[i + 1].portal == steps[i].portal) ++changes;
    return changes;
}

std::string describe(const std::vector<PathStep>& steps) {
    std::ostringstream out;
    for (const PathStep& s : steps)
        out << static_cast<int>(s.kind) << ':' << s.section << ' ' << s.box.lowerLeft().x << ',' << s.box.lowerLeft().y
            << ',' << s.box.upperRight().x << ',' << s.box.upperRight().y << (s.ripped ? " r" : "") << '\n';
    return out.str();
}

const board::BoardItem& itemOf(const SearchHit& hit) { return static_cast<ItemPortal&>(*hit.portal).item(); }

// The default class's vias: one through type with pads of the given radius.
void giveThroughVias(TestBoard& b, int padRadius) {
    board::RuleBook& rules = b->rules();
    auto through = std::make_shared<board::ViaType>("through", b.padstack(padRadius), 1, false,
                                                    rules.sharedClearanceTable());
    rules.viaTypes().add(through);
    auto policy = std::make_shared<board::ViaPolicy>("vias");
    policy->append(through);
    rules.appendViaPolicy(policy);
    rules.defaultNetClass()->setViaPolicy(policy);
}

// Two signal layers of 100000 square, clearance 200; net 1's pins to be
// connected lie at (-20000, 0) and (20000, 0) on layer 0. The default class
// gets a through via when asked.
struct Fixture {
    TestBoard b;
    board::ComponentPinPtr left;
    board::ComponentPinPtr right;

    explicit Fixture(AngleRule rule, bool withVia = false)
        : b(BoardBuilder().angleRule(rule).layers(2).clearance(200).nets(3).build()) {
        b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
        if (withVia) giveThroughVias(b, 400);
        left = b.pin({-20000, 0}, 500, {1});
        right = b.pin({20000, 0}, 500, {1});
    }
    board::ItemSet start() const { return {left}; }
    board::ItemSet destination() const { return {right}; }
    RouteParameters parameters() const { return RouteParameters(b.board(), 1, RouteSettings::forBoard(b.board())); }
    // A keepout wall across x = 0 on the layer, between the y bounds.
    void wall(int layer, int y1 = -100000, int y2 = 100000) { b.keepout(AxisBox(-2000, y1, 2000, y2), layer); }
};

std::optional<SearchHit> searchOnce(SearchTestHost& host, const Fixture& f, const RouteParameters& p) {
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(f.start(), f.destination(), host, p);
    if (!search) return std::nullopt;
    return search->run();
}

// Whether a search of net 1 from `start` to `destination` on the board finds
// a path; a search that cannot be set up fails the test.
bool searchFindsPath(TestBoard& b, const board::ItemSet& start, const board::ItemSet& destination) {
    SearchTestHost host(b.board(), 1, 1);
    const RouteParameters p(b.board(), 1, RouteSettings::forBoard(b.board()));
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(start, destination, host, p);
    if (!search) {
        ADD_FAILURE() << "the search could not be set up";
        return false;
    }
    return search->run().has_value();
}

class CellPathSearchOnBoards : public ::testing::TestWithParam<AngleRule> {};

TEST_P(CellPathSearchOnBoards, StraightConnection) {
    Fixture f(GetParam());
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(f.start(), f.destination(), host, p);
    ASSERT_TRUE(search);
    const std::optional<SearchHit> hit = search->run();
    ASSERT_TRUE(hit);
    EXPECT_EQ(&itemOf(*hit), f.right.get());
    const std::vector<PathStep> steps = backtrack(*hit);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.back().kind, PortalKind::ITEM_PORTAL);
    EXPECT_EQ(layerChanges(steps), 0);
    EXPECT_GT(search->counters().searchSteps, 0);
    EXPECT_GE(search->counters().frontierPushes, search->counters().searchSteps);
    // The search ended at the hit; another step changes nothing.
    EXPECT_FALSE(search->step());
}

TEST_P(CellPathSearchOnBoards, DetourAroundAnObstacle) {
    Fixture f(GetParam());
    f.wall(0, -30000, 30000);
    SearchTestHost host(f.b.board(), 1, 1);
    const std::optional<SearchHit> hit = searchOnce(host, f, f.parameters());
    ASSERT_TRUE(hit);
    const std::vector<PathStep> steps = backtrack(*hit);
    // Some portal of the path lies beyond the end of the wall.
    bool around = false;
    for (const PathStep& s : steps)
        around = around || s.box.lowerLeft().y >= 30000 || s.box.upperRight().y <= -30000;
    EXPECT_TRUE(around) << describe(steps);
    EXPECT_EQ(layerChanges(steps), 0);
}

TEST_P(CellPathSearchOnBoards, ViaToChangeLayers) {
    Fixture f(GetParam(), true);
    f.wall(0);
    SearchTestHost host(f.b.board(), 1, 1);
    const std::optional<SearchHit> hit = searchOnce(host, f, f.parameters());
    ASSERT_TRUE(hit);
    const std::vector<PathStep> steps = backtrack(*hit);
    // Down to layer 1 and up again to the surface pin.
    EXPECT_EQ(layerChanges(steps), 2) << describe(steps);
}

TEST_P(CellPathSearchOnBoards, NoPathWhenEveryLayerIsWalled) {
    Fixture f(GetParam(), true);
    f.wall(0);
    f.wall(1);
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(f.start(), f.destination(), host, p);
    ASSERT_TRUE(search);
    EXPECT_FALSE(search->run());
    EXPECT_FALSE(search->step());
}

// Without outline shapes the rooms at the border reach to the coordinate
// limit; a wall across the whole board box leaves a way round only off the
// board, which no trace may take. (A search without a step bound went on
// there without end.)
TEST_P(CellPathSearchOnBoards, NoWayLeadsOffTheBoard) {
    TestBoard b = BoardBuilder().angleRule(GetParam()).layers(1).clearance(200).nets(2).withoutOutline().build();
    b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
    const board::ComponentPinPtr left = b.pin({-20000, 0}, 500, {1});
    const board::ComponentPinPtr right = b.pin({20000, 0}, 500, {1});
    b.keepout(AxisBox(-2000, -100000, 2000, 100000), 0);
    EXPECT_FALSE(searchFindsPath(b, {left}, {right}));
}

TEST_P(CellPathSearchOnBoards, InactiveLayerIsNeverCrossed) {
    Fixture f(GetParam(), true);
    f.wall(0);
    SearchTestHost host(f.b.board(), 1, 1);
    RouteSettings settings = RouteSettings::forBoard(f.b.board());
    settings.layerActive[1] = 0;
    const RouteParameters p(f.b.board(), 1, settings);
    EXPECT_FALSE(searchOnce(host, f, p));
}

TEST_P(CellPathSearchOnBoards, ManyStartsGrowTheirRoomsWhenTheSearchNeedsThem) {
    // A wall with a gap far above splits the board on both layers. Net 1
    // starts from a row of pins beyond the wall, enough for their rooms to
    // wait, and from one pin near the destination: the search starts there
    // and grows fewer cells than there are far pins, which each would have
    // a room of its own. Walled in on both
    // layers, the near pin is out of reach and the search starts from a far
    // pin after all. A pin of the net in neither set that an earlier search
    // left marked as start lies in the far rooms nearer to the gap: no
    // start for this search.
    struct Run {
        const board::BoardItem* start = nullptr;
        bool fromFar = false;
        std::int64_t cells = 0;
    };
    auto route = [&](bool walled, bool withStray) {
        Fixture f(GetParam());
        const board::ComponentPinPtr near = f.b.pin({20000, 8000}, 500, {1});
        board::ItemSet start{near};
        const int farCount = static_cast<int>(CellPathSearch::LAZY_START_SHAPES);
        // Each far pin in a pocket of its own, so that each has a room.
        const int step = 90000 / farCount;
        for (int i = 0; i < farCount; ++i) {
            const int x = -98000 + step * i;
            start.insert(f.b.pin({x, -30000}, 300, {1}));
            f.b.keepout(AxisBox(x + step / 2 - 100, -35000, x + step / 2 + 100, -25000), 0);
        }
        f.b.keepout(AxisBox(-98000 - step / 2 - 100, -35000, -98000 - step / 2 + 100, -25000), 0);
        if (withStray) ItemRouteData::of(*f.b.pin({-8000, 30000}, 500, {1})).setStart(true);
        for (int layer = 0; layer < 2; ++layer) {
            f.wall(layer, -100000, 40000);
            if (!walled) continue;
            f.b.keepout(AxisBox(17000, 5000, 23000, 5600), layer);
            f.b.keepout(AxisBox(17000, 10400, 23000, 11000), layer);
            f.b.keepout(AxisBox(17000, 5000, 17600, 11000), layer);
            f.b.keepout(AxisBox(22400, 5000, 23000, 11000), layer);
        }
        SearchTestHost host(f.b.board(), 1, 1);
        const RouteParameters p = f.parameters();
        std::unique_ptr<CellPathSearch> search = CellPathSearch::create(start, f.destination(), host, p);
        Run run;
        if (!search) return run;
        const std::optional<SearchHit> hit = search->run();
        if (!hit) return run;
        run.start = &static_cast<const ItemPortal&>(*backtrack(*hit).back().portal).item();
        run.cells = host.arena().counters().cellsGrown;
        run.fromFar = run.start != near.get();
        EXPECT_TRUE(std::any_of(start.begin(), start.end(), [&](const board::BoardItemPtr& item) {
            return item.get() == run.start;
        }));
        return run;
    };
    const Run open = route(false, false);
    ASSERT_NE(open.start, nullptr);
    EXPECT_FALSE(open.fromFar);
    EXPECT_LT(open.cells, static_cast<std::int64_t>(CellPathSearch::LAZY_START_SHAPES));
    const Run walled = route(true, false);
    ASSERT_NE(walled.start, nullptr);
    EXPECT_TRUE(walled.fromFar);
    const Run stray = route(true, true);
    ASSERT_NE(stray.start, nullptr);
    EXPECT_TRUE(stray.fromFar);
}

TEST_P(CellPathSearchOnBoards, StopEndsTheSearchWithoutHit) {
    Fixture f(GetParam());
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(f.start(), f.destination(), host, p);
    ASSERT_TRUE(search);
    host.stopAfter(host.stopTests());
    EXPECT_FALSE(search->run());
    // A stop during the start gives no search at all.
    host.resetCells();
    host.stopAfter(0);
    EXPECT_FALSE(CellPathSearch::create(f.start(), f.destination(), host, p));
}

TEST_P(CellPathSearchOnBoards, EffortOfAPassBoundsTheSearch) {
    // The detour around a wall takes n steps unbounded. A pass that allows
    // half of them ends the search without hit after exactly that many; the
    // next pass allows twice as many and finds the path; the late passes
    // are unbounded again.
    Fixture f(GetParam());
    f.wall(0, -30000, 30000);
    f.wall(1, -30000, 30000);
    auto search = [&](int pass, std::int64_t firstPassSteps) {
        SearchTestHost host(f.b.board(), 1, 1);
        RouteParameters p = f.parameters();
        p.setPassNumber(pass);
        p.setFirstPassSearchSteps(firstPassSteps);
        std::unique_ptr<CellPathSearch> s = CellPathSearch::create(f.start(), f.destination(), host, p);
        EXPECT_TRUE(s);
        if (!s) return std::make_pair(false, std::int64_t{0});
        const bool found = s->run().has_value();
        return std::make_pair(found, s->counters().searchSteps);
    };
    const auto [found, n] = search(0, RouteParameters::FIRST_PASS_SEARCH_STEPS);
    ASSERT_TRUE(found);
    ASSERT_GE(n, 4);
    const std::int64_t half = (n + 1) / 2;
    struct Case {
        int pass;
        std::int64_t firstPassSteps;
        bool found;
    };
    for (const Case& c : {Case{1, half, false}, Case{2, half, true}, Case{RouteParameters::LAST_BOUNDED_PASS, 1, true},
                          Case{1, 0, true}}) {
        const auto [hit, steps] = search(c.pass, c.firstPassSteps);
        EXPECT_EQ(hit, c.found) << "pass " << c.pass << ", first pass steps " << c.firstPassSteps;
        EXPECT_EQ(steps, c.found ? n : half);
    }
}

TEST_P(CellPathSearchOnBoards, FrontierEntriesAddedBoundTheSearch) {
    // Small via-site tiles make every wide cell the search enters add many
    // entries at once. A pass whose step bound the search keeps within still
    // ends it without hit once it has added FRONTIER_PUSHES_PER_STEP entries
    // per step allowed; with the board's usual tiles it finds the path.
    Fixture f(GetParam(), true);
    f.wall(0, -30000, 30000);
    struct Run {
        bool found = false;
        std::int64_t steps = 0;
        std::int64_t pushes = 0;
        bool effortSpent = false;
    };
    auto search = [&](int pass, std::int64_t firstPassSteps, int tileSize) {
        SearchTestHost host(f.b.board(), 1, 1, tileSize);
        RouteParameters p = f.parameters();
        p.setPassNumber(pass);
        p.setFirstPassSearchSteps(firstPassSteps);
        Run run;
        std::unique_ptr<CellPathSearch> s = CellPathSearch::create(f.start(), f.destination(), host, p);
        EXPECT_TRUE(s);
        if (!s) return run;
        run.found = s->run().has_value();
        run.steps = s->counters().searchSteps;
        run.pushes = s->counters().frontierPushes;
        run.effortSpent = s->counters().stepLimitReached;
        return run;
    };
    constexpr std::int64_t perStep = RouteParameters::FRONTIER_PUSHES_PER_STEP;
    const Run crowded = search(0, RouteParameters::FIRST_PASS_SEARCH_STEPS, 500);
    ASSERT_TRUE(crowded.found);
    ASSERT_GT(crowded.pushes, perStep * crowded.steps) << crowded.steps << " steps";
    // The steps the unbounded search took are allowed; the entries are not.
    const Run bounded = search(1, crowded.steps, 500);
    EXPECT_FALSE(bounded.found);
    EXPECT_TRUE(bounded.effortSpent);
    EXPECT_LT(bounded.steps, crowded.steps);
    EXPECT_GE(bounded.pushes, perStep * crowded.steps);
    EXPECT_LT(bounded.pushes, crowded.pushes);
    // The late passes, without step bound, bound the entries neither.
    EXPECT_TRUE(search(RouteParameters::LAST_BOUNDED_PASS, 1, 500).found);
    const Run usual = search(1, crowded.steps, 10000);
    EXPECT_TRUE(usual.found);
    EXPECT_FALSE(usual.effortSpent);
}

// A via-site tile of the host's grid with its sites known and one of them
// in a room on layer 0, and that room's sites of the tile.
struct TileInRoom {
    ViaSiteTile* tile = nullptr;
    RouteCell* room = nullptr;
    std::vector<ViaSite*> sites;
};

TileInRoom tileInRoom(SearchTestHost& host, const RouteParameters& p) {
    TileInRoom found;
    ViaSiteTileGrid& grid = host.viaSiteGrid();
    for (int k = 0; k < grid.tileCount() && !found.tile; ++k) {
        ViaSiteTile& tile = grid.tile(k / grid.columns(), k % grid.columns());
        for (ViaSite* site : tile.viaSites(host, p.attachAllowed())) {
            if (!found.tile && site->cell(0) != nullptr && site->cell(0)->isMaximal()) {
                found.tile = &tile;
                found.room = site->cell(0);
            }
            if (found.tile && site->cell(0) == found.room) found.sites.push_back(site);
        }
    }
    return found;
}

// An entry into the room, with the tile just taken from the frontier.
FrontierEntry fromTileInRoom(const TileInRoom& t) {
    FrontierEntry from;
    from.portal = t.tile;
    from.nextCell = t.room;
    const RealPoint q(t.sites.front()->location());
    from.entryLine = RealLine(q, q);
    return from;
}

// A search across a wall on layer 0, with a via-site tile in a room there
// as just taken from the frontier.
struct SearchAtTileInRoom {
    Fixture f;
    bool walled = (f.wall(0), true); // before the host reads the board
    SearchTestHost host{f.b.board(), 1, 1};
    RouteParameters p = f.parameters();
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(f.start(), f.destination(), host, p);
    TileInRoom t = search ? tileInRoom(host, p) : TileInRoom{};
    FrontierEntry from = t.tile ? fromTileInRoom(t) : FrontierEntry{};

    explicit SearchAtTileInRoom(AngleRule rule) : f(rule, true) {}
};

TEST_P(CellPathSearchOnBoards, ViaSiteTileIsQueuedOnlyWithASiteLeftInTheRoom) {
    // A wide room is entered again through every via site the search
    // reaches in it; its tiles whose sites there are all taken stay out of
    // the frontier.
    SearchAtTileInRoom s(GetParam());
    ASSERT_TRUE(s.t.tile) << "no via site in a room on layer 0";
    const auto pushesAfterAdding = [&] {
        s.search->addViaSiteTileEntry(*s.t.tile, s.from);
        return s.search->counters().frontierPushes;
    };
    for (ViaSite* site : s.t.sites) site->sectionState(0).occupied = true;
    const std::int64_t before = s.search->counters().frontierPushes;
    EXPECT_EQ(pushesAfterAdding(), before);
    s.t.sites.back()->sectionState(0).occupied = false;
    EXPECT_EQ(pushesAfterAdding(), before + 1);
}

TEST_P(CellPathSearchOnBoards, ViaSiteArrivalIsQueuedOnlyBelowTheValueQueuedBefore) {
    // An arrival at a via site on its own layer takes the site when it comes
    // off the frontier: one at no smaller value than an arrival queued before
    // would come off later and find it taken.
    SearchAtTileInRoom s(GetParam());
    ASSERT_TRUE(s.t.tile) << "no via site in a room on layer 0";
    struct Case {
        const char* what;
        double costSoFar;
        bool queued;
    };
    for (const Case& c : {Case{"first", 1000.0, true}, Case{"as dear", 1000.0, false}, Case{"dearer", 1500.0, false},
                          Case{"cheaper", 500.0, true}, Case{"the first again", 1000.0, false}}) {
        s.from.expansionValue = c.costSoFar;
        const std::int64_t before = s.search->counters().frontierPushes;
        s.search->addViaSiteEntry(*s.t.sites.front(), s.from, 0.0);
        EXPECT_EQ(s.search->counters().frontierPushes - before, c.queued ? 1 : 0) << c.what;
    }
}

TEST_P(CellPathSearchOnBoards, SameBoardSameSearch) {
    // Rip-up in a random pass, so that the generator takes part.
    std::string first;
    std::int64_t firstSteps = 0;
    for (int run = 0; run < 2; ++run) {
        Fixture f(GetParam(), true);
        f.wall(0, -30000, 30000);
        f.b.trace({{-10000, -50000}, {-10000, 50000}}, 1, 200, {2});
        f.b.trace({{10000, -50000}, {10000, 50000}}, 0, 200, {2});
        SearchTestHost host(f.b.board(), 1, 1);
        RouteParameters p = f.parameters();
        p.setRipupAllowed(true);
        p.setRipupCost(500);
        p.setRipupPass(5);
        std::unique_ptr<CellPathSearch> search = CellPathSearch::create(f.start(), f.destination(), host, p);
        ASSERT_TRUE(search);
        const std::optional<SearchHit> hit = search->run();
        ASSERT_TRUE(hit);
        const std::string path = describe(backtrack(*hit));
        if (run == 0) {
            first = path;
            firstSteps = search->counters().searchSteps;
        } else {
            EXPECT_EQ(path, first);
            EXPECT_EQ(search->counters().searchSteps, firstSteps);
        }
    }
}

TEST_P(CellPathSearchOnBoards, RipsUpWhatBlocksTheOnlyWay) {
    Fixture f(GetParam());
    // A gap in the wall on layer 0, closed by a trace of net 2 whose
    // clearance reaches the wall's; layer 1 walled.
    f.wall(0, -100000, -3900);
    f.wall(0, 3900, 100000);
    f.wall(1);
    f.b.trace({{0, -3400}, {0, 3400}}, 0, 300, {2});
    SearchTestHost host(f.b.board(), 1, 1);
    RouteParameters p = f.parameters();
    EXPECT_FALSE(searchOnce(host, f, p));

    host.resetCells();
    p.setRipupAllowed(true);
    p.setRipupCost(100);
    const std::optional<SearchHit> hit = searchOnce(host, f, p);
    ASSERT_TRUE(hit);
    bool ripped = false;
    for (const PathStep& s : backtrack(*hit)) ripped = ripped || s.ripped;
    EXPECT_TRUE(ripped);
}

TEST_P(CellPathSearchOnBoards, RipsUpNoTraceWhoseRoomIsTooNarrowForTheNewOne) {
    // Two columns of pins of net 2, 1600 apart at their pads, with a trace
    // of net 3 of half width 100 between them (it needs 600 with its
    // clearance). Net 1, of half width 700, needs 1800: ripping the thin
    // trace up does not open the way between the columns, so the path goes
    // round them. Layer 1 is walled.
    Fixture f(GetParam());
    f.b->rules().defaultNetClass()->setHalfWidthAllLayers(700);
    f.wall(1);
    for (int y = -6000; y <= 6000; y += 1200) {
        f.b.pin({-1300, y}, 500, {2});
        f.b.pin({1300, y}, 500, {2});
    }
    f.b.trace({{0, -40000}, {0, 40000}}, 0, 100, {3});
    const board::ItemSet start = {f.b.pin({0, -16000}, 500, {1})};
    const board::ItemSet destination = {f.b.pin({0, 16000}, 500, {1})};
    SearchTestHost host(f.b.board(), 1, 1);
    RouteParameters p = f.parameters();
    p.setRipupAllowed(true);
    p.setRipupCost(1);
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(start, destination, host, p);
    ASSERT_TRUE(search);
    const std::optional<SearchHit> hit = search->run();
    ASSERT_TRUE(hit);
    const std::vector<PathStep> steps = backtrack(*hit);
    bool round = false;
    for (const PathStep& s : steps) {
        EXPECT_FALSE(s.ripped) << describe(steps);
        round = round || s.box.lowerLeft().x >= 1800 || s.box.upperRight().x <= -1800;
    }
    EXPECT_TRUE(round) << describe(steps);
}

TEST_P(CellPathSearchOnBoards, PassesNoFixedPinThatRippedRoomsCover) {
    // A corridor on layer 0 closed by a pin of net 2 that fills it, as a
    // supply pin with traces leaving it both ways: the rooms of the two
    // traces overlap over the pin. Ripping both up frees no way past the
    // pin, which stays; a search that rips them and passes from the one
    // room into the other over the pin finds a path the board refuses.
    Fixture f(GetParam());
    f.b.keepout(AxisBox(-100000, 1700, 100000, 100000), 0);
    f.b.keepout(AxisBox(-100000, -100000, 100000, -1700), 0);
    f.b.pin({0, 0}, 1500, {2});
    f.b.trace({{0, 0}, {-10000, 0}}, 0, 200, {2});
    f.b.trace({{0, 0}, {10000, 0}}, 0, 200, {2});
    SearchTestHost host(f.b.board(), 1, 1);
    RouteParameters p = f.parameters();
    p.setRipupAllowed(true);
    p.setRipupCost(1);
    const std::optional<SearchHit> hit = searchOnce(host, f, p);
    EXPECT_FALSE(hit) << (hit ? describe(backtrack(*hit)) : "");
}

// The board's answers, except that nothing can be pushed aside.
class NothingPushes final : public PushQueries {
public:
    explicit NothingPushes(board::RouterBoard& board) : board_(board), queries_(board) {}
    bool canInsertTrace(const std::shared_ptr<const geometry::LineChain>& polyline, int halfWidth, int layer,
                        std::span<const int> nets, int clearanceClass, int, int, int) override {
        return board_.canPlaceTrace(polyline, layer, halfWidth, nets, clearanceClass);
    }
    board::InsertCheckResult checkVia(double radius, int clearanceClass, bool attachAllowed,
                                      const geometry::ConvexPolygonShape& room, geometry::IntegerPoint centre,
                                      int layer, std::span<const int> nets, int, int) override {
        return queries_.checkVia(radius, clearanceClass, attachAllowed, room, centre, layer, nets, 0, 0);
    }
    double pushCost(const geometry::LinePiece&, bool, int, std::span<const int>, int, int, int, int,
                    const board::PushMemos&) override {
        return 0.0;
    }

private:
    board::RouterBoard& board_;
    BoardPushQueries queries_;
};

// The board's via checks, counted by site and layer.
class CountedViaChecks final : public PushQueries {
public:
    explicit CountedViaChecks(board::RouterBoard& board) : queries_(board) {}
    bool canInsertTrace(const std::shared_ptr<const geometry::LineChain>& polyline, int halfWidth, int layer,
                        std::span<const int> nets, int clearanceClass, int tracePushDepth, int viaPushDepth,
                        int bendBudget) override {
        return queries_.canInsertTrace(polyline, halfWidth, layer, nets, clearanceClass, tracePushDepth, viaPushDepth,
                                       bendBudget);
    }
    board::InsertCheckResult checkVia(double radius, int clearanceClass, bool attachAllowed,
                                      const geometry::ConvexPolygonShape& room, geometry::IntegerPoint centre,
                                      int layer, std::span<const int> nets, int tracePushDepth,
                                      int viaPushDepth) override {
        ++asked[{centre.x, centre.y, layer}];
        return queries_.checkVia(radius, clearanceClass, attachAllowed, room, centre, layer, nets, tracePushDepth,
                                 viaPushDepth);
    }
    double pushCost(const geometry::LinePiece& piece, bool sideFlag, int layer, std::span<const int> nets,
                    int halfWidth, int clearanceClass, int tracePushDepth, int viaPushDepth,
                    const board::PushMemos& memos) override {
        return queries_.pushCost(piece, sideFlag, layer, nets, halfWidth, clearanceClass, tracePushDepth,
                                 viaPushDepth, memos);
    }

    std::map<std::array<int, 3>, int> asked;

private:
    BoardPushQueries queries_;
};

TEST_P(CellPathSearchOnBoards, AsksTheViaCheckOfASiteAndLayerOncePerSearch) {
    // A through pin starts the search on both layers, walled off from the
    // destination on both: the search spreads over the free side on both
    // layers and reaches its via sites on each, and a site reached on its
    // second layer asks nothing it asked when reached on the first.
    Fixture f(GetParam(), true);
    f.wall(0);
    f.wall(1);
    f.b->removeItem(f.left);
    const board::ItemSet start = {f.b.pin({-20000, 0}, 500, {1}, 0, 1)};
    SearchTestHost host(f.b.board(), 1, 1);
    CountedViaChecks counted(f.b.board());
    host.usePushQueries(&counted);
    const RouteParameters p = f.parameters();
    for (int search = 0; search < 2; ++search) {
        SCOPED_TRACE("search " + std::to_string(search));
        counted.asked.clear();
        std::unique_ptr<CellPathSearch> s = CellPathSearch::create(start, f.destination(), host, p);
        ASSERT_TRUE(s);
        const std::optional<SearchHit> hit = s->run();
        EXPECT_FALSE(hit) << (hit ? describe(backtrack(*hit)) : "");
        ASSERT_FALSE(counted.asked.empty());
        for (const auto& [question, times] : counted.asked)
            EXPECT_EQ(times, 1) << "site (" << question[0] << ", " << question[1] << ") layer " << question[2];
        host.resetCells();
    }
    host.usePushQueries(nullptr);
}

TEST_P(CellPathSearchOnBoards, PushesATraceAsideWhereRipupIsNotAllowed) {
    // One layer. A trace of net 2 runs between its pins at x = -15000 and
    // 15000, which stand close to walls on both sides; below it a keepout
    // from the bottom reaches up to 600 under it in the middle, too close
    // for a new trace. Net 1 must get from below left to below right: only
    // over the keepout, with the trace pushed up.
    for (const bool withKeepout : {true, false}) {
        SCOPED_TRACE(withKeepout ? "keepout under the trace" : "free below");
        TestBoard b = BoardBuilder().angleRule(GetParam()).layers(1).clearance(200).nets(3).build();
        b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
        b.keepout(AxisBox(-100000, -100000, -16000, 100000), 0);
        b.keepout(AxisBox(16000, -100000, 100000, 100000), 0);
        if (withKeepout) b.keepout(AxisBox(-2000, -100000, 2000, -600), 0);
        b.pin({-15000, 0}, 500, {2});
        b.pin({15000, 0}, 500, {2});
        b.trace({{-15000, 0}, {15000, 0}}, 0, 200, {2});
        const board::ItemSet start = {b.pin({-10000, -5000}, 500, {1})};
        const board::ItemSet destination = {b.pin({10000, -5000}, 500, {1})};
        SearchTestHost host(b.board(), 1, 1);
        const RouteParameters p(b.board(), 1, RouteSettings::forBoard(b.board()));
        auto search = [&]() -> std::optional<SearchHit> {
            std::unique_ptr<CellPathSearch> s = CellPathSearch::create(start, destination, host, p);
            return s ? s->run() : std::nullopt;
        };
        NothingPushes nothingPushes(b.board());
        host.usePushQueries(&nothingPushes);
        // Without the keepout the way is free even when nothing moves.
        EXPECT_EQ(search().has_value(), !withKeepout);

        host.resetCells();
        host.usePushQueries(nullptr);
        const std::optional<SearchHit> hit = search();
        ASSERT_TRUE(hit);
        for (const PathStep& s : backtrack(*hit)) EXPECT_FALSE(s.ripped) << describe(backtrack(*hit));
    }
}

TEST_P(CellPathSearchOnBoards, StartItemsAreNoHits) {
    Fixture f(GetParam());
    SearchTestHost host(f.b.board(), 1, 1);
    const RouteParameters p = f.parameters();
    const board::ItemSet both = {f.left, f.right};
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(f.start(), both, host, p);
    ASSERT_TRUE(search);
    const std::optional<SearchHit> hit = search->run();
    ASSERT_TRUE(hit);
    EXPECT_EQ(&itemOf(*hit), f.right.get());
}

TEST_P(CellPathSearchOnBoards, FanoutEndsAtTheFirstVia) {
    Fixture f(GetParam(), true);
    SearchTestHost host(f.b.board(), 1, 1);
    RouteParameters p = f.parameters();
    p.setFanoutMode(true);
    std::unique_ptr<CellPathSearch> search = CellPathSearch::create(f.start(), {}, host, p);
    ASSERT_TRUE(search);
    const std::optional<SearchHit> hit = search->run();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->portal->kind(), PortalKind::VIA_SITE);
    EXPECT_EQ(layerChanges(backtrack(*hit)), 1);
    // Without fanout mode a search needs destinations.
    host.resetCells();
    p.setFanoutMode(false);
    EXPECT_FALSE(CellPathSearch::create(f.start(), {}, host, p));
}

INSTANTIATE_TEST_SUITE_P(AngleRules, CellPathSearchOnBoards, ::testing::Values(AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE),
                         [](const ::testing::TestParamInfo<AngleRule>& info) {
                             return std::string(board::name(info.param));
                         });

TEST(CellPathSearchTest, DoorAtACornerPointLeadsOnlyWhereNothingFixedStandsBesideIt) {
    // Under the 90-degree rule, net 1's destination pin at (20000, 0) is
    // closed in on every side; the one room that reaches it meets its box
    // (grown by the compensation: 19400 .. 20600, -600 .. 600) only at the
    // upper left corner. The room is bounded there by a keepout along its
    // bottom and one along its right side, or by two traces of net 2 that
    // may be pushed aside. A trace through the corner point passes the two
    // keepouts at no distance at all, but the traces may make way.
    struct Case {
        std::string name;
        bool traces;
        bool hit;
    };
    const std::vector<Case> cases{
        {"keepouts meet at the corner", false, false},
        {"traces meet at the corner", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).layers(1).clearance(200).nets(3).build();
        b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
        // Keepouts grow by 100 in the tree, traces by 300 round their line.
        if (c.traces) {
            b.keepout(AxisBox(-90000, -90000, 19300, -100), 0);
            b.trace({{-90000, 300}, {19100, 300}}, 0, 200, {2});
            b.trace({{19700, 900}, {19700, 90000}}, 0, 200, {2});
            b.keepout(AxisBox(20100, 700, 90000, 90000), 0);
        } else {
            b.keepout(AxisBox(-90000, -90000, 19300, 500), 0);
            b.keepout(AxisBox(19500, 700, 90000, 90000), 0);
        }
        b.keepout(AxisBox(20700, -90000, 90000, 500), 0);
        b.keepout(AxisBox(19500, -90000, 20500, -700), 0);
        const board::ItemSet start = {b.pin({-20000, 20000}, 500, {1})};
        const board::ItemSet destination = {b.pin({20000, 0}, 500, {1})};
        EXPECT_EQ(searchFindsPath(b, start, destination), c.hit);
    }
}

TEST(CellPathSearchTest, DoorAtACornerPointLeadsOnlyWhereATraceGetsRoundTheCorner) {
    // The LED matrix of a 90-degree board: pads 4000 across, 3000 apart,
    // clearance 1501, traces 1500 wide. The destination pin of net 1 at the
    // origin has a pad of net 2 above it and one of net 3 to its right;
    // keepouts close its other sides. Only the room beyond its upper right
    // corner is wide enough for the trace, and it meets the pin's box at the
    // corner only. The point keeps the clearance to both pads, but a trace
    // from it to the pad runs along the box's top or right side, 2250 from
    // the pad beyond where it needs 2251; 300 more between the pads leave it
    // room.
    struct Case {
        std::string name;
        int gap;
        bool hit;
    };
    const std::vector<Case> cases{
        {"pads 3000 apart", 3000, false},
        {"pads 3300 apart", 3300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).layers(1).clearance(1501).nets(4).build();
        b->rules().defaultNetClass()->setHalfWidthAllLayers(750);
        b.keepout(AxisBox(-90000, -90000, -3600, 90000), 0);
        b.keepout(AxisBox(-3600, -90000, 90000, -3600), 0);
        b.pin({0, 4000 + c.gap}, 2000, {2});
        b.pin({4000 + c.gap, 0}, 2000, {3});
        const board::ItemSet start = {b.pin({30000, 30000}, 2000, {1})};
        const board::ItemSet destination = {b.pin({0, 0}, 2000, {1})};
        EXPECT_EQ(searchFindsPath(b, start, destination), c.hit);
    }
}

TEST(CellPathSearchTest, WayOutOfAStartRoomNarrowerThanTheTraceKeepsTheClearance) {
    // Two rows of an LED matrix at 90 degrees: pads 4000 across, 8000 apart
    // in a row, clearance 1501, traces 1500 wide. A trace of net 1 ends in
    // the gap between the rows, with pads of other nets above and below it;
    // the pad of net 1 to reach lies in the lower row further along. Rows
    // 3000 apart leave a room between them too low for the trace: the way
    // along it passes the pads above and below at less than the clearance,
    // and the board refuses it in every pass. Rows 4600 apart leave the
    // trace its room.
    struct Case {
        std::string name;
        int gap;
        bool hit;
    };
    const std::vector<Case> cases{
        {"rows 3000 apart", 3000, false},
        {"rows 4600 apart", 4600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).layers(1).clearance(1501).nets(4).build();
        b->rules().defaultNetClass()->setHalfWidthAllLayers(750);
        const int upper = 4000 + c.gap;
        b.keepout(AxisBox(-90000, upper + 5000, 90000, 90000), 0);
        b.keepout(AxisBox(22000, -90000, 90000, upper + 5000), 0);
        for (int x : {-16000, -8000, 0, 8000, 16000}) b.pin({x, upper}, 2000, {2});
        for (int x : {-16000, -8000, 8000, 16000}) b.pin({x, 0}, 2000, {3});
        const board::ItemSet start = {b.trace({{14000, upper / 2}, {18000, upper / 2}}, 0, 750, {1})};
        const board::ItemSet destination = {b.pin({0, 0}, 2000, {1})};
        EXPECT_EQ(searchFindsPath(b, start, destination), c.hit);
    }
}

TEST(CellPathSearchTest, WayFromAViaAlongARoomNarrowerThanTheTraceLeadsOnOnlyWhereTheBoardTakesIt) {
    // Clearance 200, traces 800 wide, via pads 300 across. On layer 0 a
    // trace of net 2 across the board along y = 0 leaves above it, under a
    // wall, a room too low for the new trace but not for a via. Net 1 starts
    // on layer 1 left of x = -20000 and must change to layer 0 in that room
    // (layer 1 is walled off from x = -10000 on and over the pocket) to
    // reach its pad in a pocket above a gap in the wall at x = -16000 ..
    // -12000. From the via the trace runs along the room to the gap, pushing
    // the trace of net 2 down; over a row of pins of net 3 just below it
    // that trace cannot give way, and the board would refuse the path in
    // every pass.
    struct Case {
        std::string name;
        AngleRule rule;
        bool pinRow;
        bool hit;
    };
    const std::vector<Case> cases{
        {"45 degrees, pins below the trace", AngleRule::DIAGONAL_45, true, false},
        {"45 degrees, free below the trace", AngleRule::DIAGONAL_45, false, true},
        {"any angle, pins below the trace", AngleRule::ANY_ANGLE, true, false},
        {"any angle, free below the trace", AngleRule::ANY_ANGLE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(c.rule).layers(2).clearance(200).nets(4).build();
        b->rules().defaultNetClass()->setHalfWidthAllLayers(400);
        giveThroughVias(b, 150);
        const int wall = 1350;
        b.keepout(AxisBox(-100000, wall, -16000, 100000), 0);
        b.keepout(AxisBox(-12000, wall, 100000, 100000), 0);
        b.keepout(AxisBox(-16000, 8000, -12000, 100000), 0);
        b.keepout(AxisBox(-100000, -100000, 100000, -5000), 0);
        b.keepout(AxisBox(-10000, -100000, 100000, 100000), 1);
        b.keepout(AxisBox(-17000, wall, -10000, 100000), 1);
        b.keepout(AxisBox(-100000, 3000, -10000, 100000), 1);
        b.trace({{-99000, 0}, {99000, 0}}, 0, 200, {2});
        if (c.pinRow)
            for (int x = -18000; x <= -10000; x += 1000) b.pin({x, -700}, 300, {3});
        const board::ItemSet start = {b.pin({-25000, 700}, 300, {1}, 1, 1)};
        const board::ItemSet destination = {b.pin({-14000, 6000}, 300, {1})};
        SearchTestHost host(b.board(), 1, 1);
        const RouteParameters p(b.board(), 1, RouteSettings::forBoard(b.board()));
        std::unique_ptr<CellPathSearch> search = CellPathSearch::create(start, destination, host, p);
        ASSERT_TRUE(search);
        const std::optional<SearchHit> hit = search->run();
        EXPECT_EQ(hit.has_value(), c.hit) << (hit ? describe(backtrack(*hit)) : "");
    }
}

TEST(CellPathSearchTest, PassageAtTheCornerOfARoomLeadsOnUnderThe90DegreeAndAnyAngleRules) {
    // Clearance 1501, traces 1500 wide. Net 1 starts in a room walled in but
    // for a corridor leaving its right side flush with its floor; the pad to
    // reach lies at the corridor's far end. Under the 90-degree rule the
    // trace crosses the passage square to the room's side, and at any angle
    // it bends round the passage's end at its clearance, so the floor beside
    // it needs the trace's half width and no more. A corridor 5500 high
    // leaves the trace its room; one 4400 high is lower than the trace.
    struct Case {
        std::string name;
        AngleRule rule;
        int height;
        bool hit;
    };
    const std::vector<Case> cases{
        {"90 degrees, corridor 5500 high", AngleRule::ORTHOGONAL_90, 5500, true},
        {"90 degrees, corridor 4400 high", AngleRule::ORTHOGONAL_90, 4400, false},
        {"any angle, corridor 5500 high", AngleRule::ANY_ANGLE, 5500, true},
        {"any angle, corridor 4400 high", AngleRule::ANY_ANGLE, 4400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(c.rule).layers(1).clearance(1501).nets(2).build();
        b->rules().defaultNetClass()->setHalfWidthAllLayers(750);
        b.keepout(AxisBox(-90000, -90000, 90000, 0), 0);
        b.keepout(AxisBox(-90000, 0, -30000, 90000), 0);
        b.keepout(AxisBox(-30000, 30000, 0, 90000), 0);
        b.keepout(AxisBox(0, c.height, 90000, 90000), 0);
        b.keepout(AxisBox(40000, 0, 90000, c.height), 0);
        const board::ItemSet start = {b.pin({-15000, 15000}, 1000, {1})};
        const board::ItemSet destination = {b.pin({30000, c.height / 2}, 1000, {1})};
        EXPECT_EQ(searchFindsPath(b, start, destination), c.hit);
    }
}

TEST(CellPathSearchTest, EntryLineOnSection) {
    struct Case {
        const char* name;
        RealLine previous;
        RealLine section;
        std::optional<RealLine> expected;
    };
    const Case cases[] = {
        // A point sees the whole section.
        {"from a point", {{5, 0}, {5, 0}}, {{0, 10}, {10, 10}}, RealLine({0, 10}, {10, 10})},
        // A parallel line: the part between its perpendiculars.
        {"parallel, inside", {{2, 0}, {6, 0}}, {{0, 10}, {10, 10}}, RealLine({2, 10}, {6, 10})},
        // The section is first turned like the previous line.
        {"parallel, reversed section", {{2, 0}, {6, 0}}, {{10, 10}, {0, 10}}, RealLine({2, 10}, {6, 10})},
        {"parallel, beyond the end", {{8, 0}, {20, 0}}, {{0, 10}, {10, 10}}, RealLine({8, 10}, {10, 10})},
        {"parallel, out of reach", {{20, 0}, {30, 0}}, {{0, 10}, {10, 10}}, std::nullopt},
        // Across: the perpendicular feet of the previous line's ends meet in
        // one point, and the section lies beyond the previous line's reach.
        {"across", {{5, 0}, {5, 4}}, {{0, 10}, {10, 10}}, RealLine({5, 10}, {5, 10})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RealLine> line = CellPathSearch::entryLineOnSection(c.previous, c.section);
        ASSERT_EQ(line.has_value(), c.expected.has_value());
        // The orientation follows the previous line, which a point has not.
        if (line) {
            const bool same = line->a == c.expected->a && line->b == c.expected->b;
            const bool reversed = line->a == c.expected->b && line->b == c.expected->a;
            EXPECT_TRUE(same || reversed) << line->toString();
        }
    }
}

} // namespace
} // namespace marrowick::routing
