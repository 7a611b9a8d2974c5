#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

// Shapes and a vertex list, with each shape's segment ends and the points
// where shapes cross put into the graph.
class GraphFixture {
public:
    CShape* AddShape(const CShape& shape, bool positive = true) {
        m_shapes.push_back(std::make_unique<CShape>(shape));
        m_positive.push_back(positive);
        return m_shapes.back().get();
    }

    // Segment starts, then the crossings, each on the segment it lies on.
    void Build() {
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            CShape* s = m_shapes[i].get();
            for (POSITION p = s->FirstPosn(); p; p = s->NextPosn(p, false)) {
                CVertex* v = nullptr;
                CVertex::Add(v, list, m_positive[i], false, s, p, s->GetSegment(p).Start(), false);
            }
        }
        for (std::size_t i = 0; i < m_shapes.size(); ++i) {
            for (std::size_t j = 0; j < m_shapes.size(); ++j) {
                if (i == j) continue;
                CShape* a = m_shapes[i].get();
                for (POSITION p = a->FirstPosn(); p; p = a->NextPosn(p, false)) {
                    CShape single;
                    single.AddSegment(a->GetSegment(p));
                    std::vector<CLargePoint> crossings;
                    single.Crossings(*m_shapes[j], crossings);
                    for (const CLargePoint& c : crossings) {
                        const CPoint q(static_cast<int>(Round(c.x)), static_cast<int>(Round(c.y)));
                        if (PointsWithin(q, a->GetSegment(p).Start(), 8) || PointsWithin(q, a->GetSegment(p).End(), 8))
                            continue;
                        CVertex* v = nullptr;
                        CVertex::Add(v, list, m_positive[i], false, a, p, q, false);
                    }
                }
            }
        }
    }

    // The boxes' graph, normalised with shapes of one sign.
    void BuildNormalised(std::initializer_list<CBox> boxes) {
        for (const CBox& box : boxes) AddShape(CShape(box));
        Build();
        CVertex::Normalise(list, true);
    }

    CVertexList list;

private:
    std::vector<std::unique_ptr<CShape>> m_shapes;
    std::vector<bool> m_positive;
};

std::vector<CEdge*> EdgesOf(const CVertex* v) {
    std::vector<CEdge*> edges;
    POSITION p = nullptr;
    for (CEdge* e = v->FirstEdge(p); e; e = v->NextEdge(p)) edges.push_back(e);
    return edges;
}

TEST(VertexGraph, PointsWithinTheToleranceShareAVertex) {
    GraphFixture g;
    CShape* line = g.AddShape([] {
        CShape s;
        s.Start(CPoint(0, 0));
        s.LineTo(CPoint(1000, 0));
        s.LineTo(CPoint(1000, 1000));
        s.Close();
        return s;
    }());
    const POSITION first = line->FirstPosn();
    struct Case {
        const char* name;
        CPoint second;
        int vertices;
    } const cases[] = {{"8 apart in x and y", {508, 8}, 1}, {"9 apart in x", {509, 0}, 2}, {"9 apart in y", {500, -9}, 2}};
    for (const Case& c : cases) {
        CVertexList list;
        CVertex* a = nullptr;
        CVertex::Add(a, list, true, false, line, first, CPoint(500, 0), false);
        CVertex* b = nullptr;
        CVertex::Add(b, list, true, false, line, first, c.second, false);
        EXPECT_EQ(list.GetCount(), c.vertices) << c.name;
        EXPECT_EQ(CVertex::Find(list, CPoint(500, 0)), a) << c.name;
    }
}

