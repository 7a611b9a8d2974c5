#pragma once

#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineSide.h"
#include "router/geometry/TriangulationInput.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace marrowick::geometry {

// One edge of the result: two input points and the objects that gave them.
struct TriangulationResultEdge {
    IntegerPoint fromPoint;
    const TriangulationInput* fromOwner;
    IntegerPoint toPoint;
    const TriangulationInput* toOwner;
};

// Incremental Delaunay triangulation of the points of a set of inputs, built
// in the constructor: the points are inserted in a fixed pseudo-random order
// into a start triangle that encloses them all, each insertion splits the
// triangle (or the two triangles) holding the point and is followed by edge
// flips until every edge is locally Delaunay. A history graph of all
// triangles locates the points. The in-circle test is exact.
//
// The start triangle is sized from the bounds of the input, so no point is
// lost; the circle through the two ends of an edge of a minimum spanning tree
// never reaches its corners, so every air line that a minimum spanning tree
// over the result can pick is among the edges.
//
// The inputs must outlive the triangulation (the result names them).
class DelaunayTriangulation {
public:
    explicit DelaunayTriangulation(std::span<const TriangulationInput* const> inputs);

    // First the zero-length edges between equal points of different inputs,
    // then every edge between two input points, in the order of creation.
    std::vector<TriangulationResultEdge> edges() const;

    // Self-check of the current triangles (every edge consistent with its two
    // triangles, every triangle closed); prints one line with the outcome.
    bool checkTriangulation() const;

    // The current triangles whose three corners are input points, each
    // counter-clockwise; for checks of the result.
    std::vector<std::array<IntegerPoint, 3>> inputTriangles() const;

private:
    struct Corner {
        std::int64_t x;
        std::int64_t y;
        const TriangulationInput* owner; // none for the start triangle's corners
    };
    struct Edge {
        int from;
        int to;
        int left = -1;  // triangle left of from -> to
        int right = -1; // triangle right of it
    };
    // What point location reads, kept small and apart from the rest: a walk
    // down the history graph is bound by memory latency.
    struct Node {
        std::array<int, 3> corners{}; // counter-clockwise
        std::array<int, 3> children{};
        std::uint8_t childCount = 0;
    };
    struct Triangle {
        std::array<int, 3> edges; // counter-clockwise; edges[i] starts at corners[i]
        std::array<bool, 3> edgeIsLeft{};
        bool registered = false;
    };

    // Exact side of corner v relative to the directed line a -> b.
    LineSide sideOf(int v, int a, int b) const;
    // True when d lies strictly inside the circle through a, b and c, which
    // are counter-clockwise.
    bool isInsideCircle(int a, int b, int c, int d) const;

    int newEdge(int from, int to);
    int newTriangle(int e0, int e1, int e2);
    void registerTriangle(int child, int parent);
    int corner(int triangle, int i) const;
    bool contains(int triangle, int v) const;
    int indexOfEdge(int triangle, int edge) const;
    int oppositeCorner(int triangle, int edge) const;
    int commonCorner(int edge, int other) const;
    void setSides(int edge, int left, int right);
    void replaceTriangle(int edge, int oldTriangle, int newTriangle);

    void createStartTriangle(std::int64_t centreX, std::int64_t centreY, std::int64_t size);
    int locate(int v) const;
    bool insertCorner(int v, int triangle);
    bool splitInThree(int triangle, int v);
    bool splitOnEdge(int triangle, int v, int neighbour);
    bool isLegal(int edge) const;
    int flip(int edge);
    void legalizeEdges(std::span<const int> edges, int v);

    std::vector<Corner> corners_;
    std::vector<Edge> edges_; // edge i has the number i + 1
    std::vector<Triangle> triangles_;
    std::vector<Node> nodes_; // parallel to triangles_
    std::vector<int> coincidentEdges_;
    int root_ = -1;
    std::vector<int> legalizeStack_; // reused between insertions
};

} // namespace marrowick::geometry
