/*
 * Checks how the tracks of a differential pair are followed from a start pad to an end pad, how
 * spurs are told from the way on, and which pair a track belongs to. Each test lays a few tracks
 * on a board that already holds a pair with its four pads, then calls the path functions. Those
 * mark the tracks of a complete route in a workspace slot, and the tests read the marks back by
 * collecting the tracks that have a value there, so every walk to be compared needs a slot without
 * earlier marks.
 */
#include "designbasics/rules/DiffPairs.h"

#include "RulesFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using rules_fixture::RulesBoard;

namespace {

// A pair of nets P and N from start pads at x 0 to end pads at x 1000.
struct PairPaths : RulesBoard {
    // The initialisers run in the order of declaration: the nets have to stay above the pads and
    // the pair, which are built from them.
    CNet* p = Net("P");
    CNet* n = Net("N");
    CPad* p1 = Pad(p, 0, 0);
    CPad* q1 = Pad(p, 1000, 0);
    CPad* p2 = Pad(n, 0, 100);
    CPad* q2 = Pad(n, 1000, 100);
    CDifferentialPair* pair = items.AddDifferentialPair(p, n);

    PairPaths() {
        pair->AddGap(90);
        pair->SetPads(p1, q1, p2, q2);
    }
    // The tracks marked in the slot, by their place in the board.
    std::vector<CTrack*> Marked(int slot) {
        // The result follows the board's list of tracks and not the direction of the walk, so an
        // expected vector has to name its tracks in that order.
        std::vector<CTrack*> marked;
        for (const auto& t : items.Tracks())
            if (t->Workspace().HasValue(slot)) marked.push_back(t.get());
        return marked;
    }
};

// A slot for a test, freed after it.
struct TestSlot {
    // Tying the slot to the object's life frees it even when a failed ASSERT leaves the test
    // early.
    int slot = CWorkspace::Allocate();
    ~TestSlot() { CWorkspace::Free(slot); }
};

TEST(DiffPairPaths, SpurEnds) {
    PairPaths b;
    CVia* via = b.Via(b.p, 500, 0);
    CJunction* junction = b.Junction(b.p, 600, 0, b.top);
    CPad* lone = b.Pad(b.p, 700, 0);
    CPad* busy = b.Pad(b.p, 800, 0);
    // These tracks give lone one track and busy two, which is all that separates the two pads'
    // cases. The pad q1 has one track as well, so its three cases turn on the target alone.
    b.Track(b.p, lone, via, b.top);
    b.Track(b.p, b.q1, junction, b.top);
    b.Track(b.p, busy, junction, b.top);
    b.Track(b.p, busy, via, b.top);
    b.Track(b.p, b.p1, via, b.top);
    struct Case {
        const char* name;
        CNode* node;
        CNode* target;
        bool end;
    } const cases[] = {
        {"a via", via, nullptr, true},
        {"a junction", junction, b.q1, true},
        {"a pad of no pair with one track", lone, b.q1, true},
        {"a pad with two tracks", busy, nullptr, false},
        {"a pair's pad without a target", b.q1, nullptr, false},
        {"a pair's pad towards itself", b.q1, b.q1, false},
        {"a pair's pad towards another target", b.q1, b.p1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDiffPairSpurEndNode(c.node, c.target), c.end) << c.name;
}

TEST(DiffPairPaths, FollowThroughViasAndJunctions) {
    PairPaths b;
    CVia* via = b.Via(b.p, 500, 0);
    CJunction* dead = b.Junction(b.p, 500, 50, b.top);
    CTrack* in = b.Track(b.p, b.p1, via, b.top);
    CTrack* spur = b.Track(b.p, via, dead, b.top);
    CTrack* out = b.Track(b.p, via, b.q1, b.bottom);
    // Both tracks leave the same via: the spur stops at a junction where nothing goes on, while
    // the other reaches q1, the target itself.
    EXPECT_TRUE(IsDiffPairSpurFromNode(via, spur, b.q1));
    EXPECT_FALSE(IsDiffPairSpurFromNode(via, out, b.q1));
    TestSlot slot;
    ASSERT_TRUE(FollowPath(b.p1, b.q1, slot.slot, true));
    EXPECT_EQ(b.Marked(slot.slot), (std::vector<CTrack*>{in, out})) << "the spur stays unmarked";
    // The first track of the route holds the value 0, so a mark has to be tested with HasValue and
    // not by a value other than zero.
    EXPECT_EQ(in->Workspace().GetValue(slot.slot), 0);

    // Without the spur test both onward tracks are candidates: no way on.
    TestSlot plain;
    EXPECT_FALSE(FollowPath(b.p1, b.q1, plain.slot, false));
    // The track from p1 to the via lies before the fork, yet it is not marked either: a walk that
    // fails leaves the slot empty.
    EXPECT_TRUE(b.Marked(plain.slot).empty());
}

TEST(DiffPairPaths, AViaWithTwoOnwardTracksIsNotFollowed) {
    PairPaths b;
    CVia* via = b.Via(b.p, 500, 0);
    CPad* other = b.Pad(b.p, 500, 300);
    CPad* beyond = b.Pad(b.p, 500, 600);
    b.Track(b.p, b.p1, via, b.top);
    b.Track(b.p, via, b.q1, b.top);
    b.Track(b.p, via, other, b.top);
    b.Track(b.p, other, beyond, b.top); // the other pad leads on: no spur
    // Only the answer matters here, so -1 is passed in place of a slot.
    EXPECT_FALSE(FollowPath(b.p1, b.q1, -1, true));
}

TEST(DiffPairPaths, ALoopFurtherAlongTheRouteEnds) {
    // p1 - j1 - j2 = j3 with the loop j2 - j3 - j2 drawn so that the way on
    // at j2 keeps choosing the loop; q1 is not joined. The walk used to go
    // round for ever.
    PairPaths b;
    CJunction* j1 = b.Junction(b.p, 100, 0, b.top);
    CJunction* j2 = b.Junction(b.p, 200, 0, b.top);
    CJunction* j3 = b.Junction(b.p, 300, 0, b.top);
    b.Track(b.p, b.p1, j1, b.top);
    b.Track(b.p, j2, j3, b.top);
    b.Track(b.p, j1, j2, b.top);
    // The corner at (250, 50) makes this a second, separate way between j2 and j3, which closes
    // the ring.
    b.Track(b.p, j3, j2, b.top, 10, {CPoint(250, 50)});
    EXPECT_FALSE(FollowPath(b.p1, b.q1, -1, true));
    TestSlot first, second;
    // Marking the whole pair has to come to an end on the same loop, and must leave no partial
    // route behind.
    MarkDiffPairPaths(b.pair, first.slot, b.p1, b.q1, second.slot, b.p2, b.q2);
    EXPECT_TRUE(b.Marked(first.slot).empty());
}

TEST(DiffPairPaths, MarkPathsOfAPair) {
    PairPaths b;
    CJunction* j = b.Junction(b.p, 500, 0, b.top);
    CTrack* p1j = b.Track(b.p, b.p1, j, b.top);
    CTrack* jq1 = b.Track(b.p, j, b.q1, b.top);
    CTrack* n = b.Track(b.n, b.p2, b.q2, b.top);
    TestSlot first, second;
    MarkDiffPairPaths(b.pair, first.slot, b.p1, b.q1, second.slot, b.p2, b.q2);
    EXPECT_EQ(b.Marked(first.slot), (std::vector<CTrack*>{p1j, jq1}));
    EXPECT_EQ(b.Marked(second.slot), (std::vector<CTrack*>{n}));

    // A pair with a trunk route of its own: walked from that track to the
    // pads.
    b.pair->AddTrack(jq1);
    // The first two slots still hold the marks from above, so this walk needs fresh ones.
    TestSlot third, fourth;
    MarkDiffPairPaths(b.pair, third.slot, b.p1, b.q1, fourth.slot, b.p2, b.q2);
    // The trunk track jq1 touches q1 at one end and the junction at the other; p1j is found by
    // going on from the junction to p1.
    EXPECT_EQ(b.Marked(third.slot), (std::vector<CTrack*>{p1j, jq1}));
    EXPECT_TRUE(b.Marked(fourth.slot).empty()) << "the second net owns no trunk track";
}

TEST(DiffPairPaths, PairOfATrack) {
    PairPaths b;
    CTrack* pTrack = b.Track(b.p, b.p1, b.q1, b.top);
    CTrack* nTrack = b.Track(b.n, b.p2, b.q2, b.top);
    CPad* stub = b.Pad(b.p, 0, -200);
    CTrack* side = b.Track(b.p, b.p1, stub, b.top);
    EXPECT_TRUE(IsConnectionOnDiffPair(b.pair, b.p1, b.q1, pTrack));
    // The side track starts at p1 too, but it leads to the stub and is no part of a route from p1
    // to q1. Sharing the net and a pad with the pair is not enough.
    EXPECT_FALSE(IsConnectionOnDiffPair(b.pair, b.p1, b.q1, side));
    EXPECT_EQ(GetDifferentialPair(&b.design, b.p, pTrack), b.pair);
    EXPECT_EQ(GetDifferentialPair(&b.design, b.n, nTrack), b.pair);
    EXPECT_EQ(GetDifferentialPair(&b.design, b.p, side), nullptr);
    EXPECT_EQ(GetDifferentialPair(&b.design, b.p, pTrack, b.n, nTrack), b.pair);
    EXPECT_EQ(GetDifferentialPair(&b.design, b.n, nTrack, b.p, pTrack), b.pair) << "either way round";
    // Without a second net and track the answer rests on the first track alone. With both given,
    // each track has to lie on the pair, as the side track shows below.
    EXPECT_EQ(GetDifferentialPair(&b.design, b.p, pTrack, nullptr, nullptr), b.pair);
    EXPECT_EQ(GetDifferentialPair(&b.design, b.p, side, b.n, nTrack), nullptr);

    RulesBoard incomplete;
    CNet* a = incomplete.Net("A");
    CDifferentialPair* noPads = incomplete.items.AddDifferentialPair(a, incomplete.Net("B"));
    // The gap is set so that the pads are the only thing this pair lacks.
    noPads->AddGap(10);
    CTrack* t = incomplete.Track(a, incomplete.Pad(a, 0, 0), incomplete.Pad(a, 10, 0), incomplete.top);
    EXPECT_EQ(GetDifferentialPair(&incomplete.design, a, t), nullptr) << "a pair without pads";
}

} // namespace