TEST(VertexGraph, APointInTheMiddleOfASegmentGetsTwoOppositeEdges) {
    GraphFixture g;
    CShape* box = g.AddShape(CShape(CBox(0, 0, 1000, 1000)));
    CVertex* v = nullptr;
    CVertex::Add(v, g.list, true, false, box, box->FirstPosn(), CPoint(500, 0), false);
    const auto edges = EdgesOf(v);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0]->GetSegmentPos(), box->FirstPosn());
    EXPECT_EQ(edges[1]->GetSegmentPos(), box->FirstPosn());
    EXPECT_EQ(edges[0]->GetAngle().Value(), 0);
    EXPECT_EQ(edges[1]->GetAngle().Value(), 18000000);
    EXPECT_NE(edges[0]->IsReversed(), edges[1]->IsReversed());
    // At a corner: the edge leaving along the next segment and the one
    // arriving along this one.
    CVertex* corner = nullptr;
    CVertex::Add(corner, g.list, true, false, box, box->FirstPosn(), CPoint(1000, 0), false);
    const auto cornerEdges = EdgesOf(corner);
    ASSERT_EQ(cornerEdges.size(), 2u);
    EXPECT_EQ(cornerEdges[0]->GetAngle().Value(), 9000000);
    EXPECT_EQ(cornerEdges[1]->GetAngle().Value(), 18000000);
    // Inserting the same shape, segment and direction again leaves one edge.
    CVertex::Add(corner, g.list, true, false, box, box->FirstPosn(), CPoint(1000, 0), false);
    EXPECT_EQ(corner->GetEdgeCount(), 2);
    EXPECT_EQ(g.list.GetCount(), 2);
    EXPECT_EQ(CVertex::FindShape(g.list, box), g.list.GetHead());
}

TEST(VertexGraph, EdgeAnglesSnapToZeroAndFollowArcTangents) {
    // A line leaving at 0.02 degree is recorded at exactly 0, one at 0.03
    // degree is not.
    CShape shallow;
    shallow.Start(CPoint(0, 0));
    shallow.LineTo(CPoint(1000000, 349)); // 0.02 degree
    shallow.LineTo(CPoint(0, 1000000));
    shallow.Close();
    CShape steeper(shallow);
    steeper.GetSegment(steeper.FirstPosn()).SetEnd(CPoint(1000000, 524)); // 0.03 degree
    // An arc about the origin leaves along its tangent.
    CShape arc;
    arc.Start(CPoint(1000, 0));
    arc.ArcTo(CPoint(0, 1000), 9000000);
    arc.LineTo(CPoint(0, 0));
    arc.Close();
    struct Case {
        const char* name;
        CShape* shape;
        CPoint point;
        int angle; // of the edge along the first segment
    } const cases[] = {
        {"0.02 degree", &shallow, {0, 0}, 0},
        {"0.03 degree", &steeper, {0, 0}, 3001},
        {"arc start", &arc, {1000, 0}, 9000000},
    };
    for (const Case& c : cases) {
        CVertexList list;
        CVertex* v = nullptr;
        CVertex::Add(v, list, true, false, c.shape, c.shape->FirstPosn(), c.point, false);
        const CEdge* along = v->Find(c.shape, c.shape->FirstPosn());
        ASSERT_NE(along, nullptr) << c.name;
        EXPECT_NEAR(along->GetAngle().Value(), c.angle, 1) << c.name;
    }
}

TEST(VertexGraph, DeletedVerticesAreNeverFoundNorStartedFrom) {
    GraphFixture g;
    g.AddShape(CShape(CBox(0, 0, 1000, 1000)));
    g.Build();
    CVertex* v = CVertex::Find(g.list, CPoint(1000, 0));
    ASSERT_NE(v, nullptr);
    v->SetIsDeleted(true);
    EXPECT_EQ(CVertex::Find(g.list, CPoint(1000, 0)), nullptr);
    EXPECT_EQ(v->StartEdge(), nullptr);
    POSITION pos = nullptr;
    EXPECT_NE(CVertex::Find(g.list, CPoint(1000, 0), pos, false, 8), v);
}

TEST(VertexGraph, FollowingStopsAtEdgesAlreadyFollowed) {
    GraphFixture g;
    CShape* box = g.AddShape(CShape(CBox(0, 0, 1000, 1000)));
    g.Build();
    CVertex* corner = CVertex::Find(g.list, CPoint(1000, 0));
    ASSERT_NE(corner, nullptr);
    bool absent = true;
    CEdge* next = corner->NextEdge(box, box->FirstPosn(), absent, false);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(absent);
    EXPECT_TRUE(next->IsFollowed());
    EXPECT_TRUE(corner->IsProcessed());
    // The same arrival again turns to the followed edge: nothing.
    EXPECT_EQ(corner->NextEdge(box, box->FirstPosn(), absent, false), nullptr);
    CShape stranger;
    EXPECT_EQ(corner->NextEdge(&stranger, nullptr, absent, false), nullptr);
    EXPECT_TRUE(absent);
}

