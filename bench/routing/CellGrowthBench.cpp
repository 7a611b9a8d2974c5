// Growing the free-space cells of a dense region: every cell reachable from
// one point among a few hundred keepouts, completed one after another as a
// search would complete them, under the 90- and 45-degree and any-angle
// rules. The arena is reset between rounds, as between connections.
#include "router/routing/MaximalCell.h"
#include "router/routing/CellBook.h"
#include "router/routing/ViaSite.h"
#include "router/routing/ViaSiteTileGrid.h"
#include "router/routing/tests/ObstacleField.h"
#include "router/board/AngleRule.h"

#include <benchmark/benchmark.h>

namespace {

using namespace marrowick;

constexpr std::int32_t HALF = 40000;

// A four-layer board under the 45-degree rule with count keepouts scattered
// on each layer, the layers' seeds following firstSeed.
board::testing::TestBoard fourLayerBoard(std::uint64_t firstSeed, int count) {
    std::vector<std::vector<geometry::AxisBox>> layers;
    for (std::uint64_t seed = firstSeed; seed < firstSeed + 4; ++seed)
        layers.push_back(routing::testing::scatterBoxes(seed, count, HALF, 300, 2500, 150));
    return routing::testing::boardWithLayeredKeepouts(board::AngleRule::DIAGONAL_45, HALF, layers);
}

void growDenseRegion(benchmark::State& state, board::AngleRule rule) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<geometry::AxisBox> boxes = routing::testing::scatterBoxes(11, count, HALF, 300, 2500, 150);
    board::testing::TestBoard b = routing::testing::boardWithKeepouts(rule, HALF, boxes);
    routing::CellBook host(b.board(), 1);
    host.setNet(1);
    const auto start = geometry::ConvexPolygonShape::fromPoint(geometry::IntegerPoint(-HALF + 60, -HALF + 60));
    std::int64_t cells = 0, queries = 0;
    for (auto _ : state) {
        host.arena().counters().clear();
        host.growingCellContaining(start, 0);
        host.completeAll(100000);
        cells += static_cast<std::int64_t>(host.completed().size());
        queries += host.arena().counters().treeQueries;
        host.resetCells();
    }
    state.counters["keepouts"] = static_cast<double>(boxes.size());
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
    state.counters["queries"] = benchmark::Counter(static_cast<double>(queries), benchmark::Counter::kAvgIterations);
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}

// The same growth on the top layer of a four-layer board whose other layers
// hold keepouts of their own, as a multi-layer board's tree does: the
// queries of the top layer should not pay for the other layers' shapes.
void BM_GrowDenseRegion45FourLayers(benchmark::State& state) {
    board::testing::TestBoard b = fourLayerBoard(11, static_cast<int>(state.range(0)));
    routing::CellBook host(b.board(), 1);
    host.setNet(1);
    const auto start = geometry::ConvexPolygonShape::fromPoint(geometry::IntegerPoint(-HALF + 60, -HALF + 60));
    std::int64_t cells = 0;
    for (auto _ : state) {
        host.growingCellContaining(start, 0);
        host.completeAll(100000);
        cells += static_cast<std::int64_t>(host.completed().size());
        host.resetCells();
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}

void BM_GrowDenseRegion90(benchmark::State& state) { growDenseRegion(state, board::AngleRule::ORTHOGONAL_90); }
void BM_GrowDenseRegion45(benchmark::State& state) { growDenseRegion(state, board::AngleRule::DIAGONAL_45); }
void BM_GrowDenseRegionAnyAngle(benchmark::State& state) { growDenseRegion(state, board::AngleRule::ANY_ANGLE); }

// The via sites of every tile of a four-layer board with keepouts on every
// layer, each site with its cell on every layer, the arena reset between
// rounds as between connections: what a search pays per via-site tile it
// takes from its frontier.
void BM_ViaSitesOfEveryTile(benchmark::State& state) {
    board::testing::TestBoard b = fourLayerBoard(21, static_cast<int>(state.range(0)));
    routing::CellBook host(b.board(), 1);
    host.setNet(1);
    routing::ViaSiteTileGrid grid(b.board(), 10000);
    std::int64_t sites = 0;
    for (auto _ : state) {
        for (int row = 0; row < grid.rows(); ++row)
            for (int column = 0; column < grid.columns(); ++column)
                sites += static_cast<std::int64_t>(grid.tile(row, column).viaSites(host, false).size());
        grid.reset();
        host.resetCells();
    }
    state.counters["tiles"] = grid.tileCount();
    state.counters["sites"] = benchmark::Counter(static_cast<double>(sites), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_GrowDenseRegion90)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowDenseRegion45)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowDenseRegionAnyAngle)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrowDenseRegion45FourLayers)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViaSitesOfEveryTile)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
