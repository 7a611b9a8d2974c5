// Rule lookups asked once per clearance test or per routed segment: a
// clearance value of a class pair on a layer and a net's trace half width.
#include "router/board/ClearanceTable.h"
#include "router/board/RuleBook.h"
#include "router/geometry/Random.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace marrowick::board;

LayerStructurePtr layers(int n) {
    std::vector<BoardLayer> list;
    for (int i = 0; i < n; ++i) {
        std::string name = "L";
        name += std::to_string(i);
        list.push_back(BoardLayer{name, true});
    }
    return std::make_shared<const LayerStructure>(std::move(list));
}

// A table of state.range(0) classes on 8 layers, asked in a fixed random order
// of pairs; one pair in eight lies outside the table.
void BM_ClearanceValue(benchmark::State& state) {
    const int classes = static_cast<int>(state.range(0));
    const int layerCount = 8;
    auto table = ClearanceTable::createDefault(layers(layerCount), 10);
    for (int i = 2; i < classes; ++i) {
        std::string name = "c";
        name += std::to_string(i);
        table->addClass(name);
    }
    marrowick::geometry::Random random(42);
    for (int a = 1; a < classes; ++a)
        for (int b = 1; b < classes; ++b)
            for (int l = 0; l < layerCount; ++l)
                table->setValue(a, b, l, static_cast<std::int32_t>(random.below(500)));
    std::array<std::array<int, 3>, 1024> queries{};
    for (auto& q : queries) {
        q[0] = static_cast<int>(random.below(static_cast<std::uint64_t>(classes + classes / 8 + 1)));
        q[1] = static_cast<int>(random.below(static_cast<std::uint64_t>(classes)));
        q[2] = static_cast<int>(random.below(layerCount));
    }
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (const auto& q : queries) sum += table->getValue(q[0], q[1], q[2]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries.size()));
}
BENCHMARK(BM_ClearanceValue)->Arg(4)->Arg(32);

// The half width of a net's class on a layer, for 1000 nets in 10 classes.
void BM_NetHalfWidth(benchmark::State& state) {
    auto layerStack = layers(4);
    RuleBook rules(layerStack, ClearanceTable::createDefault(layerStack, 10));
    std::vector<NetClassPtr> classes;
    for (int c = 0; c < 10; ++c) {
        std::string name = "class";
        name += std::to_string(c);
        classes.push_back(rules.obtainNetClass(name));
        classes.back()->setHalfWidthAllLayers(100 + c);
    }
    for (int n = 0; n < 1000; ++n) {
        std::string name = "net";
        name += std::to_string(n);
        rules.netTable().addNet(name, 1, false, true)->setNetClass(classes[static_cast<std::size_t>(n % 10)]);
    }
    marrowick::geometry::Random random(7);
    std::array<std::array<int, 2>, 1024> queries{};
    for (auto& q : queries) {
        q[0] = 1 + static_cast<int>(random.below(1000));
        q[1] = static_cast<int>(random.below(4));
    }
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (const auto& q : queries) sum += rules.netHalfWidth(q[0], q[1]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(queries.size()));
}
BENCHMARK(BM_NetHalfWidth);

} // namespace
