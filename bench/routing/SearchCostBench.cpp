// The numbers of the cell path search: the destination estimate of every
// frontier entry, the frontier itself, and the rip-up costs of obstacles.
#include "router/routing/CellArena.h"
#include "router/routing/CellPathSearch.h"
#include "router/routing/DestinationEstimator.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/SearchFrontier.h"
#include "router/routing/SearchHost.h"
#include "router/routing/ViaSiteTileGrid.h"
#include "router/board/ClearanceTable.h"
#include "router/board/DesignContext.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Via.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace marrowick;
using board::LayerTraceCosts;

// ---- estimate

routing::DestinationEstimator fourLayerEstimator() {
    // Both vectors are indexed by layer, so they need one entry for each of the four layers; the
    // benchmarks below ask for layers 0 to 3 and rely on that. The destinations lie on layers 0, 2
    // and 3, so queries on layer 1 start on a layer without a destination of its own.
    const std::vector<LayerTraceCosts> costs = {{1.0, 2.0}, {1.0, 1.5}, {1.5, 1.0}, {2.0, 1.0}};
    const std::vector<char> active = {1, 1, 1, 1};
    routing::DestinationEstimator estimator(costs, active, 20000.0);
    estimator.addDestination(geometry::AxisBox(40000, 10000, 41000, 11000), 0);
    estimator.addDestination(geometry::AxisBox(-30000, 5000, -29000, 6000), 2);
    estimator.addDestination(geometry::AxisBox(0, -50000, 800, -49200), 3);
    return estimator;
}

// The fixed seed gives both estimate benchmarks the same points. Each coordinate is a draw scaled
// by 200000 and shifted by -100000, so a draw of 0.25 becomes -50000, and the points spread around
// the origin on both sides of the destinations.
std::vector<geometry::RealPoint> randomPoints(std::size_t count) {
    geometry::Random random(7);
    std::vector<geometry::RealPoint> points;
    for (std::size_t i = 0; i < count; ++i)
        points.emplace_back(random.nextDouble() * 200000.0 - 100000.0, random.nextDouble() * 200000.0 - 100000.0);
    return points;
}

// The estimator and the points are made before the timed loop, so adding destinations and drawing
// random numbers don't count towards the result.
void BM_EstimateAtPoint(benchmark::State& state) {
    const routing::DestinationEstimator estimator = fourLayerEstimator();
    const std::vector<geometry::RealPoint> points = randomPoints(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        // 1024 is a multiple of 4, so a point meets the same layer on every round: i = 5 and i =
        // 1029 both take point 5 on layer 1. Changing the point count to one that isn't a multiple
        // of 4 would change the mix of queries.
        const geometry::RealPoint& p = points[i % points.size()];
        benchmark::DoNotOptimize(estimator.estimateAtPoint(p, static_cast<int>(i % 4)));
        ++i;
    }
}
BENCHMARK(BM_EstimateAtPoint);

void BM_EstimateBox(benchmark::State& state) {
    const routing::DestinationEstimator estimator = fourLayerEstimator();
    const std::vector<geometry::RealPoint> points = randomPoints(1024);
    std::vector<geometry::AxisBox> boxes;
    for (const geometry::RealPoint& p : points) {
        const geometry::IntegerPoint q = p.round();
        // The rounded point is the lower corner, so a point at (-500, 200) gives the box from
        // (-500, 200) to (2500, 2200). Every box has the same size and a real area, which keeps
        // this apart from the point query above.
        boxes.emplace_back(q.x, q.y, q.x + 3000, q.y + 2000);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(estimator.estimate(boxes[i % boxes.size()], static_cast<int>(i % 4)));
        ++i;
    }
}
BENCHMARK(BM_EstimateBox);

// ---- frontier

