/*
 * Checks the Delaunay triangulation against answers found independently of it. Small inputs are
 * compared with hand-made edge lists, and larger random ones with an exact test for points inside
 * a circle and with the weights of a minimum spanning tree. Inputs are groups of points, and
 * result edges name the group each end belongs to, so the groups must stay alive and at fixed
 * addresses while results are read. Diagnostics are captured to show that no point was dropped.
 */
#include "router/geometry/DelaunayTriangulation.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using marrowick::geometry::DelaunayTriangulation;
using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::Random;
using marrowick::geometry::TriangulationInput;
using marrowick::geometry::TriangulationResultEdge;

namespace {

class PointGroup : public TriangulationInput {
public:
    explicit PointGroup(std::vector<IntegerPoint> points) : points_(std::move(points)) {}
    std::vector<IntegerPoint> points() const override { return points_; }

private:
    std::vector<IntegerPoint> points_;
};

// Inputs and the pointer list the triangulation takes.
struct Inputs {
    // The groups are held through pointers so that their addresses stay the same when this vector
    // grows; the raw pointers next to it refer to them.
    std::vector<std::unique_ptr<PointGroup>> groups;
    std::vector<const TriangulationInput*> pointers;

    explicit Inputs(const std::vector<std::vector<IntegerPoint>>& points) {
        for (const auto& group : points) {
            groups.push_back(std::make_unique<PointGroup>(group));
            pointers.push_back(groups.back().get());
        }
    }
    const TriangulationInput* operator[](std::size_t i) const { return pointers[i]; }
};

IntegerPoint pt(std::int32_t x, std::int32_t y) { return IntegerPoint::unchecked(x, y); }

using Segment = std::pair<std::pair<int, int>, std::pair<int, int>>;

// Undirected edges as ordered coordinate pairs, for comparisons.
std::set<Segment> segments(const std::vector<TriangulationResultEdge>& edges) {
    // A set hides repeated edges and drops zero-length differences in direction, so callers that
    // care about duplicates compare the edge count as well.
    std::set<Segment> result;
    for (const auto& e : edges) {
        std::pair<int, int> a{e.fromPoint.x, e.fromPoint.y}, b{e.toPoint.x, e.toPoint.y};
        result.insert(a < b ? Segment{a, b} : Segment{b, a});
    }
    return result;
}

// Orders the ends in the same way as the conversion above; otherwise an edge found in the opposite
// direction would not match.
Segment seg(int ax, int ay, int bx, int by) {
    std::pair<int, int> a{ax, ay}, b{bx, by};
    return a < b ? Segment{a, b} : Segment{b, a};
}

// GMP has no constructor for every 64-bit type, hence the cast. The coordinates passed in are 32
// bits wide, so long holds them.
mpz_class big(std::int64_t v) { return mpz_class(static_cast<long>(v)); }

// Independent exact oracle: d strictly inside the circle through the
// counter-clockwise a, b, c.
bool strictlyInsideCircle(IntegerPoint a, IntegerPoint b, IntegerPoint c, IntegerPoint d) {
    {
        // Points far outside are settled in floating point with a wide margin;
        // everything else goes to GMP.
        const double adx = double(a.x) - d.x, ady = double(a.y) - d.y, bdx = double(b.x) - d.x,
                     bdy = double(b.y) - d.y, cdx = double(c.x) - d.x, cdy = double(c.y) - d.y;
        const double al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy, cl = cdx * cdx + cdy * cdy;
        const double det = al * (bdx * cdy - bdy * cdx) + bl * (cdx * ady - cdy * adx) + cl * (adx * bdy - ady * bdx);
        // The same sum with absolute values gives the scale on which rounding errors have to be
        // judged.
        const double permanent = al * (std::abs(bdx * cdy) + std::abs(bdy * cdx)) +
                                 bl * (std::abs(cdx * ady) + std::abs(cdy * adx)) +
                                 cl * (std::abs(adx * bdy) + std::abs(ady * bdx));
        // Only a clear "outside" is decided here. Inside and near-tie cases go on to the exact
        // calculation, so rounding cannot make up or hide a violation.
        if (det < -1e-9 * permanent) return false;
    }
    // At full range the differences come near 2^32 and the determinant is of fourth degree, up to
    // about 2^130, which is too large even for a 128-bit integer.
    const mpz_class adx = big(a.x) - big(d.x), ady = big(a.y) - big(d.y);
    const mpz_class bdx = big(b.x) - big(d.x), bdy = big(b.y) - big(d.y);
    const mpz_class cdx = big(c.x) - big(d.x), cdy = big(c.y) - big(d.y);
    const mpz_class det = (adx * adx + ady * ady) * (bdx * cdy - bdy * cdx) +
                          (bdx * bdx + bdy * bdy) * (cdx * ady - cdy * adx) +
                          (cdx * cdx + cdy * cdy) * (adx * bdy - ady * bdx);
    // For (1, 0), (0, 1), (-1, 0) the origin gives 2, inside, and (0, -1) gives 0, on the circle
    // and so not strictly inside. A clockwise triangle would flip the sign.
    return sgn(det) > 0;
}

bool counterClockwise(IntegerPoint a, IntegerPoint b, IntegerPoint c) {
    // Twice the signed area. Collinear corners give 0 and therefore count as not
    // counter-clockwise.
    const mpz_class cross = (big(b.x) - big(a.x)) * (big(c.y) - big(a.y)) - (big(b.y) - big(a.y)) * (big(c.x) - big(a.x));
    return sgn(cross) > 0;
}

// The squared lengths of a minimum spanning tree, sorted (the same for every
// minimum spanning tree of the points).
std::vector<__int128> spanningTreeWeights(const std::vector<IntegerPoint>& points,
                                             const std::vector<std::pair<int, int>>& candidates) {
    auto weight = [&](int i, int j) {
        // Differences near 2^32 have squares near 2^64, so their sum needs more than 64 bits.
        const __int128 dx = std::int64_t{points[i].x} - points[j].x, dy = std::int64_t{points[i].y} - points[j].y;
        return dx * dx + dy * dy;
    };
    std::vector<std::pair<__int128, std::pair<int, int>>> sorted;
    for (auto [i, j] : candidates) sorted.push_back({weight(i, j), {i, j}});
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> parent(points.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    // Finds the representative of a component and shortens the path on the way, so later lookups
    // are quicker.
    auto root = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<__int128> result;
    // Takes candidates from the shortest up and skips those that would close a cycle. The weights
    // therefore come out sorted, and candidates that leave the points unconnected give a shorter
    // list, which the comparison notices.
    for (const auto& [w, ends] : sorted) {
        const int a = root(ends.first), b = root(ends.second);
        if (a == b) continue;
        parent[a] = b;
        result.push_back(w);
    }
    return result;
}

// ---------------------------------------------------------------------------

TEST(DelaunayTriangulation, SmallCases) {
    struct Case {
        const char* name;
        std::vector<std::vector<IntegerPoint>> inputs;
        std::set<Segment> expected;
    };
    // In the chord cases the circle through (0, 0), (10, 0) and (5, 1) has centre (5, -12) and
    // radius 13. The point (5, -1) is 11 from that centre, so the long chord cannot stay and the
    // diagonal of length 2 replaces it.
    const Case cases[] = {
        {"no inputs", {}, {}},
        {"an input without points", {{}}, {}},
        {"one point", {{pt(5, 5)}}, {}},
        {"two inputs with one point each", {{pt(0, 0)}, {pt(10, 3)}}, {seg(0, 0, 10, 3)}},
        {"equal points of one input", {{pt(0, 0), pt(0, 0)}, {pt(10, 0)}}, {seg(0, 0, 10, 0)}},
        {"three collinear points",
         {{pt(0, 0)}, {pt(10, 0)}, {pt(20, 0)}},
         {seg(0, 0, 10, 0), seg(10, 0, 20, 0)}},
        {"horizontal chord, the short diagonal wins",
         {{pt(0, 0)}, {pt(10, 0)}, {pt(5, 1)}, {pt(5, -1)}},
         {seg(0, 0, 5, 1), seg(5, 1, 10, 0), seg(10, 0, 5, -1), seg(5, -1, 0, 0), seg(5, 1, 5, -1)}},
        {"vertical chord, the short diagonal wins",
         {{pt(0, 0)}, {pt(0, 10)}, {pt(1, 5)}, {pt(-1, 5)}},
         {seg(0, 0, 1, 5), seg(1, 5, 0, 10), seg(0, 10, -1, 5), seg(-1, 5, 0, 0), seg(1, 5, -1, 5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DiagnosticsCapture capture;
        Inputs inputs(c.inputs);
        DelaunayTriangulation triangulation(inputs.pointers);
        EXPECT_EQ(segments(triangulation.edges()), c.expected);
        // The set has merged repeated edges, so the plain count is needed to notice them.
        EXPECT_EQ(triangulation.edges().size(), c.expected.size());
        EXPECT_EQ(capture.count(), 0u);
    }
}

TEST(DelaunayTriangulation, FourPointsOnACircleGiveOneDiagonal) {
    Inputs inputs({{pt(0, 0)}, {pt(20, 0)}, {pt(20, 20)}, {pt(0, 20)}});
    DelaunayTriangulation triangulation(inputs.pointers);
    const auto found = segments(triangulation.edges());
    EXPECT_EQ(found.size(), 5u);
    // Both diagonals are valid for four points on one circle, so the test accepts either, but not
    // both.
    EXPECT_EQ(found.count(seg(0, 0, 20, 20)) + found.count(seg(20, 0, 0, 20)), 1u);
}

TEST(DelaunayTriangulation, EqualPointsOfTwoInputsGiveAZeroLengthEdgeFirst) {
    Inputs inputs({{pt(3, 3)}, {pt(3, 3)}, {pt(40, 3)}});
    DelaunayTriangulation triangulation(inputs.pointers);
    const auto edges = triangulation.edges();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0].fromPoint, pt(3, 3));
    EXPECT_EQ(edges[0].toPoint, pt(3, 3));
    // Which of the two coincident inputs comes first is left open, so the owners are compared as a
    // set.
    const std::set<const TriangulationInput*> owners{edges[0].fromOwner, edges[0].toOwner};
    EXPECT_EQ(owners, (std::set<const TriangulationInput*>{inputs[0], inputs[1]}));
    EXPECT_EQ(segments({edges[1]}), std::set<Segment>{seg(3, 3, 40, 3)});
    EXPECT_EQ(edges[1].toOwner == inputs[2] || edges[1].fromOwner == inputs[2], true);
}

TEST(DelaunayTriangulation, ResultEdgesNameTheirOwners) {
    Inputs inputs({{pt(0, 0), pt(100, 0)}, {pt(50, 80)}});
    DelaunayTriangulation triangulation(inputs.pointers);
    const auto edges = triangulation.edges();
    // The edge between the two points of the first group is returned too, with the same owner at
    // both ends.
    ASSERT_EQ(edges.size(), 3u);
    for (const auto& e : edges) {
        for (auto [point, owner] : {std::pair{e.fromPoint, e.fromOwner}, std::pair{e.toPoint, e.toOwner}})
            EXPECT_EQ(owner, point == pt(50, 80) ? inputs[1] : inputs[0]);
    }
}

TEST(DelaunayTriangulation, SelfCheckPassesAndSaysSo) {
    Inputs inputs({{pt(0, 0), pt(7, 3), pt(2, 9)}, {pt(-4, 5), pt(6, -6)}});
    DelaunayTriangulation triangulation(inputs.pointers);
    // Started after the construction, so the one report counted comes from the check itself, which
    // reports success as well.
    DiagnosticsCapture capture;
    EXPECT_TRUE(triangulation.checkTriangulation());
    EXPECT_EQ(capture.count(), 1u);
}

// Random point sets of several kinds: the result is the Delaunay
// triangulation (every triangle has an empty circumcircle), holds a minimum
// spanning tree, drops no point and is the same on every run.
TEST(DelaunayTriangulation, RandomPointSetsAreTriangulatedExactly) {
    struct Kind {
        const char* name;
        std::int64_t low;
        std::int64_t high;
        std::int64_t grid; // coordinates are multiples of this
    };
    // The coarse grid has 5 * 5 = 25 places for 120 points, so coincident points are certain
    // there. The gridded board has 21 * 21 = 441, enough for many ties.
    const Kind kinds[] = {
        {"small board", -5000, 5000, 1},
        {"gridded board", 0, 2000, 100},   // many horizontal and vertical chords, many ties
        {"board beyond a third of 2^25", -30'000'000, 30'000'000, 1},
        {"full 32-bit range", -2'147'483'000, 2'147'483'000, 1},
        {"coarse grid with coincident points", 0, 400, 100},
    };
    for (const auto& kind : kinds) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed));
            RecordProperty(std::string(kind.name) + " seed", std::to_string(seed));
            Random random(seed);
            std::vector<std::vector<IntegerPoint>> groups;
            std::vector<IntegerPoint> all;
            const int count = 120;
            for (int i = 0; i < count; ++i) {
                auto draw = [&] {
                    // The added one makes the upper end reachable: 400 / 100 + 1 = 5 values, from
                    // 0 to 400. The range is computed in 64 bits because the widest one does not
                    // fit in 32.
                    const auto span = static_cast<std::uint64_t>((kind.high - kind.low) / kind.grid + 1);
                    return static_cast<std::int32_t>(kind.low + static_cast<std::int64_t>(random.below(span)) * kind.grid);
                };
                // Two statements fix that x is drawn before y. As arguments of one call the order
                // would be unspecified, and a seed could give different points elsewhere.
                const std::int32_t x = draw();
                const std::int32_t y = draw();
                all.push_back(pt(x, y));
                // Each point is an input of its own, so coincident points have different owners
                // and are not merged as equals within one group.
                groups.push_back({all.back()});
            }
            DiagnosticsCapture capture;
            Inputs inputs(groups);
            DelaunayTriangulation triangulation(inputs.pointers);
            // Has to come before the self-check, which adds a report of its own.
            EXPECT_EQ(capture.count(), 0u) << "no point may be dropped";
            ASSERT_TRUE(triangulation.checkTriangulation());

            const auto triangles = triangulation.inputTriangles();
            ASSERT_FALSE(triangles.empty());
            for (const auto& t : triangles) {
                // The circle test below depends on this orientation for its sign.
                ASSERT_TRUE(counterClockwise(t[0], t[1], t[2]));
                // The corners themselves are tried too and pass, because they lie on the circle
                // and give 0.
                for (IntegerPoint p : all)
                    ASSERT_FALSE(strictlyInsideCircle(t[0], t[1], t[2], p))
                        << p.toString() << " inside the circle of " << t[0].toString() << t[1].toString()
                        << t[2].toString();
            }

            // Every distinct point is an end of some edge, and the edges hold a
            // minimum spanning tree of the distinct points.
            std::vector<IntegerPoint> distinct = all;
            std::sort(distinct.begin(), distinct.end(), [](auto a, auto b) { return a.compareTo(b) < 0; });
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            // Uses the order of the sort above. It is valid just for points in the list; others
            // would get the place where they would be inserted.
            auto indexOf = [&](IntegerPoint p) {
                return static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), p,
                                                         [](auto a, auto b) { return a.compareTo(b) < 0; }) -
                                        distinct.begin());
            };
            const auto edges = triangulation.edges();
            std::vector<std::pair<int, int>> fromResult, complete;
            std::set<int> touched;
            for (const auto& e : edges) {
                // An edge between coincident points has the same index at both ends, so the
                // spanning tree skips it as a cycle.
                fromResult.push_back({indexOf(e.fromPoint), indexOf(e.toPoint)});
                touched.insert(fromResult.back().first);
                touched.insert(fromResult.back().second);
            }
            EXPECT_EQ(touched.size(), distinct.size());
            for (int i = 0; i < static_cast<int>(distinct.size()); ++i)
                for (int j = i + 1; j < static_cast<int>(distinct.size()); ++j) complete.push_back({i, j});
            // The tree over all pairs is the reference. Weights are compared rather than edges,
            // since with ties several minimum trees exist, but they share the same sorted weights.
            EXPECT_TRUE(spanningTreeWeights(distinct, fromResult) == spanningTreeWeights(distinct, complete))
                << "a minimum spanning tree edge is missing";

            // Built from the same pointers, so owners can be compared directly. Edges are matched
            // by position, which makes their order part of the promise.
            DelaunayTriangulation again(inputs.pointers);
            const auto second = again.edges();
            ASSERT_EQ(second.size(), edges.size());
            for (std::size_t i = 0; i < edges.size(); ++i) {
                EXPECT_EQ(second[i].fromPoint, edges[i].fromPoint);
                EXPECT_EQ(second[i].toPoint, edges[i].toPoint);
                EXPECT_EQ(second[i].fromOwner, edges[i].fromOwner);
            }
        }
    }
}

