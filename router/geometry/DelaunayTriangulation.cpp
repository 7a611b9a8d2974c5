/*
 * Builds a planar triangulation by inserting points one at a time and keeps every triangle ever
 * made, so that replaced triangles form the search path to the current ones. The constructor does
 * all the work: for each point, locate walks down to a triangle without children, insertCorner
 * splits it, and legalizeEdges flips edges around the new point. Corners, edges and triangles
 * refer to each other by index into vectors that only grow. The sides of a new triangle's edges
 * must be set before registerTriangle runs, because corners and orientation are derived from them.
 */
#include "router/geometry/DelaunayTriangulation.h"

#include "router/geometry/BigInteger.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace marrowick::geometry {

namespace {
// The start triangle's corners lie at this distance from the centre unless
// the input needs more room; every point within a third of it fits.
constexpr std::int64_t kStartSize = std::int64_t{1} << 25;
// Coordinate differences below this keep the in-circle determinant within
// 124 bits.
constexpr std::int64_t kFastDifference = std::int64_t{1} << 30;
// Fixed seed of the insertion order, so that every run gives the same result.
constexpr std::uint64_t kShuffleSeed = 99;

std::string pointText(std::int64_t x, std::int64_t y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Reporting does not stop the construction: the caller gives up the step at hand through a failure
// value or by skipping the edge.
void warn(const std::string& text) { Diagnostics::line("Delaunay triangulation: " + text); }
} // namespace

// Null inputs are skipped. Corners 0 to 2 belong to the start triangle and input points follow
// from 3 in input order. Without any points only the start triangle exists, and edges() returns
// nothing.
DelaunayTriangulation::DelaunayTriangulation(std::span<const TriangulationInput* const> inputs) {
    corners_.resize(3); // the start triangle's corners, filled below
    std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
    std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
    for (const TriangulationInput* input : inputs) {
        if (!input) continue;
        for (IntegerPoint p : input->points()) {
            corners_.push_back({p.x, p.y, input});
            minX = std::min<std::int64_t>(minX, p.x);
            maxX = std::max<std::int64_t>(maxX, p.x);
            minY = std::min<std::int64_t>(minY, p.y);
            maxY = std::max<std::int64_t>(maxY, p.y);
        }
    }

    // Size the start triangle from the bounds so that no point is lost. With
    // the corners at distance m from the centre, every point within m / 3 of
    // it in x and in y lies strictly inside.
    std::int64_t centreX = 0, centreY = 0, size = kStartSize;
    // The empty case has to be tested first: the bounds still hold their extreme start values
    // then, and tripling them would overflow. Otherwise the default triangle around the origin
    // serves while three times the largest absolute coordinate stays below 33554432, so 11184810
    // still fits and 11184811 does not.
    const bool fitsDefault = corners_.size() == 3 || (3 * std::max({-minX, maxX, -minY, maxY}) < kStartSize);
    if (!fitsDefault) {
        // For x from 0 to 30000000 and y at 0, the centre is (15000000, 0), the reach 15000000 and
        // the size 45000003. The shift rounds down, so the distances to both bounds are measured;
        // the added 3 keeps the farthest point strictly inside.
        centreX = (minX + maxX) >> 1;
        centreY = (minY + maxY) >> 1;
        const std::int64_t reach = std::max({maxX - centreX, centreX - minX, maxY - centreY, centreY - minY});
        size = std::max(kStartSize, 3 * reach + 3);
    }

    const std::size_t inputCount = corners_.size() - 3;
    edges_.reserve(9 * inputCount + 16);
    triangles_.reserve(9 * inputCount + 16);
    nodes_.reserve(9 * inputCount + 16);
    createStartTriangle(centreX, centreY, size);

    std::vector<int> order(inputCount);
    for (std::size_t i = 0; i < inputCount; ++i) order[i] = static_cast<int>(i + 3);
    Random random(kShuffleSeed);
    random.shuffle(order.begin(), order.end());
    // Points must be located one by one, since each insertion changes which triangles are current.
    // A point that is refused leaves the triangulation as it was.
    for (int v : order) insertCorner(v, locate(v));
}

// The three corners run counter-clockwise, so the triangle lies left of each edge. The right sides
// stay -1, which marks the outer border for insertCorner and isLegal.
void DelaunayTriangulation::createStartTriangle(std::int64_t centreX, std::int64_t centreY, std::int64_t size) {
    corners_[0] = {centreX + size, centreY, nullptr};
    corners_[1] = {centreX, centreY + size, nullptr};
    corners_[2] = {centreX - size, centreY - size, nullptr};
    const int e1 = newEdge(0, 1);
    const int e2 = newEdge(1, 2);
    const int e3 = newEdge(2, 0);
    const int start = newTriangle(e1, e2, e3);
    for (int e : {e1, e2, e3}) edges_[e].left = start;
    registerTriangle(start, -1);
}

// ---------------------------------------------------------------------------
// Predicates

LineSide DelaunayTriangulation::sideOf(int v, int a, int b) const {
    // The cross product is positive when v lies left of a -> b: for a (0, 0), b (10, 0) and v (5,
    // 3) it is 10 * 3 - 0 * 5 = 30. The cast on the first factor makes the multiplication itself
    // 128 bits wide.
    const Corner& p = corners_[v];
    const Corner& pa = corners_[a];
    const Corner& pb = corners_[b];
    // Differences stay below 2^36, their products below 2^72.
    const __int128 cross = static_cast<__int128>(pb.x - pa.x) * (p.y - pa.y) -
                           static_cast<__int128>(pb.y - pa.y) * (p.x - pa.x);
    return lineSideOfSign(cross);
}

// Moves d to the origin and takes the sign of the in-circle determinant. For a (1, 0), b (0, 1)
// and c (-1, 0), the point d (0, 0) gives 2, so it is inside, while d (0, -1) gives 4 - 8 + 4 = 0
// and is on the circle. With a, b and c clockwise the sign would be reversed.
bool DelaunayTriangulation::isInsideCircle(int a, int b, int c, int d) const {
    const Corner& pd = corners_[d];
    const std::int64_t adx = corners_[a].x - pd.x, ady = corners_[a].y - pd.y;
    const std::int64_t bdx = corners_[b].x - pd.x, bdy = corners_[b].y - pd.y;
    const std::int64_t cdx = corners_[c].x - pd.x, cdy = corners_[c].y - pd.y;
    const bool fast = std::max({std::abs(adx), std::abs(ady), std::abs(bdx), std::abs(bdy), std::abs(cdx),
                                std::abs(cdy)}) < kFastDifference;
    if (fast) {
        using I = __int128;
        const I aLift = I(adx) * adx + I(ady) * ady;
        const I bLift = I(bdx) * bdx + I(bdy) * bdy;
        const I cLift = I(cdx) * cdx + I(cdy) * cdy;
        const I det = aLift * (I(bdx) * cdy - I(bdy) * cdx) + bLift * (I(cdx) * ady - I(cdy) * adx) +
                      cLift * (I(adx) * bdy - I(ady) * bdx);
        return det > 0;
    }
    // Far apart points (large boards or the start triangle's corners of a
    // large one): the same determinant in arbitrary precision.
    const BigInteger ax(adx), ay(ady), bx(bdx), by(bdy), cx(cdx), cy(cdy);
    const BigInteger aLift = ax * ax + ay * ay;
    const BigInteger bLift = bx * bx + by * by;
    const BigInteger cLift = cx * cx + cy * cy;
    const BigInteger det = aLift * (bx * cy - by * cx) + bLift * (cx * ay - cy * ax) + cLift * (ax * by - ay * bx);
    return det.signum() > 0;
}

// ---------------------------------------------------------------------------
// Elements

int DelaunayTriangulation::newEdge(int from, int to) {
    // Both sides start at -1 until the triangles exist. The append may move the vector, so a
    // reference into edges_ must not be used after this call.
    edges_.push_back({from, to});
    return static_cast<int>(edges_.size()) - 1;
}

// Grows triangles_ and nodes_ together so that one index serves both. The corners are unknown
// until registerTriangle fills them in, and the zero child count makes the triangle a current one.
int DelaunayTriangulation::newTriangle(int e0, int e1, int e2) {
    Triangle t;
    t.edges = {e0, e1, e2};
    triangles_.push_back(t);
    nodes_.emplace_back();
    return static_cast<int>(triangles_.size()) - 1;
}

// Records on which side of its edges the child lies (the edges' sides are set
// by then) and hangs it into the history graph.
void DelaunayTriangulation::registerTriangle(int child, int parent) {
    Triangle& t = triangles_[child];
    // A flip registers the same child under two parents. The corners are worked out the first time
    // only; the second call just adds the link.
    if (!t.registered) {
        for (int i = 0; i < 3; ++i) {
            const Edge& e = edges_[t.edges[i]];
            // Going round counter-clockwise, the child keeps its edges on its left. An edge stored
            // with the child on its right is therefore walked backwards, and its to end is the
            // starting corner.
            t.edgeIsLeft[i] = e.left == child;
            nodes_[child].corners[i] = t.edgeIsLeft[i] ? e.from : e.to;
        }
        t.registered = true;
    }
    if (parent < 0) {
        root_ = child;
        return;
    }
    Node& p = nodes_[parent];
    // A triangle is replaced once, by three children in splitInThree or by two in splitOnEdge and
    // flip, so the three slots suffice.
    p.children[p.childCount++] = child;
}

int DelaunayTriangulation::corner(int triangle, int i) const { return nodes_[triangle].corners[i]; }

// Points on an edge or a corner are contained.
bool DelaunayTriangulation::contains(int triangle, int v) const {
    const auto& c = nodes_[triangle].corners;
    return sideOf(v, c[0], c[1]) != LineSide::RIGHT && sideOf(v, c[1], c[2]) != LineSide::RIGHT &&
           sideOf(v, c[2], c[0]) != LineSide::RIGHT;
}

// The position within the triangle, or -1 when the edge is not one of its three.
int DelaunayTriangulation::indexOfEdge(int triangle, int edge) const {
    const auto& edges = triangles_[triangle].edges;
    for (int i = 0; i < 3; ++i)
        if (edges[i] == edge) return i;
    return -1;
}

int DelaunayTriangulation::oppositeCorner(int triangle, int edge) const {
    const int k = indexOfEdge(triangle, edge);
    if (k < 0) {
        warn("edge is not part of the triangle whose opposite corner was asked for");
        return -1;
    }
    // Edge k runs from corner k to corner k + 1, so the remaining corner is k + 2 modulo 3; for k
    // = 2 that is corner 1.
    return corner(triangle, (k + 2) % 3);
}

// Edges are stored in either direction, so both ends of one are compared with both ends of the
// other; -1 means they do not touch.
int DelaunayTriangulation::commonCorner(int edge, int other) const {
    const Edge& e = edges_[edge];
    const Edge& o = edges_[other];
    if (e.from == o.from || o.from == e.to) return o.from;
    if (o.to == e.from || o.to == e.to) return o.to;
    return -1;
}

void DelaunayTriangulation::setSides(int edge, int left, int right) {
    edges_[edge].left = left;
    edges_[edge].right = right;
}

// Hands one side of an outer edge to the new triangle that takes it over, while the neighbour on
// the other side stays. Nothing changes if the old triangle is on neither side.
void DelaunayTriangulation::replaceTriangle(int edge, int oldTriangle, int newTriangle) {
    Edge& e = edges_[edge];
    if (e.left == oldTriangle)
        e.left = newTriangle;
    else if (e.right == oldTriangle)
        e.right = newTriangle;
}

// ---------------------------------------------------------------------------
// Construction steps

int DelaunayTriangulation::locate(int v) const {
    // The children of a triangle cover it, so the point lies in the last
    // child when it lies in none of the others; the root holds every point.
    int node = root_;
    while (nodes_[node].childCount > 0) {
        const Node& t = nodes_[node];
        const int last = t.childCount - 1;
        int next = t.children[last];
        for (int i = 0; i < last; ++i) {
            // Borders count as contained, so a point on an edge shared by two children goes to the
            // first one tested. insertCorner then finds the other triangle through the edge.
            if (contains(t.children[i], v)) {
                next = t.children[i];
                break;
            }
        }
        node = next;
    }
    return node;
}

// Classifies the point against the three edges: inside all of them it splits the triangle in
// three, on one edge it splits the two triangles there, and on two edges it coincides with a
// corner. Returns false when nothing was added.
bool DelaunayTriangulation::insertCorner(int v, int triangle) {
    const Triangle t = triangles_[triangle];
    int onEdge = -1;
    for (int i = 0; i < 3; ++i) {
        const Edge& e = edges_[t.edges[i]];
        // Each edge is taken in counter-clockwise direction, so that RIGHT means outside whichever
        // way the edge is stored.
        const LineSide side = t.edgeIsLeft[i] ? sideOf(v, e.from, e.to) : sideOf(v, e.to, e.from);
        if (side == LineSide::RIGHT) {
            warn("the point " + pointText(corners_[v].x, corners_[v].y) + " lies outside its triangle; dropped");
            return false;
        }
        if (side != LineSide::ON_LINE) continue;
        if (onEdge >= 0) {
            // On two edges: the point equals their common corner.
            const int k = commonCorner(t.edges[i], onEdge);
            if (k < 0) {
                warn("two edges of a triangle share no corner");
                return false;
            }
            // A repeated point of the same owner adds nothing. A point of another owner gets a
            // zero-length edge to k but never becomes a corner of a triangle, so a third point at
            // this place is compared with k as well.
            if (corners_[k].owner == corners_[v].owner) return false;
            coincidentEdges_.push_back(newEdge(v, k));
            return true;
        }
        onEdge = t.edges[i];
    }
    if (onEdge < 0) return splitInThree(triangle, v);
    const Edge& e = edges_[onEdge];
    const int neighbour = e.left == triangle ? e.right : e.left;
    if (neighbour < 0) {
        warn("the point " + pointText(corners_[v].x, corners_[v].y) + " lies on the start triangle; dropped");
        return false;
    }
    return splitOnEdge(triangle, v, neighbour);
}

// Joins v to the three corners. Child i keeps outer edge i and lies between two of the new edges,
// which its neighbours share.
bool DelaunayTriangulation::splitInThree(int triangle, int v) {
    // A copy, because newTriangle may move the vector that holds the original.
    const Triangle t = triangles_[triangle];
    const int k0 = corner(triangle, 0), k1 = corner(triangle, 1), k2 = corner(triangle, 2);
    const int s1 = newEdge(k1, v);
    const int s0 = newEdge(v, k0);
    const int s2 = newEdge(k2, v);
    const int t0 = newTriangle(t.edges[0], s1, s0);
    const int t1 = newTriangle(t.edges[1], s2, s1);
    const int t2 = newTriangle(t.edges[2], s0, s2);
    replaceTriangle(t.edges[0], triangle, t0);
    replaceTriangle(t.edges[1], triangle, t1);
    replaceTriangle(t.edges[2], triangle, t2);
    setSides(s1, t0, t1);
    setSides(s2, t1, t2);
    setSides(s0, t0, t2);
    // Comes after setSides and replaceTriangle, as registration reads the left side of each edge.
    for (int child : {t0, t1, t2}) registerTriangle(child, triangle);
    // Only the old outer edges need testing: the three new edges end at v and are Delaunay
    // already.
    legalizeEdges(t.edges, v);
    return true;
}

// Replaces the two triangles on both sides of the edge through v by four that meet at v. Both must
// hold the same edge, which is checked before anything is changed.
bool DelaunayTriangulation::splitOnEdge(int triangle, int v, int neighbour) {
    const Triangle t = triangles_[triangle];
    const Triangle n = triangles_[neighbour];
    auto edgeHolding = [&](int tri) {
        for (int i = 0; i < 3; ++i) {
            const Edge& e = edges_[triangles_[tri].edges[i]];
            // Testing the whole line is enough, since insertCorner has ruled out that v is a
            // corner, and the lines of the other two edges meet this one only at its ends.
            if (sideOf(v, e.from, e.to) == LineSide::ON_LINE) return i;
        }
        return -1;
    };
    const int i = edgeHolding(triangle);
    const int j = edgeHolding(neighbour);
    if (i < 0 || j < 0 || t.edges[i] != n.edges[j]) {
        warn("the triangles split at the point " + pointText(corners_[v].x, corners_[v].y) +
             " do not share the edge");
        return false;
    }
    const int split = t.edges[i];
    // Seen from the first triangle, the split edge runs from p to q and r is opposite. The
    // neighbour walks the same edge from q to p and has s opposite, so its edge after the split
    // one starts at p and the one before it ends at q.
    const int p = corner(triangle, i), q = corner(triangle, (i + 1) % 3), r = corner(triangle, (i + 2) % 3);
    const int s = corner(neighbour, (j + 2) % 3);
    const int beforeT = t.edges[(i + 2) % 3], afterT = t.edges[(i + 1) % 3];
    const int beforeN = n.edges[(j + 2) % 3], afterN = n.edges[(j + 1) % 3];

    const int eA = newEdge(p, v);
    const int eB = newEdge(v, q);
    const int sT = newEdge(v, r);
    const int sN = newEdge(s, v);
    // The edges of each triangle are listed counter-clockwise, as registerTriangle expects: t1
    // goes r, p, v and t2 goes r, v, q, while n1 goes s, v, p and n2 goes s, q, v.
    const int t1 = newTriangle(beforeT, eA, sT);
    const int t2 = newTriangle(sT, eB, afterT);
    const int n1 = newTriangle(sN, eA, afterN);
    const int n2 = newTriangle(beforeN, eB, sN);
    setSides(eA, t1, n1);
    setSides(eB, t2, n2);
    setSides(sT, t1, t2);
    setSides(sN, n1, n2);
    replaceTriangle(beforeT, triangle, t1);
    replaceTriangle(afterT, triangle, t2);
    replaceTriangle(afterN, neighbour, n1);
    replaceTriangle(beforeN, neighbour, n2);
    registerTriangle(t1, triangle);
    registerTriangle(t2, triangle);
    registerTriangle(n1, neighbour);
    registerTriangle(n2, neighbour);

    // Two edges remain from each old triangle, four in all, and these now face v.
    int outer[4];
    int count = 0;
    for (int e : t.edges)
        if (e != split) outer[count++] = e;
    for (int e : n.edges)
        if (e != split) outer[count++] = e;
    legalizeEdges(std::span<const int>(outer, 4), v);
    return true;
}

// An edge on the outer border has no second triangle to flip with and stays. Keeping an edge on a
// tie also ends the flipping: with four corners of a square, either diagonal would otherwise
// replace the other forever.
bool DelaunayTriangulation::isLegal(int edge) const {
    const Edge& e = edges_[edge];
    if (e.left < 0 || e.right < 0) return true;
    const int a = oppositeCorner(e.left, edge);
    const int b = oppositeCorner(e.right, edge);
    if (a < 0 || b < 0) return true;
    // from, to, a run counter-clockwise around the left triangle. A point
    // on the circle does not count as inside, so such an edge stays.
    return !isInsideCircle(e.from, e.to, a, b);
}

// Replaces the diagonal of the quadrilateral formed by the two triangles at the edge by the other
// diagonal. The caller must have found the edge illegal, which implies that the quadrilateral is
// convex. The old edge keeps its entry but belongs to no current triangle any more.
int DelaunayTriangulation::flip(int edge) {
    const Edge e = edges_[edge];
    const int i = indexOfEdge(e.left, edge);
    const int j = indexOfEdge(e.right, edge);
    if (i < 0 || j < 0) {
        warn("an edge to flip is not part of its triangles");
        return -1;
    }
    const Triangle l = triangles_[e.left];
    const Triangle r = triangles_[e.right];
    const int cornerL = corner(e.left, (i + 2) % 3);
    const int cornerR = corner(e.right, (j + 2) % 3);
    const int f = newEdge(cornerR, cornerL);
    // With f running from cornerR to cornerL, t1 holds the from end of the old edge and lies left
    // of f, and t2 holds the to end and lies right of it.
    const int t1 = newTriangle(f, l.edges[(i + 2) % 3], r.edges[(j + 1) % 3]);
    const int t2 = newTriangle(f, r.edges[(j + 2) % 3], l.edges[(i + 1) % 3]);
    setSides(f, t1, t2);
    replaceTriangle(l.edges[(i + 2) % 3], e.left, t1);
    replaceTriangle(r.edges[(j + 1) % 3], e.right, t1);
    replaceTriangle(r.edges[(j + 2) % 3], e.right, t2);
    replaceTriangle(l.edges[(i + 1) % 3], e.left, t2);
    // Both new triangles become children of both old ones, because each old triangle is covered
    // only by the two together.
    registerTriangle(t1, e.left);
    registerTriangle(t2, e.left);
    registerTriangle(t1, e.right);
    registerTriangle(t2, e.right);
    return f;
}

// Flips edges until all are locally Delaunay, depth first in the order of a
// recursive walk: each flipped edge is followed by the other two edges of the
// triangle beyond it. An explicit stack keeps deep cascades off the call
// stack.
void DelaunayTriangulation::legalizeEdges(std::span<const int> edges, int v) {
    auto& stack = legalizeStack_;
    stack.clear();
    // Pushed in reverse, so that the first edge given is handled first.
    for (auto it = edges.rbegin(); it != edges.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        const int edge = stack.back();
        stack.pop_back();
        if (isLegal(edge)) continue;
        const Edge& e = edges_[edge];
        int far;
        // One of the two triangles must have v opposite the edge; the other is the one beyond it,
        // whose far corner the flip connects to v.
        if (oppositeCorner(e.left, edge) == v)
            far = e.right;
        else if (oppositeCorner(e.right, edge) == v)
            far = e.left;
        else {
            warn("an edge to legalize does not face the inserted point");
            continue;
        }
        // Copied before the flip, which appends to triangles_. The new diagonal ends at v and
        // needs no test, so only the other two edges of the far triangle are pushed.
        const auto farEdges = triangles_[far].edges;
        if (flip(edge) < 0) continue;
        for (int k = 2; k >= 0; --k)
            if (farEdges[k] != edge) stack.push_back(farEdges[k]);
    }
}

// ---------------------------------------------------------------------------
// Results

std::vector<TriangulationResultEdge> DelaunayTriangulation::edges() const {
    std::vector<TriangulationResultEdge> result;
    auto add = [&](int edge) {
        const Corner& from = corners_[edges_[edge].from];
        const Corner& to = corners_[edges_[edge].to];
        result.push_back({IntegerPoint::unchecked(static_cast<std::int32_t>(from.x), static_cast<std::int32_t>(from.y)),
                          from.owner,
                          IntegerPoint::unchecked(static_cast<std::int32_t>(to.x), static_cast<std::int32_t>(to.y)),
                          to.owner});
    };
    for (int edge : coincidentEdges_) add(edge);

    // Edges of the current triangles between two input points, by number.
    std::vector<char> found(edges_.size(), 0);
    std::size_t count = 0;
    for (std::size_t t = 0; t < triangles_.size(); ++t) {
        // A triangle with children has been replaced; those without make up the present
        // triangulation.
        if (nodes_[t].childCount > 0) continue;
        for (int edge : triangles_[t].edges) {
            // An inner edge turns up in two triangles, so it is marked once. A missing owner
            // identifies a corner of the start triangle, and its edges are left out.
            if (found[edge] || !corners_[edges_[edge].from].owner || !corners_[edges_[edge].to].owner) continue;
            found[edge] = 1;
            ++count;
        }
    }
    result.reserve(result.size() + count);
    for (std::size_t edge = 0; edge < edges_.size(); ++edge)
        if (found[edge]) add(static_cast<int>(edge));
    return result;
}

std::vector<std::array<IntegerPoint, 3>> DelaunayTriangulation::inputTriangles() const {
    std::vector<std::array<IntegerPoint, 3>> result;
    for (std::size_t t = 0; t < triangles_.size(); ++t) {
        if (nodes_[t].childCount > 0) continue;
        std::array<IntegerPoint, 3> points;
        bool owned = true;
        // Stops at the first corner without an owner; the partly filled array is then dropped.
        for (int i = 0; i < 3 && owned; ++i) {
            const Corner& c = corners_[corner(static_cast<int>(t), i)];
            owned = c.owner != nullptr;
            points[i] = IntegerPoint::unchecked(static_cast<std::int32_t>(c.x), static_cast<std::int32_t>(c.y));
        }
        if (owned) result.push_back(points);
    }
    return result;
}

// Checks the links only, not the in-circle condition: each edge must name the triangle on the side
// noted at registration and must end where the next edge starts. The first mismatch ends the
// check.
bool DelaunayTriangulation::checkTriangulation() const {
    for (std::size_t index = 0; index < triangles_.size(); ++index) {
        const Triangle& t = triangles_[index];
        if (nodes_[index].childCount > 0) continue;
        const int self = static_cast<int>(index);
        for (int i = 0; i < 3; ++i) {
            const Edge& e = edges_[t.edges[i]];
            const bool sideOk = t.edgeIsLeft[i] ? e.left == self : e.right == self;
            const int end = t.edgeIsLeft[i] ? e.to : e.from;
            if (!sideOk || end != corner(self, (i + 1) % 3)) {
                warn("check failed at the triangle with the corner " +
                     pointText(corners_[corner(self, 0)].x, corners_[corner(self, 0)].y));
                return false;
            }
        }
    }
    Diagnostics::line("Delaunay triangulation: check passed");
    return true;
}

} // namespace marrowick::geometry