TEST(VertexGraph, AnEmptiedListFindsNothingOfItsFormerVertices) {
    GraphFixture g;
    g.AddShape(CShape(CBox(0, 0, 1000, 1000)));
    g.Build();
    ASSERT_NE(CVertex::Find(g.list, CPoint(1000, 1000)), nullptr);
    g.list.DeleteAllVertices();
    EXPECT_EQ(CVertex::Find(g.list, CPoint(1000, 1000)), nullptr);
    // New vertices after the emptying are found, and only they.
    CShape other(CBox(2000, 0, 3000, 1000));
    CVertex* v = nullptr;
    CVertex::Add(v, g.list, true, false, &other, other.FirstPosn(), CPoint(2500, 0), false);
    EXPECT_EQ(CVertex::Find(g.list, CPoint(2500, 0)), v);
    EXPECT_EQ(CVertex::Find(g.list, CPoint(1000, 1000)), nullptr);
}

TEST(VertexGraph, TwoCrossingShapesHideTheEdgesInsideEachOther) {
    GraphFixture g;
    g.BuildNormalised({CBox(0, 0, 1000, 1000), CBox(500, 500, 1500, 1500)});
    CVertex* crossing = CVertex::Find(g.list, CPoint(1000, 500));
    ASSERT_NE(crossing, nullptr);
    const auto edges = EdgesOf(crossing);
    ASSERT_EQ(edges.size(), 4u);
    std::map<int, bool> hidden; // angle in degrees -> hidden
    for (CEdge* e : edges) hidden[e->GetAngle().Value() / 100000] = e->IsHidden();
    // Outside both: down along the first box, right along the second.
    EXPECT_EQ(hidden, (std::map<int, bool>{{0, false}, {90, true}, {180, true}, {270, false}}));
}

// Three shapes whose sides cross at one point: a half-plane-like box to the
// north, one to the west, and a triangle on one side of the diagonal.
struct ThreeAtOnePointCase {
    const char* name;
    bool triangleSouthEast;
    std::set<int> visible; // angles in degrees
};

TEST(VertexGraph, ThreeShapesCrossingAtOnePointCountEverySector) {
    // South-east of the diagonal, the triangle covers the one sector the
    // two boxes leave: no edge at the point bounds the union. North-west of
    // it, the south-east quadrant stays outside and the outline turns there.
    for (const ThreeAtOnePointCase& c : {ThreeAtOnePointCase{"EverySectorCovered", true, {}},
                                         ThreeAtOnePointCase{"OneQuadrantOutside", false, {0, 270}}}) {
        SCOPED_TRACE(c.name);
        GraphFixture g;
        g.AddShape(CShape(CBox(-1000, 0, 1000, 1000)));
        g.AddShape(CShape(CBox(-1000, -1000, 0, 1000)));
        CShape triangle;
        triangle.Start(CPoint(-1000, -1000));
        if (c.triangleSouthEast) triangle.LineTo(CPoint(1000, -1000));
        triangle.LineTo(CPoint(1000, 1000));
        if (!c.triangleSouthEast) triangle.LineTo(CPoint(-1000, 1000));
        triangle.Close();
        g.AddShape(triangle);
        g.Build();
        CVertex::Normalise(g.list, true);
        CVertex* v = CVertex::Find(g.list, CPoint(0, 0));
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(EdgesOf(v).size(), 6u);
        std::set<int> visible;
        for (CEdge* e : EdgesOf(v))
            if (!IsSuppressed(*e)) visible.insert(static_cast<int>(e->GetAngle().Value() / 100000));
        EXPECT_EQ(visible, c.visible);
    }
}

// Random boxes with all sides on distinct lines: crossings are proper. The
// pieces of a segment between two crossings of the same other shape lie
// wholly inside or outside it, so their two ends agree.
// Which pieces must agree: those between crossings of the same one other
// shape, or those short enough for the nearby vertices at their two ends to
// be compared whatever crosses there.
enum class Pieces { SameOtherShape, Nearby };