// Pushes n entries of random sort values and takes them all again, in a
// frontier that keeps its memory as a router's does between connections.
void BM_FrontierPushPop(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    geometry::Random random(11);
    std::vector<double> values;
    // Whole numbers below 100000, drawn once and pushed in the same order in each iteration. With
    // 4096 draws some values will almost surely repeat, so the frontier also has to order equal
    // sort values.
    for (std::size_t i = 0; i < n; ++i) values.push_back(static_cast<double>(random.below(100000)));
    routing::SearchFrontier frontier;
    // One entry serves for all pushes; only its sort value changes, and the other fields keep
    // their defaults.
    routing::FrontierEntry entry;
    for (auto _ : state) {
        frontier.clear();
        for (double v : values) {
            entry.sortValue = v;
            frontier.push(entry);
        }
        while (!frontier.empty()) benchmark::DoNotOptimize(frontier.pop());
    }
    // A push together with its pop counts as one item: 1000 iterations with n = 64 report 64000
    // items. This makes the rates of the two sizes comparable.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_FrontierPushPop)->Arg(64)->Arg(4096);

// ---- rip-up costs

// Two signal layers, clearance 200, nets 1 and 2 in the default class.
std::unique_ptr<board::RouterBoard> costBoard() {
    const geometry::AxisBox box(-100000, -100000, 100000, 100000);
    auto layers = std::make_shared<const board::LayerStructure>(
        std::vector<board::BoardLayer>{{"top", true}, {"bottom", true}});
    auto rules = std::make_shared<board::RuleBook>(layers, board::ClearanceTable::createDefault(layers, 200));
    rules->createDefaultNetClass();
    // The order matters: the benchmarks below refer to these nets by the numbers 1 and 2.
    rules->netTable().addNet("N1", 1, false, true);
    rules->netTable().addNet("N2", 1, false, true);
    std::vector<geometry::PolygonalShapePtr> outline{std::make_shared<const geometry::AxisBox>(box)};
    auto board = std::make_unique<board::RouterBoard>(box, layers, std::move(outline), 1, rules,
                                                      board::DesignContext::initDefault(),
                                                      board::DiagnosticsLevel::QUIET);
    // The padstack collection has to be in place before a via can be made, as the rip-up benchmark
    // adds its padstack through the board's library.
    board->library().setPadstacks(std::make_shared<designfile::Padstacks>(layers));
    return board;
}

// What a search needs of its router to be built; the rip-up costs grow no
// cells.
class CostHost final : public routing::SearchHost {
public:
    // The host keeps plain pointers to the board and to one of its search trees and owns neither,
    // so the board must outlive it. Callers declare the board first, which destroys it last.
    explicit CostHost(board::RouterBoard& board)
        : board_(&board), tree_(&board.searchTrees().treeFor(1)), grid_(board, 10000) {}
    bool isStopped() const override { return false; }
    void completeNeighbours(routing::RouteCell&) override {}
    routing::ViaSiteTileGrid& viaSiteGrid() override { return grid_; }
    bool keepsCells() const override { return false; }
    void cellsTouchingItems(const board::ItemSet&, std::vector<routing::MaximalCell*>&) override {}
    int currentNet() const override { return 1; }
    // Counts up before returning, so the first id is 1 and no id repeats within one host.
    int nextCellId() override { return ++ids_; }
    routing::GrowingCell& createGrowingCell(geometry::ConvexPolygonShapePtr shape, int layer,
                                            geometry::ConvexPolygonShapePtr containedShape) override {
        // The cell is made in the host's own arena, and the caller gets only a reference to it.
        return arena_.newGrowingCell(std::move(shape), layer, std::move(containedShape));
    }
    void detachCell(routing::RouteCell& cell) override { cell.clearPortals(); }
    std::vector<routing::MaximalCell*> completeGrowingCell(routing::GrowingCell&) override { return {}; }
    board::ItemSearchTree* tree() const override { return tree_; }
    board::RouterBoard& board() const override { return *board_; }
    routing::CellArena& arena() override { return arena_; }

private:
    board::RouterBoard* board_;
    board::ItemSearchTree* tree_;
    routing::ViaSiteTileGrid grid_;
    routing::CellArena arena_;
    int ids_ = 0;
};

// A trace of net 2 between two user-locked vias of its net, bent so that
// its detour ratio is above 1; the costs of a late pass draw random factors.
void BM_RipupCostTrace(benchmark::State& state) {
    const std::unique_ptr<board::RouterBoard> board = costBoard();
    const std::vector<int> net2 = {2};
    auto pad = std::make_shared<const geometry::AxisBox>(-400, -400, 400, 400);
    // The same pad shape is given twice, once for each of the board's two layers.
    const designfile::PadstackPtr padstack = board->library().padstacks()->add("via", {pad, pad}, false, false);
    board->createVia(padstack, {0, 0}, net2, 1, board::LockLevel::USER_LOCKED, false);
    board->createVia(padstack, {20000, 0}, net2, 1, board::LockLevel::USER_LOCKED, false);
    // The trace runs 8000 up, 20000 across and 8000 down, 36000 in all, while its ends are 20000
    // apart: 1.8 times the direct way. Its first and last corners are the via centres, so both
    // ends have a contact.
    const std::vector<geometry::IntegerPoint> corners = {{0, 0}, {0, 8000}, {20000, 8000}, {20000, 0}};
    const board::PathTracePtr trace = board->createPathTrace(
        geometry::LineChain::create(std::span<const geometry::IntegerPoint>(corners)), 0, 200, net2, 1,
        board::LockLevel::NOT_LOCKED);
    CostHost host(*board);
    // The search routes net 1, the same net the host reports, so the trace of net 2 is an obstacle
    // of another net.
    routing::RouteParameters parameters(*board, 1, routing::RouteSettings::forBoard(*board));
    parameters.setRipupAllowed(true);
    parameters.setRipupCost(500);
    // The pass number comes from the benchmark argument, so the runs for 1 and 5 differ in nothing
    // else.
    parameters.setRipupPass(static_cast<int>(state.range(0)));
    routing::CellPathSearch search(host, parameters);
    const routing::FrontierEntry entry;
    for (auto _ : state) benchmark::DoNotOptimize(search.ripupCost(entry, *trace, false));
}
BENCHMARK(BM_RipupCostTrace)->Arg(1)->Arg(5);

// The end penalty looks at the contacts at both ends of a trace.
void BM_TraceEndPenalty(benchmark::State& state) {
    const std::unique_ptr<board::RouterBoard> board = costBoard();
    const std::vector<int> net1 = {1};
    // The stub ends at (0, 0), where the leg starts at a right angle to it. The leg's other end,
    // (0, 1000), touches nothing placed here, so the penalty is taken with one connected and one
    // open end.
    const std::vector<geometry::IntegerPoint> stub = {{-3000, 0}, {0, 0}};
    const std::vector<geometry::IntegerPoint> leg = {{0, 0}, {0, 1000}};
    board->createPathTrace(geometry::LineChain::create(std::span<const geometry::IntegerPoint>(stub)), 0, 100, net1,
                           1, board::LockLevel::PUSH_LOCKED);
    const board::PathTracePtr trace =
        board->createPathTrace(geometry::LineChain::create(std::span<const geometry::IntegerPoint>(leg)), 0, 100,
                               net1, 1, board::LockLevel::NOT_LOCKED);
    // The penalty is a static function of the trace, so no host, parameters or search are set up
    // here.
    for (auto _ : state) benchmark::DoNotOptimize(routing::CellPathSearch::traceEndPenalty(*trace));
}
BENCHMARK(BM_TraceEndPenalty);

} // namespace
