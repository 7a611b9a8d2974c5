/*
 * Checks a per-board memo of refused trace insertions: remember files a refused path under its
 * net, start and destination, and skip then tells whether a new search for that connection can be
 * left out. An entry stops answering once the board changes near the path or once it has been used
 * MAX_SKIPS times. Each test opens a Scope on the fixture's board before it remembers anything,
 * since of gives null without one. A call of skip is more than a question: it uses up one of the
 * allowed skips or lets an outdated entry go.
 */
#include "router/routing/InsertFailureMemo.h"

#include "router/routing/PathTracer.h"
#include "router/routing/tests/PathFixture.h"
#include "router/board/RouterBoard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using testing::PathFixture;

// The refused path of net 1: along y = 0 on layer 0 from the left pin to
// x = 0, through a via to layer 1 and on to the right pin.
std::vector<PathSegment> refusedPath() {
    return {PathSegment{{{-20000, 0}, {0, 0}}, 0}, PathSegment{{{0, 0}, {20000, 0}}, 1}};
}

TEST(InsertFailureMemoTest, SkipsUntilTheBoardChangesNearThePath) {
    struct Case {
        std::string name;
        std::function<void(PathFixture&)> change;
        bool skipped;
    };
    // The near traces run 1500 from the path's line y = 0, and the layer decides. From x = 5000 to
    // 15000 the path is on layer 1, so the same trace ends the skipping there but not on layer 0.
    const std::vector<Case> cases = {
        {"nothing changed", [](PathFixture&) {}, true},
        {"a trace far off the path", [](PathFixture& f) { f.b.trace({{-20000, 40000}, {20000, 40000}}, 0, 200, {2}); },
         true},
        {"a trace beside the layer 0 part", [](PathFixture& f) { f.b.trace({{-15000, 1500}, {-5000, 1500}}, 0, 200, {2}); },
         false},
        {"a trace beside the layer 1 part, on layer 0", [](PathFixture& f) {
             f.b.trace({{5000, 1500}, {15000, 1500}}, 0, 200, {2});
         }, true},
        {"a trace beside the layer 1 part", [](PathFixture& f) { f.b.trace({{5000, 1500}, {15000, 1500}}, 1, 200, {2}); },
         false},
        {"a via beside the layer change", [](PathFixture& f) { f.b.via({0, 2500}, 400, {2}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh board and memo per case keep one case's trace or via from outdating the entry of
        // the next.
        PathFixture f(AngleRule::DIAGONAL_45);
        const InsertFailureMemo::Scope scope(f.b.board());
        InsertFailureMemo* memo = InsertFailureMemo::of(f.b.board());
        ASSERT_NE(memo, nullptr);
        const std::vector<PathSegment> path = refusedPath();
        memo->remember(f.start(), f.destination(), 1, path, PathFixture::HALF_WIDTH);
        // Has to follow remember, so that the entry meets a board that changed after the refusal.
        c.change(f);
        EXPECT_EQ(memo->skip(f.start(), f.destination(), 1), c.skipped);
        // A changed entry is gone: the next try searches too.
        if (!c.skipped) EXPECT_FALSE(memo->skip(f.start(), f.destination(), 1));
    }
}

TEST(InsertFailureMemoTest, GivesTheSearchAnotherTryAfterSomeSkips) {
    PathFixture f(AngleRule::DIAGONAL_45);
    const InsertFailureMemo::Scope scope(f.b.board());
    InsertFailureMemo& memo = *InsertFailureMemo::of(f.b.board());
    const std::vector<PathSegment> path = refusedPath();
    memo.remember(f.start(), f.destination(), 1, path, PathFixture::HALF_WIDTH);
    // The board stays as it is here, so the limit alone makes the call after this loop answer
    // false.
    for (int i = 0; i < InsertFailureMemo::MAX_SKIPS; ++i) EXPECT_TRUE(memo.skip(f.start(), f.destination(), 1)) << i;
    EXPECT_FALSE(memo.skip(f.start(), f.destination(), 1));
    // The call that answered false is not counted: MAX_SKIPS + 1 calls make MAX_SKIPS skips.
    EXPECT_EQ(memo.skips(), InsertFailureMemo::MAX_SKIPS);
    // Refused again: skipped again.
    memo.remember(f.start(), f.destination(), 1, path, PathFixture::HALF_WIDTH);
    EXPECT_TRUE(memo.skip(f.start(), f.destination(), 1));
}

TEST(InsertFailureMemoTest, KnowsAConnectionByNetAndItsSmallerGroup) {
    PathFixture f(AngleRule::DIAGONAL_45);
    const InsertFailureMemo::Scope scope(f.b.board());
    InsertFailureMemo& memo = *InsertFailureMemo::of(f.b.board());
    // Serves first as a foreign start, then as a third member of the larger group.
    const board::ComponentPinPtr far = f.b.pin({-20000, 45000}, PathFixture::PAD, {1});
    const board::ComponentPinPtr other = f.b.pin({20000, 45000}, PathFixture::PAD, {1});
    const board::ItemSet group = {f.right, other};
    memo.remember(f.start(), group, 1, refusedPath(), PathFixture::HALF_WIDTH);
    EXPECT_FALSE(memo.skip(f.start(), group, 2)) << "another net";
    // Neither of these misses may drop the entry, as the two hits below still need it.
    EXPECT_FALSE(memo.skip({far}, group, 1)) << "another start";
    // The larger group grows with routes of the net elsewhere.
    EXPECT_TRUE(memo.skip(f.start(), {f.right, other, far}, 1));
    // The groups swapped (a search from the other end).
    EXPECT_TRUE(memo.skip(group, f.start(), 1));
}

TEST(InsertFailureMemoTest, ExistsOnlyWhileAScopeHoldsTheBoard) {
    PathFixture f(AngleRule::DIAGONAL_45);
    PathFixture other(AngleRule::DIAGONAL_45);
    EXPECT_EQ(InsertFailureMemo::of(f.b.board()), nullptr);
    {
        const InsertFailureMemo::Scope outer(f.b.board());
        InsertFailureMemo* memo = InsertFailureMemo::of(f.b.board());
        ASSERT_NE(memo, nullptr);
        // A memo belongs to one board: the scope on the first board gives the second none.
        EXPECT_EQ(InsertFailureMemo::of(other.b.board()), nullptr);
        memo->remember(f.start(), f.destination(), 1, refusedPath(), PathFixture::HALF_WIDTH);
        {
            const InsertFailureMemo::Scope inner(f.b.board());
            // A nested scope finds the memo in place instead of starting an empty one, so refusals
            // noted further out stay usable inside it.
            EXPECT_EQ(InsertFailureMemo::of(f.b.board()), memo);
        }
        // The inner scope's end leaves the outer memo and what it holds.
        ASSERT_EQ(InsertFailureMemo::of(f.b.board()), memo);
        EXPECT_EQ(memo->size(), 1u);
    }
    EXPECT_EQ(InsertFailureMemo::of(f.b.board()), nullptr);
}

} // namespace
} // namespace marrowick::routing