// True when the last pass of Normalise compares the two vertices in full.
bool ComparedInFull(const CVertex* v, const CVertex* w) {
    const long dx = std::labs(static_cast<long>(v->GetPoint().x) - w->GetPoint().x);
    const long dy = std::labs(static_cast<long>(v->GetPoint().y) - w->GetPoint().y);
    return (dx > 4 && dx <= 64) || (dy > 2 && dy <= 64) || (dx > 4 && dx <= 96 && dy > 4 && dy <= 96);
}

int CheckNormalisedPieces(unsigned seed, int spacing, Pieces pieces) {
    std::mt19937 rng(seed);
    int checked = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        std::vector<int> xs, ys;
        for (int i = 1; i < 60; ++i) {
            xs.push_back(i * spacing);
            ys.push_back(i * spacing);
        }
        std::shuffle(xs.begin(), xs.end(), rng);
        std::shuffle(ys.begin(), ys.end(), rng);
        GraphFixture g;
        std::uniform_int_distribution<int> count(2, 8);
        const int boxes = count(rng);
        std::vector<std::pair<const CShape*, CBox>> placed;
        for (int i = 0; i < boxes; ++i) {
            const CBox box(std::min(xs[2 * i], xs[2 * i + 1]), std::min(ys[2 * i], ys[2 * i + 1]),
                           std::max(xs[2 * i], xs[2 * i + 1]), std::max(ys[2 * i], ys[2 * i + 1]));
            placed.emplace_back(g.AddShape(CShape(box)), box);
        }
        // The union's inside: strictly inside a box other than the piece's.
        const auto covered = [&](const CShape* own, double x, double y) {
            for (const auto& [shape, b] : placed)
                if (shape != own && x > b.left && x < b.right && y > b.bottom && y < b.top) return true;
            return false;
        };
        g.Build();
        CVertex::Normalise(g.list, true);
        // Per segment, its vertices in order along it.
        std::map<std::pair<const CShape*, POSITION>, std::vector<std::pair<double, CVertex*>>> along;
        POSITION pos = nullptr;
        for (CVertex* v = g.list.First(pos); v; v = g.list.Next(pos)) {
            const auto edges = EdgesOf(v);
            for (std::size_t i = 1; i < edges.size(); ++i)
                EXPECT_LE(edges[i - 1]->GetAngle().Value(), edges[i]->GetAngle().Value());
            std::set<std::pair<const CShape*, POSITION>> seen;
            for (CEdge* e : edges) {
                // Every edge runs along a segment that ends at its vertex.
                const CPoint end = e->IsReversed() ? e->Segment().End() : e->Segment().Start();
                EXPECT_EQ(end, v->GetPoint()) << "edge at " << v->GetPoint().x << "," << v->GetPoint().y
                                              << " reversed " << e->IsReversed() << " segment "
                                              << e->Segment().Start().x << "," << e->Segment().Start().y << " - "
                                              << e->Segment().End().x << "," << e->Segment().End().y;
                const auto key = std::make_pair(static_cast<const CShape*>(e->GetShape()), e->GetSegmentPos());
                if (!seen.insert(key).second) continue;
                const CSegment& s = e->Segment();
                along[key].emplace_back(PointLargeDistance(s.Start(), v->GetPoint()), v);
            }
        }
        for (auto& [key, list] : along) {
            std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 1; i < list.size(); ++i) {
                CVertex* v = list[i - 1].second;
                CVertex* w = list[i].second;
                const CEdge* out = nullptr;
                const CEdge* in = nullptr;
                for (CEdge* e : EdgesOf(v))
                    if (e->GetShape() == key.first && e->GetSegmentPos() == key.second && !e->IsReversed()) out = e;
                for (CEdge* e : EdgesOf(w))
                    if (e->GetShape() == key.first && e->GetSegmentPos() == key.second && e->IsReversed()) in = e;
                EXPECT_TRUE(out && in);
                if (!out || !in) continue;
                // Each vertex classes by the shapes that meet there: the
                // piece's ends must agree when the same one other shape
                // crosses at both.
                const auto others = [&](const CVertex* x) {
                    std::set<const CShape*> shapes;
                    for (CEdge* e : EdgesOf(x))
                        if (e->GetShape() != key.first) shapes.insert(e->GetShape());
                    return shapes;
                };
                if (pieces == Pieces::SameOtherShape && (others(v).size() != 1 || others(v) != others(w))) continue;
                if (pieces == Pieces::Nearby && !ComparedInFull(v, w)) continue;
                const double midX = (v->GetPoint().x + w->GetPoint().x) / 2.0;
                const double midY = (v->GetPoint().y + w->GetPoint().y) / 2.0;
                // A vertex only sees the shapes passing through it, so a piece
                // covered by a shape neither end touches may stay visible;
                // but a hidden piece is always covered.
                if (IsSuppressed(*out)) {
                    EXPECT_TRUE(covered(key.first, midX, midY)) << "piece from " << v->GetPoint().x << "," << v->GetPoint().y << " to " << w->GetPoint().x
                    << "," << w->GetPoint().y;
                }
                ++checked;
                EXPECT_EQ(IsSuppressed(*out), IsSuppressed(*in))
                    << "from " << v->GetPoint().x << "," << v->GetPoint().y << " to " << w->GetPoint().x << ","
                    << w->GetPoint().y;
            }
        }
    }
    return checked;
}

