#include "router/routing/NarrowRetry.h"

#include "router/routing/RouteParameters.h"
#include "router/routing/RoutingPassJob.h"
#include "router/routing/tests/AngleCases.h"
#include "router/routing/tests/JobTestBoards.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"
#include "router/board/Trace.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace marrowick::routing {
namespace {

using testing::AngleCase;
using testing::JobBoard;

// Net 1 in a class of half width 600 (the default class's is 200).
void widenNet1(JobBoard& jb) {
    board::RuleBook& rules = jb.b->rules();
    board::NetClassPtr wide = rules.addNetClass("wide");
    wide->setHalfWidthAllLayers(600);
    wide->setViaPolicy(rules.defaultNetClass()->viaPolicy());
    rules.netTable().getNet(1)->setNetClass(wide);
}

// Net 1's through pin inside a square ring of through pins without net, the
// ring's pads 1000 wide at the pitch, and net 1's other pin outside it: the
// gap between two pads of the ring is the pitch less 1000, and a trace needs
// its width and twice the clearance 200 (1600 at the class's width, 800 at
// the default's). No via passes either, the ring stands on both layers.
void ringedPin(JobBoard& jb, int pitch) {
    jb.b.pin({0, 0}, 500, {1}, 0, 1);
    jb.b.pin({20000, 0}, 500, {1}, 0, 1);
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j)
            if (std::abs(i) == 3 || std::abs(j) == 3) jb.b.pin({i * pitch, j * pitch}, 500, {}, 0, 1);
}

class NarrowRetryRouting : public ::testing::TestWithParam<AngleCase> {};

// Only where the class's width has no way out of the ring does the trace
// narrow, to the default class's width; with room enough it keeps its own.
TEST_P(NarrowRetryRouting, ConnectionClosedInAtTheClassWidthNarrowsToTheDefault) {
    struct Case {
        const char* name;
        int pitch;
        int halfWidth;
    };
    for (const Case& c : {Case{"gap 1200", 2200, 200}, Case{"gap 2000", 3000, 600}}) {
        SCOPED_TRACE(c.name);
        JobBoard jb(GetParam().rule);
        widenNet1(jb);
        ringedPin(jb, c.pitch);
        ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 1);
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        job.run();
        const auto dump = ::testing::PrintToString(JobBoard::dump(jb.b.board()));
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0) << dump;
        EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0) << dump;
        for (const auto& trace : jb.b->allTraces()) EXPECT_EQ(trace->getHalfWidth(), c.halfWidth) << dump;
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, NarrowRetryRouting, testing::angleCases(), testing::angleCaseName);

// Narrowing never widens: a class as narrow as the default, or narrower,
// keeps its width and reports no change.
TEST(NarrowRetryParameters, NarrowsOnlyClassesWiderThanTheDefault) {
    struct Case {
        const char* name;
        int classHalfWidth;
        bool narrowed;
        int halfWidth;
    };
    for (const Case& c : {Case{"wider", 600, true, 200}, Case{"as wide", 200, false, 200},
                          Case{"narrower", 100, false, 100}}) {
        SCOPED_TRACE(c.name);
        JobBoard jb;
        board::NetClassPtr own = jb.b->rules().addNetClass("own");
        own->setHalfWidthAllLayers(c.classHalfWidth);
        jb.b->rules().netTable().getNet(1)->setNetClass(own);
        RouteParameters parameters(jb.b.board(), 1, RouteSettings::forBoard(jb.b.board()));
        const int compensation = parameters.compensatedHalfWidth(0) - parameters.traceHalfWidth(0);
        EXPECT_EQ(NarrowRetry::narrowToDefaultWidth(parameters, jb.b.board()), c.narrowed);
        for (int layer = 0; layer < 2; ++layer) {
            EXPECT_EQ(parameters.traceHalfWidth(layer), c.halfWidth);
            EXPECT_EQ(parameters.compensatedHalfWidth(layer), c.halfWidth + compensation);
        }
    }
}

} // namespace
} // namespace marrowick::routing
