/*
 * Times filling, emptying and querying a shape tree of 10,000 to a million octagons. The octagons
 * are made once per size and order, cached for the life of the program and shared by the
 * benchmarks, while the trees are built anew from them. A tree hands an item its leaves through
 * storeTreeEntries, and the removal benchmark passes those same leaves back to the tree. An item
 * remembers one set of leaves only, so its list must not be in use by two trees when leaves are
 * removed.
 */
#include "BenchAllocations.h"

#include "router/geometry/AreaGrowthShapeTree.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/OctilinearBoundingScheme.h"
#include "router/geometry/Random.h"
#include "router/geometry/TreeStorable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace marrowick::geometry;

namespace {

class Item final : public TreeStorable {
public:
    Item(int id, ShapePtr shape) : id_(id), shape_(std::move(shape)) {}
    int compareTo(const TreeStorable& other) const override {
        // The cast is unchecked, so a tree that holds an Item may hold no other kind of object.
        int o = static_cast<const Item&>(other).id_;
        return id_ < o ? -1 : id_ > o ? 1 : 0;
    }
    ShapePtr treeShape(const ShapeLookupTree&, int) override { return shape_; }
    void storeTreeEntries(const ShapeLookupTree&, std::vector<ShapeTreeLeaf*> leaves) override {
        leaves_ = std::move(leaves);
    }
    int treeShapeCount(const ShapeLookupTree&) override { return 1; }
    const std::vector<ShapeTreeLeaf*>& leaves() const { return leaves_; }

private:
    int id_;
    ShapePtr shape_;
    std::vector<ShapeTreeLeaf*> leaves_;
};

// Board side for n items: the density stays the same, so a query finds
// about the same number of items at every size.
std::int32_t boardSide(int n) { return static_cast<std::int32_t>(std::sqrt(static_cast<double>(n)) * 1000.0); }

// Octagonal pads and trace pieces of up to 0.8 x 0.8 of a cell, at random
// (or, sorted, row by row as a file lists them).
const std::vector<std::unique_ptr<Item>>& items(int n, bool sorted) {
    // The benchmark library may call a benchmark several times to settle its iteration count, and
    // a million shapes would be rebuilt each time without this. References into a std::map stay
    // valid when other keys are added, so lists already handed out are not disturbed.
    static std::map<std::pair<int, bool>, std::vector<std::unique_ptr<Item>>> cache;
    auto& list = cache[{n, sorted}];
    if (!list.empty()) return list;
    // The fixed seed gives the same items on each run. The sorted list draws no positions, so its
    // sizes differ from those of the random list.
    Random random(1234);
    const std::int32_t side = boardSide(n);
    // The + 1 makes up for the root being rounded down, so the rows stay within the board's
    // height: 10,000 items go 101 to a row, in rows 0 to 99.
    const int perRow = static_cast<int>(std::sqrt(static_cast<double>(n))) + 1;
    list.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::int32_t x, y;
        if (sorted) {
            x = (i % perRow) * 1000;
            y = (i / perRow) * 1000;
        } else {
            x = static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(side)));
            y = static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(side)));
        }
        std::int32_t w = 50 + static_cast<std::int32_t>(random.below(750));
        std::int32_t h = 50 + static_cast<std::int32_t>(random.below(750));
        std::int32_t cut = static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(std::min(w, h) / 3 + 1)));
        // The last four arguments bound x - y and x + y, each moved inwards by the cut. At the
        // origin with w = 100, h = 60 and cut = 20, x - y runs from -40 to 80 and x + y from 20 to
        // 140.
        auto shape = std::make_shared<const OctagonBox>(
            OctagonBox(x, y, x + w, y + h, x - (y + h) + cut, x + w - y - cut, x + y + cut, x + w + y + h - cut)
                .normalize());
        list.push_back(std::make_unique<Item>(i, std::move(shape)));
    }
    return list;
}

// 10^4, 10^5 and 10^6 leaves, inserted at random and row by row.
void sizesRandomAndSorted(benchmark::internal::Benchmark* b) {
    b->ArgNames({"leaves", "sorted"});
    for (int sorted = 0; sorted < 2; ++sorted)
        for (int n : {10'000, 100'000, 1'000'000}) b->Args({n, sorted});
}

void insertAll(AreaGrowthShapeTree& tree, const std::vector<std::unique_ptr<Item>>& list) {
    for (const auto& item : list) tree.insertObject(*item);
}

void BM_ShapeTreeInsert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto& list = items(n, state.range(1) != 0);
    int height = 0;
    for (auto _ : state) {
        auto tree = std::make_unique<AreaGrowthShapeTree>(OctilinearBoundingScheme::instance());
        insertAll(*tree, list);
        height = tree->height();
        // Freeing the tree is kept off the clock; creating it and asking its height are not.
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["height"] = height;
}
BENCHMARK(BM_ShapeTreeInsert)->Apply(sizesRandomAndSorted)->Unit(benchmark::kMillisecond);

void BM_ShapeTreeRemove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto& list = items(n, false);
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<AreaGrowthShapeTree>(OctilinearBoundingScheme::instance());
        // Besides filling the tree, this renews the leaves held by the items; those of the
        // previous round belonged to a tree that is gone.
        insertAll(*tree, list);
        state.ResumeTiming();
        // Every other item, then the rest: removal from a full and a thinned tree.
        for (std::size_t i = 0; i < list.size(); i += 2) tree->removeLeaves(list[i]->leaves());
        for (std::size_t i = 1; i < list.size(); i += 2) tree->removeLeaves(list[i]->leaves());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ShapeTreeRemove)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_ShapeTreeQuery(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto& list = items(n, state.range(1) != 0);
    AreaGrowthShapeTree tree(OctilinearBoundingScheme::instance());
    insertAll(tree, list);
    Random random(99);
    const std::int32_t side = boardSide(n);
    std::vector<TreeBounds> queries;
    for (int i = 0; i < 1024; ++i) {
        std::int32_t x = static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(side)));
        std::int32_t y = static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(side)));
        // Items lie about one to a 1000 by 1000 cell, so a window covers the area of four cells
        // whatever the size of the board.
        queries.push_back(TreeBounds::of(AxisBox(x, y, x + 2000, y + 2000).toOctagon()));
    }
    std::vector<ShapeTreeLeaf*> result;
    result.reserve(1024);
    std::size_t found = 0, k = 0;
    const std::uint64_t before = bench::allocationCount();
    for (auto _ : state) {
        // The mask wraps the index at 1024, so it has to change together with the number of
        // windows, which must stay a power of two. Summing result.size() gives hits per query only
        // if the call replaces the contents of the vector.
        tree.overlappingLeaves(queries[k++ & 1023], result);
        found += result.size();
        benchmark::DoNotOptimize(result.data());
    }
    bench::reportAllocations(state, before);
    state.counters["hits"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    state.counters["height"] = tree.height();
}
BENCHMARK(BM_ShapeTreeQuery)->Apply(sizesRandomAndSorted);

} // namespace