TEST(VertexGraph, NormaliseAgreesAlongPiecesAndKeepsAngleOrder) {
    const unsigned seed = 424242;
    EXPECT_GT(CheckNormalisedPieces(seed, 100, Pieces::SameOtherShape), 100) << "seed " << seed;
}

// Sides 30 units apart: many pieces join nearby vertices, where any shapes
// may cross at either end.
TEST(VertexGraph, NormaliseAgreesAlongEveryPieceBetweenNearbyVertices) {
    const unsigned seed = 515151;
    EXPECT_GT(CheckNormalisedPieces(seed, 30, Pieces::Nearby), 100) << "seed " << seed;
}

} // namespace

namespace {

TEST(VertexGraph, CopiesAndMovedVerticesAreFound) {
    CShape box(CBox(0, 0, 100000, 100000));
    CVertexList source;
    for (int x : {50000, 100, 90000}) {
        CVertex* v = nullptr;
        CVertex::Add(v, source, true, false, &box, box.FirstPosn(), CPoint(x, 0), false);
    }
    // The copies go to the tail as they come (here in x order).
    CVertexList copies;
    for (int x : {100, 50000, 90000}) CVertex::Copy(copies, CVertex::Find(source, CPoint(x, 0)));
    for (int x : {90000, 100, 50000}) {
        CVertex* found = CVertex::Find(copies, CPoint(x + 3, -3));
        ASSERT_NE(found, nullptr) << x;
        EXPECT_EQ(found->GetPoint(), CPoint(x, 0));
        EXPECT_EQ(found->GetEdgeCount(), 2);
    }
    // A vertex moved within its place in the order is found at its new
    // point only, its edges turned to the new point.
    CVertex* moved = CVertex::Find(copies, CPoint(50000, 0));
    moved->ResetPoint(CPoint(70000, 0));
    EXPECT_EQ(CVertex::Find(copies, CPoint(70000, 0)), moved);
    EXPECT_EQ(CVertex::Find(copies, CPoint(50000, 0)), nullptr);
    EXPECT_EQ(moved->GetEdgeCount(), 2);
}

} // namespace

