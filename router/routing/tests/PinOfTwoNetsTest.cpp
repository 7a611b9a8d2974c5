#include "router/routing/RoutingPassJob.h"

#include "router/routing/tests/AngleCases.h"
#include "router/routing/tests/JobTestBoards.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/SearchTreeSet.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using testing::JobBoard;

using testing::AngleCase;

// A pin of nets 1 and 2 at the origin; net 2's wide trace comes in from the
// left and ends at its centre, covering the whole pad with its clearance.
// Net 1 still reaches the pin from the right.
struct TwoNetPin {
    JobBoard jb;
    board::ComponentPinPtr shared;
    board::PathTracePtr foreign;

    explicit TwoNetPin(AngleRule rule) : jb(rule) {
        shared = jb.pin({0, 0}, {1, 2});
        jb.pin({-20000, 0}, {2});
        jb.pin({20000, 0}, {1});
        foreign = jb.b.trace({{-20000, 0}, {0, 0}}, 0, 500, {2});
    }
};

class PinOfTwoNets : public ::testing::TestWithParam<AngleCase> {};

TEST_P(PinOfTwoNets, RouteOfTheOtherNetReachesThePin) {
    TwoNetPin f(GetParam().rule);
    ASSERT_EQ(JobBoard::openConnections(f.jb.b.board()), 1);
    RoutingPassJob job(*f.jb.host, f.jb.settings, true, true, 100);
    job.run();
    EXPECT_EQ(JobBoard::openConnections(f.jb.b.board()), 0);
    EXPECT_TRUE(f.foreign->isOnBoard());
}

TEST_P(PinOfTwoNets, ForeignTraceEntriesStopAtThePinBorder) {
    TwoNetPin f(GetParam().rule);
    board::ItemSearchTree& tree = f.jb.b->searchTrees().treeFor(1);
    const geometry::Point eastOfCentre(geometry::IntegerPoint(450, 0));
    const auto covers = [&] {
        for (const auto& shape : *f.foreign->treeShapesIn(tree))
            if (shape && shape->contains(eastOfCentre)) return true;
        return false;
    };
    ASSERT_TRUE(covers());
    EXPECT_TRUE(tree.adjustForeignTracesAtPins(*f.shared, *f.foreign));
    EXPECT_FALSE(covers());
    EXPECT_TRUE(tree.validateEntries(*f.foreign));
    // A pin of one net takes no adjustment.
    const board::ComponentPinPtr single = f.jb.pin({0, 20000}, {2});
    EXPECT_FALSE(tree.adjustForeignTracesAtPins(*single, *f.foreign));
}

INSTANTIATE_TEST_SUITE_P(Angles, PinOfTwoNets, testing::angleCases(), testing::angleCaseName);

} // namespace
} // namespace marrowick::routing
