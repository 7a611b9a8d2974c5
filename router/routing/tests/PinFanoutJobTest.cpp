#include "router/routing/PinFanoutJob.h"

#include "router/routing/tests/JobTestBoards.h"
#include "router/board/ComponentPin.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace marrowick::routing {
namespace {

using board::testing::TestBoard;
using testing::JobBoard;

using Order = std::vector<std::pair<int, int>>; // (component, pin index)

Order fanoutOrder(const PinFanoutJob& job) {
    Order order;
    for (const FanoutComponentEntry& component : job.components())
        for (const FanoutPinEntry& pin : component.pins)
            order.emplace_back(component.componentNo, pin.pin->getPinIndex());
    return order;
}

// Most surface pins first, equal counts by number; within a component the
// pins nearest the pin centre first, equal distances by pin index.
TEST(PinFanoutJobOrder, ComponentsByPinCountPinsByDistance) {
    JobBoard jb;
    // 1: two surface pins.
    jb.b.component({-30000, 0}, {{{0, 1000}, 300, 0, 0, {}}, {{0, -1000}, 300, 0, 0, {}}});
    // 2: three surface pins; the middle one is the centre.
    jb.b.component({0, 0}, {{{-1000, 0}, 300, 0, 0, {}}, {{1000, 0}, 300, 0, 0, {}}, {{0, 0}, 300, 0, 0, {}}});
    // 3: two surface pins and a through pin that does not count.
    jb.b.component({30000, 0},
                   {{{0, 1000}, 300, 0, 1, {}}, {{0, -1000}, 300, 0, 0, {}}, {{0, -3000}, 300, 0, 0, {}}});
    // 4: through pins only: no entry.
    jb.b.component({0, 30000}, {{{0, 0}, 300, 0, 1, {}}});
    PinFanoutJob job(*jb.host, jb.settings);
    ASSERT_EQ(job.components().size(), 3u);
    EXPECT_EQ(job.components()[0].pinCentre, geometry::RealPoint(0, 0));
    EXPECT_EQ(fanoutOrder(job), (Order{{2, 2}, {2, 0}, {2, 1}, {1, 0}, {1, 1}, {3, 1}, {3, 2}}));
}

TEST(PinFanoutJobPasses, LimitsGrowWithThePass) {
    EXPECT_EQ(PinFanoutJob::passTimeLimitMs(0), 10000);
    EXPECT_EQ(PinFanoutJob::passTimeLimitMs(4), 50000);
    EXPECT_EQ(PinFanoutJob::passRipupCost(100, 0), 100);
    EXPECT_EQ(PinFanoutJob::passRipupCost(100, 4), 500);
}

TEST(PinFanoutJobPasses, PassThatRoutesNothingEndsTheJob) {
    JobBoard jb;
    // Single pins of their nets: nothing to connect.
    jb.b.component({0, 0}, {{{-1000, 0}, 300, 0, 0, {1}}, {{1000, 0}, 300, 0, 0, {2}}});
    jb.settings.fanoutPasses = 5;
    PinFanoutJob::run(*jb.host, jb.settings);
    ASSERT_EQ(jb.host->progress().size(), 1u);
    EXPECT_EQ(jb.host->progress().front(), (HeadlessRoutingHost::ProgressRecord{0, 1, 5, 0, 0, 0, 0}));
    EXPECT_TRUE(jb.b->allTraces().empty());
}

// The component with two pins goes first; its routes reach the lone pins,
// which then have nothing left to do, and so has the next pass.
TEST(PinFanoutJobPasses, EverySurfacePinIsRoutedOut) {
    JobBoard jb;
    jb.b.component({0, 0}, {{{0, 2000}, 500, 0, 0, {1}}, {{0, -2000}, 500, 0, 0, {2}}});
    jb.pin({-40000, 20000}, {1});
    jb.pin({40000, -20000}, {2});
    PinFanoutJob job(*jb.host, jb.settings);
    EXPECT_EQ(job.components().size(), 3u);
    EXPECT_EQ(job.runPass(0, 5), 2);
    EXPECT_EQ(jb.host->progress().back(), (HeadlessRoutingHost::ProgressRecord{0, 1, 5, 2, 2, 0, 0}));
    // Fanned-out pins have nothing more to do.
    EXPECT_EQ(job.runPass(1, 5), 0);
}

TEST(PinFanoutJobPasses, StopEndsThePassAtOnce) {
    JobBoard jb;
    jb.b.component({0, 0}, {{{0, 2000}, 500, 0, 0, {1}}, {{0, -2000}, 500, 0, 0, {2}}});
    jb.pin({-40000, 20000}, {1});
    jb.pin({40000, -20000}, {2});
    jb.host->requestHostStop();
    PinFanoutJob::run(*jb.host, jb.settings);
    EXPECT_LE(jb.b->allVias().size(), 1u);
    EXPECT_TRUE(jb.host->progress().empty());
}

} // namespace
} // namespace marrowick::routing