namespace {

TEST(VertexGraph, BreakMakesVerticesSegmentEnds) {
    struct Case {
        const char* name;
        CPoint point;    // a vertex on the bottom side of the box
        int segments;    // of the box afterwards
        CPoint joint;    // where the bottom side now ends
    } const cases[] = {
        {"middle: split", {400, 0}, 5, {400, 0}},
        {"3 units off the line: split at the vertex", {400, 3}, 5, {400, 3}},
        {"near the corner: a short piece", {997, 2}, 5, {997, 2}},
    };
    for (const Case& c : cases) {
        CShape box(CBox(0, 0, 1000, 1000));
        CVertexList list;
        CVertex* v = nullptr;
        CVertex::Add(v, list, true, false, &box, box.FirstPosn(), c.point, false);
        CVertex::Break(list);
        EXPECT_EQ(box.CountSegments(), c.segments) << c.name;
        EXPECT_EQ(box.GetSegment(box.FirstPosn()).End(), c.joint) << c.name;
        // The outline stays joined.
        for (POSITION p = box.FirstPosn(); p; p = box.NextPosn(p, false)) {
            const POSITION next = box.NextPosn(p, true);
            EXPECT_EQ(box.GetSegment(p).End(), box.GetSegment(next).Start()) << c.name;
        }
        for (CEdge* e : EdgesOf(v)) {
            const CPoint end = e->IsReversed() ? e->Segment().End() : e->Segment().Start();
            EXPECT_EQ(end, c.point) << c.name;
        }
    }
}

TEST(VertexGraph, BreakSplitsArcsKeepingTheirCentre) {
    CShape circle = CShape::Circle(CPoint(0, 0), 100000);
    const double area = circle.Area();
    CVertexList list;
    CVertex* v = nullptr;
    CVertex::Add(v, list, true, false, &circle, circle.FirstPosn(), CPoint(0, 100000), false);
    CVertex::Break(list);
    EXPECT_EQ(circle.CountSegments(), 3);
    EXPECT_NEAR(circle.Area(), area, area * 1e-6);
    const auto edges = EdgesOf(v);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0]->GetAngle().Value(), 0);        // back to the right
    EXPECT_EQ(edges[1]->GetAngle().Value(), 18000000); // on to the left
    EXPECT_NE(edges[0]->GetSegmentPos(), edges[1]->GetSegmentPos());
}

} // namespace

namespace {

TEST(VertexGraph, ASideSharedByTwoShapesIsHiddenAtBothEnds) {
    GraphFixture g;
    g.BuildNormalised({CBox(0, 0, 1000, 1000), CBox(1000, 0, 2000, 1000)});
    for (const CPoint& corner : {CPoint(1000, 0), CPoint(1000, 1000)}) {
        const CVertex* v = CVertex::Find(g.list, corner);
        ASSERT_NE(v, nullptr);
        int visible = 0;
        for (const CEdge* e : EdgesOf(v)) {
            const bool vertical = e->GetAngle().Value() % CAngle::kHalfTurn == CAngle::kQuarterTurn;
            EXPECT_EQ(IsSuppressed(*e), vertical) << corner.x << "," << corner.y << " angle " << e->GetAngle().Value();
            visible += !IsSuppressed(*e);
        }
        EXPECT_EQ(visible, 2);
    }
}

} // namespace

namespace {

// Clustered random points, many within the tolerance of each other: every
// point put into the graph is found again within the tolerance, and the
// list stays in x order up to the tolerance window.
TEST(VertexGraph, EveryAddedPointIsFoundAgain) {
    const unsigned seed = 8128;
    std::mt19937 rng(seed);
    CShape box(CBox(-1000000, -1000000, 1000000, 1000000));
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        std::uniform_int_distribution<int> centre(-5000, 5000), offset(-12, 12);
        std::vector<CPoint> centres;
        for (int i = 0; i < 50; ++i) centres.emplace_back(centre(rng), centre(rng));
        CVertexList list;
        std::vector<CPoint> added;
        for (int i = 0; i < 2000; ++i) {
            const CPoint& c = centres[static_cast<std::size_t>(i) % centres.size()];
            const CPoint p(c.x + offset(rng), c.y + offset(rng));
            CVertex* v = nullptr;
            CVertex::Add(v, list, true, false, &box, box.FirstPosn(), p, false);
            ASSERT_NE(v, nullptr);
            EXPECT_TRUE(PointsWithin(v->GetPoint(), p, CVertex::VertexTolerance));
            added.push_back(p);
        }
        for (const CPoint& p : added) {
            const CVertex* v = CVertex::Find(list, p);
            ASSERT_NE(v, nullptr) << p.x << "," << p.y;
            EXPECT_TRUE(PointsWithin(v->GetPoint(), p, CVertex::VertexTolerance));
        }
        long highest = LONG_MIN;
        POSITION pos = nullptr;
        for (CVertex* v = list.First(pos); v; v = list.Next(pos)) {
            EXPECT_LE(highest - v->GetPoint().x, 2 * CVertex::VertexTolerance);
            highest = std::max<long>(highest, v->GetPoint().x);
        }
    }
}

} // namespace