TEST(DelaunayTriangulation, PointsOnACircleAndOnALineDoNotLoop) {
    // Many cocircular points (every flip test is a tie) and a long collinear
    // row (every insertion splits an edge).
    std::vector<std::vector<IntegerPoint>> groups;
    // All twelve points satisfy x * x + y * y = 25.
    const IntegerPoint circle[] = {pt(5, 0),  pt(4, 3),  pt(3, 4),  pt(0, 5),  pt(-3, 4), pt(-4, 3),
                                   pt(-5, 0), pt(-4, -3), pt(-3, -4), pt(0, -5), pt(3, -4), pt(4, -3)};
    for (IntegerPoint p : circle) groups.push_back({p});
    for (int i = 0; i < 200; ++i) groups.push_back({pt(100 + 7 * i, 1000)});
    Inputs inputs(groups);
    DiagnosticsCapture capture;
    DelaunayTriangulation triangulation(inputs.pointers);
    EXPECT_EQ(capture.count(), 0u);
    const auto found = segments(triangulation.edges());
    for (int i = 0; i + 1 < 200; ++i) EXPECT_EQ(found.count(seg(100 + 7 * i, 1000, 107 + 7 * i, 1000)), 1u);
    // An edge from the first to the third point of the row would pass over (107, 1000), so it must
    // not exist.
    EXPECT_EQ(found.count(seg(100, 1000, 114, 1000)), 0u);
}

} // namespace