namespace {

CShape Polygon(std::initializer_list<CPoint> points) {
    const std::vector<CPoint> p(points);
    CShape shape;
    for (std::size_t i = 0; i < p.size(); ++i) shape.AddSegment(CSegment(p[i], p[(i + 1) % p.size()]));
    shape.SetClosed(true);
    return shape;
}

CEdge* EdgeAtDegrees(const CVertex* v, int degrees) {
    for (CEdge* e : EdgesOf(v))
        if (e->GetAngle().Value() / 100000 == degrees) return e;
    return nullptr;
}

// Two vertices on a side of one shape, also corners of a second shape. The
// side's piece between them disagrees at its ends, and only the second
// shape's edges, leaving the two vertices in clearly different directions,
// show which way: the piece becomes hidden at both ends.
TEST(VertexGraph, NearPairsAgreeThroughEdgesOfAnotherShape) {
    CShape side(CBox(0, 0, 1000, 1000));
    CShape diamond = Polygon({{400, 0}, {415, -50}, {430, 0}, {415, 50}});
    CVertexList list;
    CVertex* v = nullptr;
    CVertex::Add(v, list, true, false, &side, side.FirstPosn(), CPoint(400, 0), false);
    CVertex::Add(v, list, true, false, &diamond, diamond.FirstPosn(), CPoint(400, 0), false);
    CVertex* w = nullptr;
    const POSITION third = diamond.NextPosn(diamond.NextPosn(diamond.FirstPosn(), false), false);
    CVertex::Add(w, list, true, false, &side, side.FirstPosn(), CPoint(430, 0), false);
    CVertex::Add(w, list, true, false, &diamond, third, CPoint(430, 0), false);
    ASSERT_EQ(v->GetEdgeCount(), 4);
    ASSERT_EQ(w->GetEdgeCount(), 4);
    CEdge* pieceAtV = EdgeAtDegrees(v, 0);    // along the side towards w
    CEdge* pieceAtW = EdgeAtDegrees(w, 180);  // back towards v
    CEdge* diamondAtV = EdgeAtDegrees(v, 73); // up to the diamond's top
    CEdge* diamondAtW = EdgeAtDegrees(w, 106);
    ASSERT_TRUE(pieceAtV && pieceAtW && diamondAtV && diamondAtW);
    pieceAtV->SetHidden(true);
    diamondAtW->SetHidden(true);
    CVertex::AgreeNearPair(v, w, false);
    EXPECT_TRUE(pieceAtV->IsHidden());
    EXPECT_TRUE(pieceAtW->IsHidden());
    EXPECT_FALSE(diamondAtV->IsHidden());
    EXPECT_FALSE(diamondAtW->IsHidden());
}

} // namespace

namespace {

// A shape pinched at one point passes it twice; with one of its four edges
// already hidden, three stay and one of the two arriving edges is surplus.
TEST(VertexGraph, APinchedShapeWithThreeLiveEdgesHasOneSurplus) {
    CShape pinched = Polygon({{0, 0}, {100, 100}, {200, 0}, {200, 200}, {100, 100}, {0, 200}});
    POSITION second = pinched.NextPosn(pinched.FirstPosn(), false);
    POSITION fifth = second;
    for (int i = 0; i < 3; ++i) fifth = pinched.NextPosn(fifth, false);
    CVertexList list;
    CVertex* v = nullptr;
    CVertex::Add(v, list, true, false, &pinched, second, CPoint(100, 100), false);
    CVertex::Add(v, list, true, false, &pinched, fifth, CPoint(100, 100), false);
    ASSERT_EQ(v->GetEdgeCount(), 4);
    EdgeAtDegrees(v, 135)->SetHidden(true);
    CVertex::Break(list);
    std::map<int, bool> followed; // angle in degrees -> followed
    for (CEdge* e : EdgesOf(v)) followed[e->GetAngle().Value() / 100000] = e->IsFollowed();
    EXPECT_EQ(followed, (std::map<int, bool>{{45, false}, {135, false}, {225, true}, {315, false}}));
}

} // namespace

namespace {

// An edge left on the side arriving at the corner (hidden, so snapping
// passes it by) is anchored past the zero-length piece after that side,
// onto the side that really leaves the corner.
TEST(VertexGraph, AnchoringStepsOverANegligiblePiece) {
    CShape box = Polygon({{0, 0}, {400, 0}, {400, 0}, {400, 400}, {0, 400}});
    const POSITION bottom = box.FirstPosn();
    const POSITION stub = box.NextPosn(bottom, false);
    const POSITION right = box.NextPosn(stub, false);
    CVertexList list;
    CVertex* v = nullptr;
    CVertex::Add(v, list, true, false, &box, right, CPoint(400, 0), false);
    CEdge* up = EdgeAtDegrees(v, 90);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->GetSegmentPos(), right);
    up->SetHidden(true);
    up->SetSegmentPos(bottom);
    CVertex::Break(list);
    EXPECT_EQ(up->GetSegmentPos(), right);
    EXPECT_EQ(box.GetSegment(right).Start(), CPoint(400, 0));
}

} // namespace

namespace {

// A spike: the bottom side runs out to (400,0) and a flat arc of almost no
// sweep comes back exactly to the vertex at (300,0). The vertex belongs to
// the end of that arc, so the side is not split under it.
TEST(VertexGraph, SnappingPrefersAFlatPieceEndingExactlyAtTheVertex) {
    CShape spike;
    spike.AddSegment(CSegment({0, 0}, {400, 0}));
    spike.AddSegment(CSegment({400, 0}, {300, 0}, 2000));
    spike.AddSegment(CSegment({300, 0}, {300, 300}));
    spike.AddSegment(CSegment({300, 300}, {0, 300}));
    spike.AddSegment(CSegment({0, 300}, {0, 0}));
    spike.SetClosed(true);
    CVertexList list;
    CVertex* v = nullptr;
    CVertex::Add(v, list, true, false, &spike, spike.FirstPosn(), CPoint(300, 0), false);
    ASSERT_EQ(v->GetEdgeCount(), 2);
    CVertex::Break(list);
    EXPECT_EQ(spike.CountSegments(), 5);
    EXPECT_EQ(spike.GetSegment(spike.FirstPosn()).End(), CPoint(400, 0));
}

} // namespace

namespace {

// A shape pinched at (100,100) whose first pass leaves through a one-unit
// piece: the edge leaving along the first pass keeps to that pass (the
// piece starting exactly at the vertex) instead of being anchored onto the
// second pass's segments.
TEST(VertexGraph, SnappingPrefersThePieceStartingExactlyAtTheVertex) {
    CShape pinched = Polygon({{0, 0}, {100, 100}, {101, 101}, {200, 0}, {200, 200}, {100, 100}, {0, 200}});
    std::vector<POSITION> seg;
    for (POSITION p = pinched.FirstPosn(); p; p = pinched.NextPosn(p, false)) seg.push_back(p);
    ASSERT_EQ(seg.size(), 7u);
    CVertexList list;
    CVertex* v = nullptr;
    CVertex::Add(v, list, true, false, &pinched, seg[2], CPoint(100, 100), false);
    CVertex::Add(v, list, true, false, &pinched, seg[5], CPoint(100, 100), false);
    ASSERT_EQ(v->GetEdgeCount(), 4);
    CEdge* firstPassOut = nullptr;
    for (CEdge* e : EdgesOf(v))
        if (!e->IsReversed() && e->GetAngle().Value() > CAngle::kHalfTurn) firstPassOut = e;
    ASSERT_NE(firstPassOut, nullptr);
    CVertex::Break(list);
    EXPECT_EQ(firstPassOut->GetSegmentPos(), seg[1]);
    EXPECT_EQ(firstPassOut->Segment().Start(), CPoint(100, 100));
}

} // namespace
